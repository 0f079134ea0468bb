/*
 * Keeps a grid of text cells in one row-major vector, together with its sizes, current cell and
 * top row, and counts changes so that a view can tell what to refresh. Resizing and changes to the
 * fixed area clamp the current cell without asking the selection hook, while MoveTo asks it first;
 * both report a changed position through the same notification. Editor text passes the conversion
 * check, then the length limit, then the ordinary cell write.
 */
#include "sheet/string_grid.h"

#include <algorithm>

#include "data/sporocilo.h"

namespace kelmor {
namespace {
// Cell() returns a reference, so a position outside the grid needs an empty string that outlives
// the call.
const std::string kEmpty;
}

void StringGrid::resize(int cols, int rows) {
  cols = std::max(cols, 0);
  rows = std::max(rows, 0);
  if (cols == m_cols && rows == m_rows) return;
  if (cols == m_cols) {
    // Rows only: the row-major layout lets the cells stay where they are. Rows that go keep
    // their buffers for the next refill (a filter shrinks the grid, the next one grows it
    // back); rows that come back read empty.
    const size_t prej = static_cast<size_t>(m_rows) * static_cast<size_t>(cols);
    const size_t zdaj = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    // With 3 columns, going from 10 rows to 4 and back to 6 clears cells 12 to 17, which still
    // hold the old text.
    for (size_t i = prej; i < std::min(zdaj, m_cells.size()); ++i) m_cells[i].clear();
    if (zdaj > m_cells.size()) m_cells.resize(zdaj);
  } else {
    // A different column count changes the index of nearly every cell, so the texts move to a new
    // vector. index() still uses the old m_cols here, which is why the counts are updated only
    // afterwards.
    std::vector<std::string> cells(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
      for (int c = 0; c < std::min(cols, m_cols); ++c)
        cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] =
            std::move(m_cells[index(c, r)]);
    m_cells = std::move(cells);
  }
  m_colWidths.resize(static_cast<size_t>(cols), 64);
  m_maxLengths.resize(static_cast<size_t>(cols), 0);
  // Unlike cell buffers, heights of removed rows are dropped, so rows that return have the default
  // height.
  m_rowHeights.resize(static_cast<size_t>(rows), m_defaultRowHeight);
  m_cols = cols;
  m_rows = rows;
  // Needs the new counts in place, and may call OnCurrentChanged.
  clampCurrent();
  ++m_changes.structure;
  ++m_changes.cells;
}

void StringGrid::clampCurrent() {
  // The lower bound is itself limited to the last column, because std::clamp requires ordered
  // bounds; an empty grid gives 0.
  const int col =
      std::clamp(m_col, std::min(m_fixedCols, std::max(m_cols - 1, 0)), std::max(m_cols - 1, 0));
  const int row =
      std::clamp(m_row, std::min(m_fixedRows, std::max(m_rows - 1, 0)), std::max(m_rows - 1, 0));
  const bool premik = col != m_col || row != m_row;
  m_col = col;
  m_row = row;
  m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, m_rows - 1));
  // Called last, so the handler sees the row, column and top row already within range.
  if (premik) currentChanged();
}

void StringGrid::currentChanged() {
  ++m_changes.current;
  if (OnCurrentChanged) OnCurrentChanged();
}

void StringGrid::SetRowCount(int n) { resize(m_cols, n); }
void StringGrid::SetColCount(int n) { resize(n, m_rows); }

void StringGrid::SetFixedRows(int n) {
  m_fixedRows = std::max(n, 0);
  // More fixed rows can cover the current cell, which then moves to the first free row.
  clampCurrent();
  ++m_changes.structure;
}

void StringGrid::SetFixedCols(int n) {
  m_fixedCols = std::max(n, 0);
  clampCurrent();
  ++m_changes.structure;
}

const std::string& StringGrid::Cell(int col, int row) const {
  return inside(col, row) ? m_cells[index(col, row)] : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!inside(col, row)) return;
  std::string& cell = m_cells[index(col, row)];
  // Unchanged text leaves the counter alone, so rewriting the same values causes no refresh.
  if (cell == text) return;
  // Into the cell's own buffer: a refill of the grid then allocates nothing.
  cell.assign(text);
  ++m_changes.cells;
}

bool StringGrid::SetEditText(int col, int row, std::string text) {
  if (!Editing || col != m_col || row != m_row) return false;
  // The limit counts bytes, one per character in Windows-1250; 0 leaves the text whole.
  if (const int n = MaxLength(col); n > 0 && text.size() > static_cast<size_t>(n))
    text.resize(static_cast<size_t>(n));
  SetCell(col, row, std::move(text));
  return true;
}

bool StringGrid::SetEditTextUtf8(int col, int row, std::string_view utf8) {
  // Tested before the text is checked, so input for a cell that is no longer current is dropped
  // without a message.
  if (!Editing || col != m_col || row != m_row) return false;
  std::string text;
  // PreveriVnos fills text and returns the reason for a refusal; an empty reason means acceptance.
  if (const std::string napaka = PreveriVnos(utf8, text); !napaka.empty()) {
    if (OnEditRefused) OnEditRefused(napaka);
    return false;
  }
  return SetEditText(col, row, std::move(text));
}

int StringGrid::MaxLength(int col) const {
  return col >= 0 && col < m_cols ? m_maxLengths[static_cast<size_t>(col)] : 0;
}

void StringGrid::SetMaxLength(int col, int n) {
  if (col >= 0 && col < m_cols) m_maxLengths[static_cast<size_t>(col)] = std::max(n, 0);
}

int StringGrid::ColWidth(int col) const {
  return col >= 0 && col < m_cols ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void StringGrid::SetColWidth(int col, int px) {
  if (col < 0 || col >= m_cols) return;
  m_colWidths[static_cast<size_t>(col)] = std::max(px, 0);
  ++m_changes.structure;
}

int StringGrid::RowHeight(int row) const {
  return row >= 0 && row < m_rows ? m_rowHeights[static_cast<size_t>(row)] : m_defaultRowHeight;
}

void StringGrid::SetRowHeight(int row, int px) {
  if (row < 0 || row >= m_rows) return;
  int& h = m_rowHeights[static_cast<size_t>(row)];
  if (h == px) return;
  h = px;
  ++m_changes.heights;
}

bool StringGrid::MoveTo(int col, int row) {
  if (col < m_fixedCols || col >= m_cols || row < m_fixedRows || row >= m_rows) return false;
  if (col == m_col && row == m_row) return true;
  // The hook may call MoveTo itself. If it then answers true, the assignments below override the
  // nested move; if false, the nested position stays and this call still returns false.
  if (OnSelectCell && !OnSelectCell(col, row)) return false;
  m_col = col;
  m_row = row;
  currentChanged();
  return true;
}

void StringGrid::SetTopRow(int row) {
  // The upper bound never falls below m_fixedRows, which keeps the clamp valid when there are no
  // data rows.
  row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, m_rows - 1));
  if (row == m_topRow) return;
  m_topRow = row;
  ++m_changes.current;
}

void StringGrid::SetFocus() {
  if (!Enabled) return;
  // A count rather than a flag, so repeated requests can be told apart.
  ++m_focusRequests;
  ++m_changes.current;
}

}  // namespace kelmor
