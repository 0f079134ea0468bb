/*
 * Adds a status strip, a jump button and a rectangular cell selection to the sheet window without
 * subclassing the grid. An event filter on the grid and its viewport turns keys and mouse into
 * changes of the core's selection, and Prikazi then refreshes the strip and a transparent overlay
 * that paints it. The rectangle itself lives in the core's Izbor; the overlay reads it again at
 * each paint.
 */
#include "ponudnik_orodja.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include "besedilo.h"
#include "delaj_okno.h"
#include "gumb.h"
#include "mreza_model.h"
#include "mreza_pogled.h"
#include "pisave.h"
#include "program/kelmor.h"
#include "sheet/lepljenje.h"

namespace kelmor::ui {
namespace {

// Paints the selected rectangle over the grid's viewport; clicks go through it.
class Okvir : public QWidget {
 public:
  Okvir(MrezaPogled& pogled, MrezaModel& model, Lepljenje& lepljenje)
      : QWidget(pogled.viewport()), m_pogled(pogled), m_model(model), m_lepljenje(lepljenje) {
    setObjectName(QStringLiteral("IzborCelic"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const StringGrid& g = m_model.Grid();
    // Without a selection that Vec accepts nothing is drawn, which is also how an old rectangle
    // disappears after Pocisti.
    if (!m_lepljenje.Izbor.Vec(g)) return;
    const IzborCelic::Obseg o = m_lepljenje.Izbor.Pravokotnik(g);
    const QRect a = m_pogled.visualRect(m_model.Indeks(o.c1, o.r1));
    const QRect b = m_pogled.visualRect(m_model.Indeks(o.c2, o.r2));
    // Uniting the two opposite corner cells covers everything between them, whatever the column
    // widths and row heights.
    const QRect r = a.united(b);
    QPainter p(this);
    p.fillRect(r, QColor(4, 173, 255, 60));
    p.setPen(QPen(QColor(0, 90, 200), 2));
    // The pen is 2 pixels wide and centred on the outline, so the inset keeps it inside the cells:
    // a 100 by 20 area is outlined as 98 by 18.
    p.drawRect(r.adjusted(1, 1, -1, -1));
  }

 private:
  MrezaPogled& m_pogled;
  MrezaModel& m_model;
  Lepljenje& m_lepljenje;
};

}  // namespace

PonudnikOrodja::PonudnikOrodja(DelajOkno& okno, KELMOR& kelmor, Zaslon& zaslon,
                               QBoxLayout* postavitev)
    : QObject(&okno), m_okno(okno), m_kelmor(kelmor), m_zaslon(zaslon) {
  QWidget* stars = postavitev->parentWidget() ? postavitev->parentWidget() : &okno;
  auto* vrsta = new QHBoxLayout;
  m_trak = new QLabel(stars);
  m_trak->setObjectName(QStringLiteral("StanjePonudbe"));
  m_trak->setFont(Pisave::SansKrepka(11));
  m_trak->setTextFormat(Qt::PlainText);
  m_naslednji = Gumb("NaslednjiNepopolnSklop", "Naslednji nepopoln sklop (F3)", stars);
  vrsta->addWidget(m_trak, 1);
  vrsta->addWidget(m_naslednji);
  postavitev->addLayout(vrsta);
  connect(m_naslednji, &QPushButton::clicked, this, &PonudnikOrodja::NaslednjiNepopolnSklop);
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), &okno);
  connect(f3, &QShortcut::activated, this, &PonudnikOrodja::NaslednjiNepopolnSklop);

  MrezaPogled& p = okno.Mreza();
  m_okvir = new Okvir(p, okno.Model(), kelmor.Lepi());
  // Keys reach the view and mouse events its viewport, so the filter has to sit on both;
  // eventFilter tells them apart by the receiving object.
  p.installEventFilter(this);
  p.viewport()->installEventFilter(this);
  // The overlay's position is worked out from visualRect while painting, so scrolling has to
  // trigger a repaint or the rectangle would stay behind its cells.
  for (QScrollBar* s : {p.horizontalScrollBar(), p.verticalScrollBar()})
    connect(s, &QAbstractSlider::valueChanged, m_okvir, [this] { m_okvir->update(); });
}

void PonudnikOrodja::Prikazi() {
  const QString t = Q(m_kelmor.Stanje().Besedilo());
  if (m_trak->text() != t) m_trak->setText(t);
  // The overlay is in no layout, so its size is taken from the viewport on each refresh; raise
  // keeps it above the viewport's other children.
  m_okvir->setGeometry(m_okno.Mreza().viewport()->rect());
  m_okvir->raise();
  m_okvir->update();
}

void PonudnikOrodja::NaslednjiNepopolnSklop() {
  // Going through Premik lets the grid take care of an open editor before the core changes its
  // current cell.
  m_okno.Mreza().Premik([this] { m_kelmor.Stanje().NaslednjiNepopolnSklop(); });
  m_okno.Prikazi();
}

void PonudnikOrodja::Kopiraj() {
  QApplication::clipboard()->setText(QString::fromStdString(m_kelmor.Lepi().Kopiraj()));
}

// The open editor's text goes into the core before the block is pasted, so the paste works on
// up-to-date cells. The handler captures t by reference and must therefore run before Dogodek
// returns.
void PonudnikOrodja::Prilepi() {
  const std::string t = QApplication::clipboard()->text().toStdString();
  m_okno.Mreza().ShraniUrejanje();
  m_okno.Dogodek([this, &t] { m_kelmor.Prilepi(t); });
}

// Returns true when the key is used up here, false to let the grid have it. While a cell is being
// edited every key is left alone, so copy, paste and Shift+arrows work on the editor's text.
bool PonudnikOrodja::tipka(QKeyEvent* e) {
  MrezaPogled& p = m_okno.Mreza();
  if (p.Ureja()) return false;
  if (e->matches(QKeySequence::Copy)) {
    Kopiraj();
    return true;
  }
  if (e->matches(QKeySequence::Paste)) {
    Prilepi();
    return true;
  }
  // The test is for Shift alone: Ctrl+Shift+Left, for example, goes on to the grid.
  if (e->modifiers() != Qt::ShiftModifier) return false;
  int dc = 0, dr = 0;
  switch (e->key()) {
    case Qt::Key_Left:
      dc = -1;
      break;
    case Qt::Key_Right:
      dc = 1;
      break;
    case Qt::Key_Up:
      dr = -1;
      break;
    case Qt::Key_Down:
      dr = 1;
      break;
    default:
      return false;
  }
  m_kelmor.Lepi().Izbor.Premakni(m_okno.Model().Grid(), dc, dr);
  Prikazi();
  return true;
}

// Takes a point in viewport coordinates. A point outside the cells, such as below the last row,
// leaves the rectangle as it was. The model's row is converted to the core's grid row before Izbor
// sees it.
void PonudnikOrodja::razsiriDo(const QPoint& kje) {
  MrezaPogled& p = m_okno.Mreza();
  const QModelIndex i = p.indexAt(kje);
  if (!i.isValid()) return;
  m_kelmor.Lepi().Izbor.Razsiri(m_okno.Model().Grid(), i.column(), m_okno.Model().GridVrstica(i));
  Prikazi();
}

bool PonudnikOrodja::eventFilter(QObject* o, QEvent* e) {
  MrezaPogled& p = m_okno.Mreza();
  if (o == &p && e->type() == QEvent::KeyPress) return tipka(static_cast<QKeyEvent*>(e));
  if (o != p.viewport()) return false;
  auto* m = static_cast<QMouseEvent*>(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      // Shift + click extends the rectangle; a plain click moves the cursor as always.
      m_vleka = m->button() == Qt::LeftButton;
      if (m_vleka && (m->modifiers() & Qt::ShiftModifier)) {
        razsiriDo(m->position().toPoint());
        // The press stops here, otherwise the grid would make the clicked cell current and move
        // the cursor. m_vleka is already set, so dragging on extends the rectangle further.
        return true;
      }
      // A plain click leaves one cell selected, even the one the rectangle started from.
      if (m_vleka) {
        m_kelmor.Lepi().Izbor.Pocisti();
        Prikazi();
      }
      // The grid still gets the press and moves the current cell itself.
      return false;
    case QEvent::MouseMove:
      // Both conditions are needed: the drag must have begun with a left press seen here, and the
      // button must still be down, in case its release went elsewhere.
      if (m_vleka && (m->buttons() & Qt::LeftButton)) razsiriDo(m->position().toPoint());
      return false;
    case QEvent::MouseButtonRelease:
      m_vleka = false;
      return false;
    default:
      return false;
  }
}

}  // namespace kelmor::ui
