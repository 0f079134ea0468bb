/*
 * Converts between A1-style text and row and column numbers counted from 1, for single cells and
 * for ranges. Writing checks the sheet limits and throws XlsxError, while the low-level readers
 * return 0 for a part that is absent or out of range, which cannot clash with a real number. These
 * readers advance a position passed by reference, so the column must be read before the row, and
 * their callers test that the position has reached the end of the text.
 */
#include "xlsx/cell_ref.h"

#include <charconv>

#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {

std::string ColumnName(int column) {
  if (column < 1 || column > kMaxColumn)
    throw XlsxError("column " + std::to_string(column) + " is outside the sheet (1 to 16384)");
  std::string name;
  // Base 26 without a zero digit, so 1 is taken off before each division. For 28 the rest is 1,
  // "B", and 27 / 26 leaves 1, "A": the name is "AB". For 26 the rest is 25, "Z", and nothing is
  // left over.
  while (column > 0) {
    int rest = (column - 1) % 26;
    name.insert(name.begin(), char('A' + rest));
    column = (column - 1) / 26;
  }
  return name;
}

std::string CellRC(int row, int column) {
  if (row < 1 || row > kMaxRow)
    throw XlsxError("row " + std::to_string(row) + " is outside the sheet (1 to 1048576)");
  return ColumnName(column) + std::to_string(row);
}

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [$]letters; 0 when there are none or the column is too far right.
int readColumn(std::string_view text, size_t& pos) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  int column = 0;
  size_t start = pos;
  while (pos < text.size() && (isUpper(text[pos]) || isLower(text[pos]))) {
    // A fourth letter ends the read, so column stays small; the largest value of three letters,
    // ZZZ, is 18278 and is refused by the limit below.
    if (pos - start >= 3) return 0;
    char c = isLower(text[pos]) ? char(text[pos] - 32) : text[pos];
    column = column * 26 + (c - 'A' + 1);
    ++pos;
  }
  return column <= kMaxColumn ? column : 0;
}

int readRow(std::string_view text, size_t& pos) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  // Seven digits are enough for kMaxRow and always fit an int, so the result of from_chars needs
  // no check. "B07" is refused for its leading zero.
  if (pos == start || pos - start > 7 || text[start] == '0') return 0;
  int row = 0;
  std::from_chars(text.data() + start, text.data() + pos, row);
  return row <= kMaxRow ? row : 0;
}

}  // namespace

std::optional<CellPos> ParseCell(std::string_view a1) {
  size_t pos = 0;
  int column = readColumn(a1, pos);
  if (column == 0) return std::nullopt;
  int row = readRow(a1, pos);
  // Text left over, as in "B7x", makes the whole address invalid.
  if (row == 0 || pos != a1.size()) return std::nullopt;
  return CellPos{row, column};
}

namespace {

// One end of a range: a cell, a bare column or a bare row.
struct End {
  int row = 0;
  int column = 0;
};

std::optional<End> parseEnd(std::string_view text) {
  size_t pos = 0;
  End end;
  size_t save = pos;
  end.column = readColumn(text, pos);
  // In a bare row such as "$5" readColumn has already passed the dollar sign; going back lets
  // readRow start at it again.
  if (end.column == 0) pos = save;
  if (pos < text.size()) end.row = readRow(text, pos);
  if (pos != text.size() || (end.row == 0 && end.column == 0)) return std::nullopt;
  return end;
}

}  // namespace

CellRange CellRange::parse(std::string_view text) {
  auto bad = [&] { return XlsxError("\"" + std::string(text) + "\" is not a cell range"); };
  size_t colon = text.find(':');
  auto first = parseEnd(text.substr(0, colon));
  // Without a colon both ends are the same, so "C" becomes the range C:C and "B2" a single cell.
  auto last = colon == std::string_view::npos ? first : parseEnd(text.substr(colon + 1));
  if (!first || !last) throw bad();
  // Both ends must be of one kind: cell:cell, column:column or row:row.
  bool firstCell = first->row && first->column, lastCell = last->row && last->column;
  // The last test compares which number is absent: "C:5" fails it, and "B2:C" fails the first one.
  if (firstCell != lastCell || (!firstCell && (!first->row != !last->row))) throw bad();
  CellRange r;
  if (!first->row) {
    r = columns(first->column, last->column);
  } else if (!first->column) {
    r = rows(first->row, last->row);
  } else {
    r = {first->row, first->column, last->row, last->column};
  }
  // Ends may come in any order: "D9:B2" gives rows 2 to 9 and columns 2 to 4.
  if (r.row2 < r.row1) std::swap(r.row1, r.row2);
  if (r.column2 < r.column1) std::swap(r.column1, r.column2);
  return r;
}

std::string CellRange::toString() const {
  // The whole sheet counts as both entire columns and entire rows, so it passes neither test and
  // is written by its corners, "A1:XFD1048576".
  if (entireColumns() && !entireRows()) return ColumnName(column1) + ":" + ColumnName(column2);
  if (entireRows() && !entireColumns()) return std::to_string(row1) + ":" + std::to_string(row2);
  std::string first = CellRC(row1, column1);
  if (row1 == row2 && column1 == column2) return first;
  return first + ":" + CellRC(row2, column2);
}

}  // namespace kelmor::xlsx
