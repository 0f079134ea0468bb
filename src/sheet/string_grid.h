#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmor {

// The core string grid behind SG_TEMPLATE_POM: cells of Windows-1250 text, fixed rows and
// columns, column widths and row heights in pixels, the current cell and the in-place editing
// switch. Every change of the current cell, by the user or by the program, goes through
// MoveTo(), which asks the selection hook first; a nested MoveTo() from inside the hook works
// as in a VCL string grid (the nested move takes place, then the outer answer decides).
// It stands in for the toolkit's grid and knows nothing of tenders, so its names are English,
// after the VCL grid's where it has them.
class StringGrid {
 public:
  StringGrid() = default;
  StringGrid(const StringGrid&) = delete;
  StringGrid& operator=(const StringGrid&) = delete;

  // Asked before the current cell becomes (col, row); false refuses the move.
  using SelectionHook = std::function<bool(int col, int row)>;

  // Change counters: the Qt model compares them after a Zaslon::Osvezi() (or any call into the
  // core) to learn what to refresh. Each only grows.
  struct ChangeCounters {
    std::uint64_t structure = 0;  // row or column count, fixed rows or columns, column widths
    std::uint64_t cells = 0;      // any cell text
    std::uint64_t heights = 0;    // any row height
    std::uint64_t current = 0;    // the current cell, the top row or a focus request
  };

  static constexpr int kDefaultRowHeight = 20;

  SelectionHook OnSelectCell;
  // Told (Windows-1250) why SetEditTextUtf8 refused what the user typed.
  std::function<void(const std::string&)> OnEditRefused;
  // Told after the current cell has changed, however it changed (a move, a resize that clamps
  // it), so that state that follows the current cell (the editing switch) cannot lag behind.
  std::function<void()> OnCurrentChanged;

  // In-place editing (goEditing): the Qt side opens an editor only while this is on.
  bool Editing = false;
  // Enabled: a disabled grid takes no focus.
  bool Enabled = true;

  int RowCount() const { return m_rows; }
  int ColCount() const { return m_cols; }
  // Resizing keeps the cells that stay inside; new rows get the default height. The current
  // cell is clamped into the new size without asking the hook.
  void SetRowCount(int n);
  void SetColCount(int n);
  int FixedRows() const { return m_fixedRows; }
  int FixedCols() const { return m_fixedCols; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);

  // Cells outside the grid read as "" and ignore writes.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  // Writes the editor's text into the current cell; refused (false) unless editing is on and
  // (col, row) is the current cell.
  bool SetEditText(int col, int row, std::string text);
  // The editor's UTF-8 text: as SetEditText() once the core's check accepts it; a text the files
  // cannot hold is refused through OnEditRefused and leaves the cell as it was.
  bool SetEditTextUtf8(int col, int row, std::string_view utf8);

  // The in-place editor's limit in characters (bytes of the files) for column `col`; 0 = none.
  // SetEditText() cuts a longer text to it, as the editor would have.
  int MaxLength(int col) const;
  void SetMaxLength(int col, int n);

  int ColWidth(int col) const;
  void SetColWidth(int col, int px);
  int DefaultRowHeight() const { return m_defaultRowHeight; }
  int RowHeight(int row) const;
  void SetRowHeight(int row, int px);

  int Col() const { return m_col; }
  int Row() const { return m_row; }
  // Makes (col, row) current after the hook allows it; true when it is current afterwards.
  // A target outside the non-fixed area is refused without asking the hook; the current cell
  // itself is accepted without asking.
  bool MoveTo(int col, int row);
  // Only the row (or only the column) changes; as MoveTo().
  bool MoveToRow(int row) { return MoveTo(m_col, row); }
  bool MoveToCol(int col) { return MoveTo(col, m_row); }

  // First data row shown at the top (the lot search scrolls there).
  int TopRow() const { return m_topRow; }
  void SetTopRow(int row);
  // Asks the Qt side to give the grid the keyboard focus (counted in `current`).
  void SetFocus();
  std::uint64_t FocusRequests() const { return m_focusRequests; }

  const ChangeCounters& Changes() const { return m_changes; }

 private:
  size_t index(int col, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col);
  }
  bool inside(int col, int row) const {
    return col >= 0 && col < m_cols && row >= 0 && row < m_rows;
  }
  void resize(int cols, int rows);
  void clampCurrent();
  void currentChanged();

  int m_rows = 0;
  int m_cols = 0;
  int m_fixedRows = 0;
  int m_fixedCols = 0;
  int m_col = 0;
  int m_row = 0;
  int m_topRow = 1;
  int m_defaultRowHeight = kDefaultRowHeight;
  // Row-major; rows beyond m_rows may stay allocated and are emptied when they come back.
  std::vector<std::string> m_cells;
  std::vector<int> m_colWidths;
  std::vector<int> m_maxLengths;
  std::vector<int> m_rowHeights;
  std::uint64_t m_focusRequests = 0;
  ChangeCounters m_changes;
};

}  // namespace kelmor
