#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor {

// The core string grid behind SG_TEMPLATE_POM: cells of Windows-1250 text, fixed rows and
// columns, column widths and row heights in pixels, the current cell and the in-place editing
// switch. Every change of the current cell, by the user or by the program, goes through
// Izberi(), which asks the selection hook first; a nested Izberi() from inside the hook works
// as in a VCL string grid (the nested move takes place, then the outer answer decides).
class StringGrid {
 public:
  // Asked before the current cell becomes (col, row); false refuses the move.
  using IzbiraCelice = std::function<bool(int col, int row)>;

  // Change counters: the Qt model compares them after a Zaslon::Osvezi() (or any call into the
  // core) to learn what to refresh. Each only grows.
  struct Razlicice {
    std::uint64_t struktura = 0;  // row or column count, fixed rows or columns, column widths
    std::uint64_t celice = 0;     // any cell text
    std::uint64_t visine = 0;     // any row height
    std::uint64_t trenutna = 0;   // the current cell, the top row or a focus request
  };

  static constexpr int kPrivzetaVisina = 20;

  IzbiraCelice OnSelectCell;
  // Told (Windows-1250) why SetEditTextUtf8 refused what the user typed.
  std::function<void(const std::string&)> OnEditRefused;

  // In-place editing (goEditing): the Qt side opens an editor only while this is on.
  bool Urejanje = false;
  // Enabled: a disabled grid takes no focus.
  bool Omogocen = true;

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
  void SetCell(int col, int row, std::string text);
  // Writes the editor's text into the current cell; refused (false) unless editing is on and
  // (col, row) is the current cell.
  bool Uredi(int col, int row, std::string text);
  // The editor's UTF-8 text: as Uredi() once the core's check accepts it; a text the files
  // cannot hold is refused through OnEditRefused and leaves the cell as it was.
  bool SetEditTextUtf8(int col, int row, std::string_view utf8);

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
  bool Izberi(int col, int row);
  // Only the row (or only the column) changes; as Izberi().
  bool IzberiVrstico(int row) { return Izberi(m_col, row); }
  bool IzberiStolpec(int col) { return Izberi(col, m_row); }

  // First data row shown at the top (the lot search scrolls there).
  int TopRow() const { return m_topRow; }
  void SetTopRow(int row);
  // Asks the Qt side to give the grid the keyboard focus (counted in `trenutna`).
  void Fokus();
  std::uint64_t FokusZahteve() const { return m_fokus; }

  const Razlicice& Spremembe() const { return m_spremembe; }

 private:
  size_t indeks(int col, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(m_cols) + static_cast<size_t>(col);
  }
  bool znotraj(int col, int row) const {
    return col >= 0 && col < m_cols && row >= 0 && row < m_rows;
  }
  void preoblikuj(int cols, int rows);
  void omejiTrenutno();

  int m_rows = 0;
  int m_cols = 0;
  int m_fixedRows = 0;
  int m_fixedCols = 0;
  int m_col = 0;
  int m_row = 0;
  int m_topRow = 1;
  int m_defaultRowHeight = kPrivzetaVisina;
  std::vector<std::string> m_cells;  // row-major
  std::vector<int> m_colWidths;
  std::vector<int> m_rowHeights;
  std::uint64_t m_fokus = 0;
  Razlicice m_spremembe;
};

}  // namespace kelmor
