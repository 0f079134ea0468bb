#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xlsx/cell_ref.h"
#include "xlsx/internal/formula_refs.h"

namespace kelmor::xlsx {

class SharedStrings;
class TagWriter;

enum class CellType : uint8_t {
  Empty,
  Number,
  SharedText,  // an entry of the shared string table
  Boolean,
  Error,
  FormulaText,  // the text result of a formula
};

struct Formula {
  std::string text;
  std::string attributes;  // written back as they were read, e.g. ` t="shared" si="0"`
  std::string ref;         // the range of a shared or array formula
  std::string result;      // the cached text result of a FormulaText cell
};

// One cell in 32 bytes: a sheet of a million cells is read and written often.
struct Cell {
  int column = 0;
  uint32_t style = 0;
  double number = 0;  // Number; 0 or 1 for Boolean
  std::unique_ptr<Formula> formula;
  uint32_t sst = 0;  // SharedText: the shared string; Error: the sheet's error text
  CellType type = CellType::Empty;
};

struct Row {
  int index = 0;
  std::vector<Cell> cells;  // ordered by column
  double height = 0;        // points; 0: the sheet's default
  bool customHeight = false;
  uint32_t style = 0;
  bool customFormat = false;
  bool hidden = false;
  int outlineLevel = 0;
  bool collapsed = false;
};

struct ColumnInfo {
  bool present = false;
  double width = 0;  // as stored in the file (characters plus padding); 0: the default
  bool customWidth = false;
  uint32_t style = 0;
  bool hidden = false;
  bool bestFit = false;
  int outlineLevel = 0;
  bool collapsed = false;
};

// One worksheet part in memory: its cells in rows ordered by row number, its column table and
// merged ranges, and the rest of the part (views, protection, page setup ...) as XML that is
// written back in the order the file format requires.
class Worksheet {
 public:
  // Reads the part; inline texts become shared strings. Throws XlsxError naming `label` and
  // `part` for broken XML or a cell address outside the sheet.
  void parse(std::string_view xml, const std::string& label, const std::string& part,
             SharedStrings& strings);
  // A sheet with no cells.
  void createEmpty();
  std::string serialize() const;

  const std::vector<Row>& rows() const { return m_rows; }
  std::vector<Row>& rows() { return m_rows; }
  Row* findRow(int row);
  const Row* findRow(int row) const;
  Row& row(int row);
  const Cell* findCell(int row, int column) const;
  Cell* findCell(int row, int column);
  // The cell, created when missing with the format it inherits from its row or column.
  Cell& cell(int row, int column);

  // The column table, one entry per column up to the last one the sheet describes.
  const std::vector<ColumnInfo>& columns() const { return m_columns; }
  ColumnInfo& column(int column);
  const ColumnInfo* findColumn(int column) const;
  double defaultColumnWidth() const;  // in the file's units
  double defaultRowHeight() const;

  const std::vector<CellRange>& merges() const { return m_merges; }
  void addMerge(const CellRange& range);

  // Inserts an empty row before `at`, formatted like the row above it (as Excel does), and
  // moves everything from `at` down by one. Throws XlsxError when the last row is in use.
  void insertRow(int at, std::string_view sheetName);
  // Removes the column and moves the columns right of it left by one.
  void deleteColumn(int column, std::string_view sheetName);

  void freezeFirstRow();
  bool firstRowFrozen() const;

  // The top-level element of that name, created at its place in the part when missing.
  pugi::xml_node element(std::string_view localName);
  pugi::xml_node findElement(std::string_view localName) const;
  void removeElement(std::string_view localName);
  const std::string& prefix() const { return m_prefix; }

  // Gives the cell a formula in place of any it had; inserted rows and deleted columns then move
  // its references.
  void setFormula(Cell& cell, std::unique_ptr<Formula> formula);
  void clearFormula(Cell& cell);
  // The number of cells holding a formula.
  size_t formulaCount() const { return m_formulas.size(); }

  // The last row holding a cell; 0 when there is none. Fast: it looks from the end.
  int lastRowWithCells() const;
  // Used range of the cells present; nullopt when there are none.
  std::optional<CellRange> usedRange() const;

  // The texts of error cells ("#N/A"), by the index a cell keeps in `sst`.
  uint32_t addErrorText(std::string_view text);
  const std::string& errorText(uint32_t index) const;

  // The element of that name as the part holds it, printed; empty when there is none.
  std::string elementXml(std::string_view localName) const;

 private:
  class Reader;
  void clear();
  // Everything of the part but the rows: the column table, merged ranges and the elements kept
  // as XML.
  void readOtherElements(pugi::xml_node root, const std::string& label, const std::string& part);
  void adjustParts(const SheetChange& change, std::string_view sheetName);
  // One function per element that the sheet keeps in its own tables.
  void writeDimension(TagWriter& w) const;
  void writeCols(TagWriter& w) const;
  void writeSheetData(TagWriter& w) const;
  void writeRow(TagWriter& w, const Row& row) const;
  void writeCell(TagWriter& w, int row, const Cell& cell) const;
  void writeMergeCells(TagWriter& w) const;

  pugi::xml_document m_doc;
  std::string m_prefix;
  std::vector<Row> m_rows;
  std::vector<ColumnInfo> m_columns;
  std::vector<CellRange> m_merges;
  // Every cell formula, so that moving references visits them and not every cell.
  std::unordered_set<Formula*> m_formulas;
  std::vector<std::string> m_errorTexts;
};

}  // namespace kelmor::xlsx
