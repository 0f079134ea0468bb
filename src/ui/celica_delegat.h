#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class QKeyEvent;

#include "sheet/risanje.h"

namespace kelmor::ui {

class MrezaModel;

// Paints one cell exactly as the core's drawing rules say: the holder's background, then the
// text pieces in the holder's font, 17 pixels apart.
void NarisiCelico(QPainter* p, const QRect& r, const RisanjeCelice& d);
// The font the cell's holder paints with.
QFont PisavaCelice(const RisanjeCelice& d);
// The width in pixels that the cell's widest piece needs, its margins included.
int SirinaBesedila(const RisanjeCelice& d);
// The context-menu key or Shift+F10: the keyboard's way to the undo popup.
bool JeMeniTipka(const QKeyEvent* k);

class CelicaDelegat : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CelicaDelegat(MrezaModel& model, QObject* parent = nullptr);

  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                        const QModelIndex& i) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& o,
                            const QModelIndex& i) const override;

 signals:
  // Drawing made a row taller than the view shows it.
  void vrsticaZrasla() const;
  // Enter in the editor: the view moves down, as in a spreadsheet.
  void enterVUrejevalniku(QWidget* editor);
  // Ctrl+Z in the editor: the cell goes back to its undo copy.
  void preklicVUrejevalniku(QWidget* editor);
  // The context-menu key or Shift+F10 in the editor: the undo popup.
  void meniVUrejevalniku(QWidget* editor);

 protected:
  bool eventFilter(QObject* editor, QEvent* e) override;

 private:
  MrezaModel& m_model;
};

// The three-line header of the sheet, painted by the same rules as the cells.
class GlavaMreze : public QHeaderView {
  Q_OBJECT

 public:
  GlavaMreze(MrezaModel& model, QWidget* parent = nullptr);

 protected:
  void paintSection(QPainter* p, const QRect& r, int section) const override;

 private:
  MrezaModel& m_model;
};

}  // namespace kelmor::ui
