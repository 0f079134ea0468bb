/*
 * Draws the sheet's cells and header from the drawing data of MrezaModel and sets up the editor
 * that opens in a cell. Cells and header share NarisiCelico, so they cannot drift apart in look.
 * Keys with a meaning for the sheet are caught in the editor's event filter and passed on as
 * signals; the delegate changes no data itself.
 */
#include "celica_delegat.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "besedilo.h"
#include "mreza_model.h"
#include "pisave.h"

namespace kelmor::ui {
namespace {

// The face name only chooses between the fixed-width and the proportional font. Both come from a
// bold variant, so setBold must follow to apply the holder's own weight.
QFont PisavaBarve(const VidezBarve& v) {
  const QString ime = QString::fromLatin1(v.pisava);
  QFont f = ime.contains(QLatin1String("Courier")) ? Pisave::MonoKrepka(v.visina)
                                                   : Pisave::SansKrepka(v.visina);
  f.setBold(v.krepko);
  return f;
}

}  // namespace

QFont PisavaCelice(const RisanjeCelice& d) { return PisavaBarve(Videz(d.Barva)); }

int SirinaBesedila(const RisanjeCelice& d) {
  const QFontMetrics m(PisavaCelice(d));
  int w = 0;
  for (const KosBesedila& k : d.Kosi) w = std::max(w, m.horizontalAdvance(Q(k.Besedilo)));
  // A widest piece of 80 pixels gives 86; a cell without text gives 6.
  return w + 6;  // 2 pixels before the text, the grid line and some air after it
}

bool JeMeniTipka(const QKeyEvent* k) {
  return k->key() == Qt::Key_Menu ||
         (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier);
}

void NarisiCelico(QPainter* p, const QRect& r, const RisanjeCelice& d) {
  const VidezBarve v = Videz(d.Barva);
  p->save();
  // Keeps long text from running into the neighbouring cells; restore() at the end lifts the clip
  // again.
  p->setClipRect(r);
  p->fillRect(r, QColor(v.r, v.g, v.b));
  p->setFont(PisavaBarve(v));
  p->setPen(QColor(v.tr, v.tg, v.tb));
  for (const KosBesedila& k : d.Kosi) {
    const QRect t(r.left() + 2, r.top() + 2 + kVisinaVrsticeBesedila * k.Vrstica,
                  std::max(0, r.width() - 2), kVisinaVrsticeBesedila + 4);
    p->drawText(t, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(k.Besedilo));
  }
  // The grid lines of a string grid.
  p->setPen(QColor(160, 160, 160));
  // Only the right and bottom edges are drawn; the neighbours' lines close the other two sides.
  p->drawLine(r.topRight(), r.bottomRight());
  p->drawLine(r.bottomLeft(), r.bottomRight());
  p->restore();
}

CelicaDelegat::CelicaDelegat(MrezaModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

void CelicaDelegat::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
  RisanjeCelice d;
  // Painting runs inside Qt's event loop, where nothing may be thrown.
  try {
    d = m_model.Risi(i.column(), m_model.GridVrstica(i));
  } catch (const std::exception&) {
    d = RisanjeCelice{};
  }
  NarisiCelico(p, o.rect, d);
  // Only reported, not corrected here: the row keeps its height during this paint, and the
  // receiver of the signal decides about the resize.
  if (d.VisinaVrstice > o.rect.height()) emit vrsticaZrasla();
}

QWidget* CelicaDelegat::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& i) const {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QStringLiteral("UrejevalnikCelice"));
  e->setFrame(false);
  const VidezBarve v = Videz(m_model.Risi(i.column(), m_model.GridVrstica(i)).Barva);
  e->setFont(PisavaBarve(v));
  // No more than the field holds: what is typed is what is stored.
  if (const int n = m_model.Grid().MaxLength(i.column()); n > 0) e->setMaxLength(n);
  return e;
}

void CelicaDelegat::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& o,
                                         const QModelIndex&) const {
  QRect r = o.rect;
  // In a taller row the editor stays a single line at the top of the cell.
  r.setHeight(std::min(r.height(), 22));
  editor->setGeometry(r);
}

bool CelicaDelegat::eventFilter(QObject* editor, QEvent* e) {
  // Qt offers a key first as ShortcutOverride and then as KeyPress. Accepting the first keeps a
  // window shortcut from taking the key; emitting only on the second gives one signal per press.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool pritisk = e->type() == QEvent::KeyPress;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (pritisk) emit enterVUrejevalniku(qobject_cast<QWidget*>(editor));
      // Swallowing the press keeps the base class from closing the editor on Enter by itself.
      return pritisk;
    }
    // The sheet's undo, not the editor's own.
    if (k->matches(QKeySequence::Undo)) {
      if (pritisk) emit preklicVUrejevalniku(qobject_cast<QWidget*>(editor));
      e->accept();
      return true;
    }
    if (JeMeniTipka(k)) {
      if (pritisk) emit meniVUrejevalniku(qobject_cast<QWidget*>(editor));
      e->accept();
      return true;
    }
  }
  if (e->type() == QEvent::ContextMenu) {
    emit meniVUrejevalniku(qobject_cast<QWidget*>(editor));
    return true;
  }
  return QStyledItemDelegate::eventFilter(editor, e);
}

GlavaMreze::GlavaMreze(MrezaModel& model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model) {
  setSectionsClickable(false);
  // The user may widen or narrow a column, never hide it (width 0 means a hidden column).
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(16);
  setHighlightSections(false);
}

void GlavaMreze::paintSection(QPainter* p, const QRect& r, int section) const {
  RisanjeCelice d;
  try {
    // Grid row 0 holds the header, so it is drawn like any other cell; a failure leaves the
    // section empty, since nothing may be thrown while Qt paints.
    d = m_model.Risi(section, 0);
  } catch (const std::exception&) {
    d = RisanjeCelice{};
  }
  NarisiCelico(p, r, d);
}

}  // namespace kelmor::ui
