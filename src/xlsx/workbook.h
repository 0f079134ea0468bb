#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xlsx/cell_ref.h"
#include "xlsx/color.h"
#include "xlsx/read_limits.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct CellValue {
  enum class Kind { Empty, Number, Text, Boolean, Error };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;     // Text and Error; the cached result of a text formula
  std::string formula;  // without "="; empty when the cell holds no formula
};

// The formatting of one cell as the workbook stores it.
struct CellFormat {
  std::string numberFormat = "General";
  bool bold = false;
  double fontSize = 11;
  std::string fillPattern = "none";
  Color fillColor;
  std::string horizontal;  // "left", "right", "center" or empty (general)
  std::string vertical;    // "top", "center" or empty (bottom)
  bool wrap = false;
  bool thinBox = false;  // a thin line on all four sides
  bool locked = true;
};

enum class Orientation { Portrait, Landscape };

// How the active sheet prints. Margins are in inches.
struct PageSetup {
  Orientation orientation = Orientation::Portrait;
  int paperSize = 9;    // the file's paper code: 9 is A4, 1 Letter
  int fitToWidth = 0;   // pages across when fitting to pages; 0 with fitToHeight 0: no fitting
  int fitToHeight = 0;  // pages down when fitting; 0: as many as the rows need
  bool centerHorizontally = false;
  double marginLeft = 0.7;
  double marginRight = 0.7;
  double marginTop = 0.75;
  double marginBottom = 0.75;
  double marginHeader = 0.3;
  double marginFooter = 0.3;
  friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct ProtectedRange {
  std::string title;
  std::string range;  // "G5:M20" (several ranges separated by blanks)
};

// A sheet protection password as the workbook stores it: the hash algorithm's name ("SHA-512"),
// the base64 hash and salt, and the number of rounds.
struct ProtectionHash {
  std::string algorithm;
  std::string hash;
  std::string salt;
  uint32_t spinCount = 0;
  friend bool operator==(const ProtectionHash&, const ProtectionHash&) = default;
};

// An .xlsx workbook opened for work on its active sheet. Texts are UTF-8. Every method that
// fails throws XlsxError with a message naming the file and what is wrong; the workbook is
// left as it was before the failing call.
class Workbook {
 public:
  // Opens a workbook file. Throws XlsxError for a file that is missing, no workbook, damaged,
  // or larger than the limits allow.
  static Workbook open(const std::filesystem::path& file, const ReadLimits& limits = {});
  // The same for a workbook held in memory; `label` names it in messages.
  static Workbook openBytes(std::string_view bytes, const std::string& label,
                            const ReadLimits& limits = {});
  // A new workbook with one empty sheet.
  static Workbook create(std::string_view sheetName = "List1");

  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;
  ~Workbook();

  // Saves to the file it was opened from (or last saved as), atomically.
  void save();
  // Saves atomically under another name, which becomes the workbook's file.
  void saveAs(const std::filesystem::path& file);
  std::string toBytes();
  const std::filesystem::path& file() const;

  std::string sheetName() const;
  // Renames the active sheet; names are at most 31 characters, none of : \ / ? * [ ], not
  // starting or ending with an apostrophe, and unique in the workbook.
  void setSheetName(std::string_view name);

  // The sheets in the workbook's order, and the index (from 0) of the active one, on which
  // every other method works and on which the workbook opens.
  std::vector<std::string> sheetNames() const;
  int activeSheet() const;
  // Makes another sheet active; the one active before keeps what was written to it. Throws
  // XlsxError for an index outside the workbook or a sheet whose part is missing or damaged.
  void activateSheet(int index);
  // Appends an empty sheet after the last one and makes it active. The name follows the rules
  // of setSheetName().
  void addSheet(std::string_view name);

  // Writes a value the way Excel takes typed text: a text that reads as a number with "." as
  // decimal point ("1234.5", "-3", "1e3") becomes a number, unless the cell's format is the
  // text format "@"; an empty text empties the cell and keeps its format; any other text is
  // stored as text, including one that starts with "=".
  void setValue(int row, int column, std::string_view text);
  void setValue(std::string_view a1, std::string_view text);
  void setNumber(int row, int column, double value);
  void setText(int row, int column, std::string_view text);
  // A formula in A1 notation, without the leading "=".
  void setFormula(int row, int column, std::string_view formula);
  void clear(int row, int column);

  CellValue value(int row, int column) const;
  CellValue value(std::string_view a1) const;
  // The text the cell shows under its number format, as Excel's Range.Text in a Slovenian
  // Excel gives it: 22 under "0.0" reads "22,0", 1234.5 under "#,##0.00" reads "1.234,50".
  std::string displayText(int row, int column) const;
  std::string displayText(std::string_view a1) const;
  CellFormat format(int row, int column) const;

  // The last row and column that hold a cell (0 when the sheet is empty).
  int lastRow() const;
  int lastColumn() const;

  // Formatting of a range. Entire columns and rows also set the format that new cells there
  // take; a bounded range formats every cell in it.
  void setNumberFormat(const CellRange& range, std::string_view formatCode);
  void setBold(const CellRange& range, bool bold = true);
  void setFontSize(const CellRange& range, double points);
  // A solid fill in a colour of Excel's legacy palette, numbered as its ColorIndex (1 to 56:
  // 35 light green, 36 light yellow).
  void setFillColorIndex(const CellRange& range, int colorIndex);
  void setFillRgb(const CellRange& range, Rgb color);
  void clearFill(const CellRange& range);
  void setHorizontalAlignment(const CellRange& range, HAlign align);
  void setVerticalAlignment(const CellRange& range, VAlign align);
  void setWrapText(const CellRange& range, bool wrap = true);
  // A thin continuous line on all four sides of every cell of the range.
  void setThinBorders(const CellRange& range);
  void setLocked(const CellRange& range, bool locked);
  void mergeCells(const CellRange& range);

  // Column widths in characters of the default font, as Excel's ColumnWidth (8.43 by default).
  double columnWidth(int column) const;
  void setColumnWidth(int column, double characters);
  // Estimates from the shown texts and their font sizes; empty columns keep their width.
  void autoFitColumns(int firstColumn = 1, int lastColumn = kMaxColumn);
  // Row heights from the tallest cell (wrapped text counts its lines at the column's width).
  void autoFitRows();
  double rowHeight(int row) const;
  void setRowHeight(int row, double points);

  // Inserts an empty row before `row`, formatted like the row above it; every row from `row`
  // down moves one down with its cells, formats, height and merged cells, and formulas keep
  // pointing at the same cells.
  void insertRow(int row);
  // Deletes the whole column; the columns right of it move left.
  void deleteColumn(int column);

  // Keeps row 1 in view while scrolling (a frozen pane below it).
  void freezeFirstRow();
  bool firstRowFrozen() const;

  // Page setup of the active sheet; settings the struct does not name stay as they are. A sheet
  // that names no paper reads 1 (Letter), as the file format has it.
  void setPageSetup(const PageSetup& setup);
  PageSetup pageSetup() const;
  // Rows printed at the top of every page (the sheet's defined name _xlnm.Print_Titles), which
  // follow inserted rows and a renamed sheet. Replaces any title columns.
  void setPrintTitleRows(int first, int last);
  // The first and last title row; nullopt when the sheet has none.
  std::optional<std::pair<int, int>> printTitleRows() const;

  // Adds an allowed-edit range: cells a user may change while the sheet is protected.
  void addProtectedRange(std::string_view title, const CellRange& range);
  std::vector<ProtectedRange> protectedRanges() const;
  // Protects the sheet with a password, stored as a salted SHA-512 hash with 100000 rounds.
  void protect(std::string_view password);
  // Removes the protection when the password is right and returns true; returns false and
  // keeps the protection when it is wrong. True as well when the sheet is not protected.
  bool unprotect(std::string_view password);
  bool isProtected() const;

  // The hash protect() stores for `password`: SHA-512 with a fresh random salt, 100000 rounds.
  static ProtectionHash hashPassword(std::string_view password);
  // Protects the sheet with a password known only by its hash. As with protect(), the
  // allowed-edit ranges and the cells' locks stay as they are. Throws XlsxError for another
  // algorithm than SHA-512, a hash or salt that is not base64 or an unusable spin count.
  void protectWithHash(const ProtectionHash& hash);
  // Removes the protection when it was made with exactly this hash (same algorithm, salt,
  // rounds and hash) and returns true; returns false and keeps the protection otherwise, also
  // for a password hashed with another salt, which cannot be checked without the password.
  // True as well when the sheet is not protected or protected without a password.
  bool unprotectWithHash(const ProtectionHash& hash);
  // The hash of the protecting password; nullopt when the sheet is not protected or its
  // protection has no hashed password.
  std::optional<ProtectionHash> protectionHash() const;

 private:
  struct Impl;  // the package, the parsed parts and the active sheet
  Workbook();

  std::unique_ptr<Impl> m_impl;
};

}  // namespace kelmor::xlsx
