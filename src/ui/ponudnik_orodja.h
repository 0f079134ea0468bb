#pragma once

#include <QObject>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace kelmor {
class KELMOR;
class Zaslon;
}  // namespace kelmor

namespace kelmor::ui {

class DelajOkno;

// The bidder's tools of the sheet window: the status strip with the offer's state and
// "naslednji nepopoln sklop" (also F3), and the grid's spreadsheet keys and mouse: Shift+arrows
// and dragging select a rectangle, Ctrl+C copies it, Ctrl+V pastes a block from the clipboard.
class PonudnikOrodja : public QObject {
  Q_OBJECT

 public:
  PonudnikOrodja(DelajOkno& okno, KELMOR& kelmor, Zaslon& zaslon, QBoxLayout* postavitev);
  // Shows the core's state: the strip's figures and the selected rectangle.
  void Prikazi();

  void Kopiraj();
  void Prilepi();
  void NaslednjiNepopolnSklop();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool tipka(QKeyEvent* e);
  void razsiriDo(const QPoint& kje);

  DelajOkno& m_okno;
  KELMOR& m_kelmor;
  Zaslon& m_zaslon;
  QLabel* m_trak = nullptr;
  QPushButton* m_naslednji = nullptr;
  QWidget* m_okvir = nullptr;  // the selected rectangle, drawn over the grid
  bool m_vleka = false;
};

}  // namespace kelmor::ui
