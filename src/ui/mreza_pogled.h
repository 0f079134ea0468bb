#pragma once

#include <QHash>
#include <QTableView>
#include <functional>

#include "sheet/string_grid.h"

namespace kelmor::ui {

class CelicaDelegat;
class MrezaModel;

// The sheet grid on screen: a QTableView over the core grid with its fixed columns frozen on
// the left (a view of their own over the space of the row header), and the others scrolled by
// whole columns, as in a spreadsheet. Column widths follow the core's, widened so that every
// caption fits in the font in use; a width the user drags stays. Tab and Shift+Tab move from
// cell to cell and keep the keyboard in the grid. Every move of the current cell, by key or mouse,
// is asked of the core grid (MoveTo), which may refuse it; the view then shows the core's current
// cell. Typed text goes into the core's cell before the core checks the move, so a refused move
// keeps it.
class MrezaPogled : public QTableView {
  Q_OBJECT

 public:
  // `dogodek` runs a handler at the event edge (failures become a message; the window then
  // shows the core's state).
  using Dogodek = std::function<void(const std::function<void()>&)>;

  MrezaPogled(MrezaModel& model, Dogodek dogodek, QWidget* parent = nullptr);

  // Asks the core to make (col, gridRow) current; the open editor's text is committed first.
  // True when the core moved.
  bool Premakni(int col, int gridRow);
  // Any move the core makes itself (the mouse-down handler, the lot search), with the same care
  // for the open editor.
  bool Premik(const std::function<void()>& kako);
  // The core's mouse-down handler: a press on a data row (grid row number).
  void Povezi(std::function<void(int)> misDol) { m_misDol = std::move(misDol); }
  // Writes the open editor's text into the core's cell; the editor stays open.
  void ShraniUrejanje();
  // Closes the open editor without writing it (the core's cell is already up to date).
  void ZapriUrejanje();
  // Shows the core's structure, widths, heights and current cell.
  void PrikaziStrukturo();
  void PrikaziVisine();
  void PrikaziTrenutno();

  QTableView* Zamrznjeni() const { return m_zamrznjeni; }
  bool Ureja() const { return state() == EditingState; }
  // The width column `col` shows with (0 when hidden).
  int SirinaStolpca(int col) const;

 signals:
  // Right click on a data row, after the row has become current, or the context-menu key or
  // Shift+F10 on the current cell (the popup menu may follow).
  void meni(const QPoint& globalPos);
  // Ctrl+Z: the current cell goes back to its undo copy (the popup's first item).
  void preklic();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Typing never searches: a key either starts editing or does nothing.
  void keyboardSearch(const QString&) override {}
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool focusNextPrevChild(bool next) override;

 private:
  StringGrid& Grid() const;
  int ZadnjiVidniStolpec() const;
  int PrviVidniStolpec() const;
  int VidnihVrstic() const;
  void PosodobiZamrznjene();
  void KlikMiske(QMouseEvent* e, bool desni);
  void Enter(QWidget* editor);
  void MeniNaCelici();
  // The width a column needs for its caption in the header's font.
  int SirinaNapisa(int col) const;
  int VisinaGlave() const;
  void OmejiZamrznjene();

  MrezaModel& m_model;
  CelicaDelegat* m_delegat = nullptr;
  QTableView* m_zamrznjeni = nullptr;
  Dogodek m_dogodek;
  std::function<void(int)> m_misDol;
  QHash<int, int> m_uporabnik;  // column widths the user has dragged
  bool m_nastavljaSirine = false;
  int m_ozjiStolpec = -1;  // the frozen column narrowed to fit a narrow window
  int m_ozje = 0;          // by how many pixels
  int m_zadnjiTopRow = -1;
  std::uint64_t m_zadnjiFokus = 0;
};

}  // namespace kelmor::ui
