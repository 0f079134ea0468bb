#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmor::xlsx {

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

// A1-style address of one cell, row and column counted from 1: (1, 27) gives "AA1".
// Throws XlsxError when the row or column is outside the sheet.
std::string CellRC(int row, int column);

// Column letters of a column counted from 1: 1 "A", 26 "Z", 27 "AA", 16384 "XFD".
std::string ColumnName(int column);

struct CellPos {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// Parses "B7" or "$B$7"; nullopt when the text is no address inside the sheet.
std::optional<CellPos> ParseCell(std::string_view a1);

// A rectangle of cells, bounds included. Entire columns run over all rows, entire rows over
// all columns, the whole sheet over both.
struct CellRange {
  int row1 = 1;
  int column1 = 1;
  int row2 = 1;
  int column2 = 1;

  static CellRange cell(int row, int column) { return {row, column, row, column}; }
  static CellRange columns(int first, int last) { return {1, first, kMaxRow, last}; }
  static CellRange column(int c) { return columns(c, c); }
  static CellRange rows(int first, int last) { return {first, 1, last, kMaxColumn}; }
  static CellRange row(int r) { return rows(r, r); }
  static CellRange all() { return {1, 1, kMaxRow, kMaxColumn}; }

  // "A1", "B2:D9", "C:E", "3:5" (dollar signs allowed); throws XlsxError naming the text.
  static CellRange parse(std::string_view text);

  bool entireColumns() const { return row1 == 1 && row2 == kMaxRow; }
  bool entireRows() const { return column1 == 1 && column2 == kMaxColumn; }
  bool contains(int row, int column) const {
    return row >= row1 && row <= row2 && column >= column1 && column <= column2;
  }
  // "B2:D9", or "B2" for one cell.
  std::string toString() const;

  friend bool operator==(const CellRange&, const CellRange&) = default;
};

}  // namespace kelmor::xlsx
