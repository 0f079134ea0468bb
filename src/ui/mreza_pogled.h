#pragma once

#include <QTableView>
#include <functional>

#include "sheet/string_grid.h"

namespace kelmor::ui {

class CelicaDelegat;
class MrezaModel;

// The sheet grid on screen: a QTableView over the core grid with its fixed columns frozen on
// the left. Every move of the current cell, by key or mouse, is asked of the core grid
// (MoveTo), which may refuse it; the view then shows the core's current cell. Typed text goes
// into the core's cell before the core checks the move, so a refused move keeps it.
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
  // Keeps a scrolling cell clear of the frozen columns.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 signals:
  // Right click on a data row, after the row has become current (the popup menu may follow).
  void meni(const QPoint& globalPos);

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

 private:
  StringGrid& Grid() const;
  int ZadnjiVidniStolpec() const;
  int PrviVidniStolpec() const;
  int VidnihVrstic() const;
  void PosodobiZamrznjene();
  void KlikMiske(QMouseEvent* e, bool desni);
  void Enter(QWidget* editor);

  MrezaModel& m_model;
  CelicaDelegat* m_delegat = nullptr;
  QTableView* m_zamrznjeni = nullptr;
  Dogodek m_dogodek;
  std::function<void(int)> m_misDol;
  int m_zadnjiTopRow = -1;
  std::uint64_t m_zadnjiFokus = 0;
};

}  // namespace kelmor::ui
