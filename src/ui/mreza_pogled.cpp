/*
 * Shows the core's grid with two table views over one model: this view scrolls, and m_zamrznjeni,
 * laid over its left side, shows the fixed columns. The core owns the current cell, so keyboard
 * and mouse moves go through Premik, which commits the editor, lets the core move and then follows
 * to wherever the core stands. In the other direction the model's signals call PrikaziStrukturo,
 * PrikaziVisine and PrikaziTrenutno, which bring widths, heights and the current cell into both
 * views. The views must keep equal row heights, header height and vertical scroll position, or the
 * fixed columns would no longer line up with their rows.
 */
#include "mreza_pogled.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <exception>

#include "celica_delegat.h"
#include "mreza_model.h"

namespace kelmor::ui {
namespace {

void NastaviKotMrezo(QTableView* v, MrezaModel& model, CelicaDelegat* delegat) {
  v->setModel(&model);
  v->setItemDelegate(delegat);
  v->setHorizontalHeader(new GlavaMreze(model, v));
  v->verticalHeader()->hide();
  v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Allows rows as low as 1 pixel; the style's own minimum would otherwise enlarge the small
  // heights that PrikaziVisine sets.
  v->verticalHeader()->setMinimumSectionSize(1);
  v->verticalHeader()->setDefaultSectionSize(StringGrid::kDefaultRowHeight);
  v->setSelectionMode(QAbstractItemView::NoSelection);
  v->setShowGrid(false);  // the delegate draws the lines
  v->setWordWrap(false);
  // Whole columns: a number is never shown cut at its left.
  v->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  v->setCornerButtonEnabled(false);
}

}  // namespace

MrezaPogled::MrezaPogled(MrezaModel& model, Dogodek dogodek, QWidget* parent)
    : QTableView(parent), m_model(model), m_dogodek(std::move(dogodek)) {
  setObjectName(QStringLiteral("SG_TEMPLATE_POM"));
  m_delegat = new CelicaDelegat(model, this);
  NastaviKotMrezo(this, model, m_delegat);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);

  m_zamrznjeni = new QTableView(this);
  m_zamrznjeni->setObjectName(QStringLiteral("SG_TEMPLATE_POM_Fiksni"));
  // A delegate of its own: a view answers every editor signal of its delegate.
  auto* fiksniDelegat = new CelicaDelegat(model, m_zamrznjeni);
  NastaviKotMrezo(m_zamrznjeni, model, fiksniDelegat);
  m_zamrznjeni->setFocusPolicy(Qt::NoFocus);
  m_zamrznjeni->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_zamrznjeni->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_zamrznjeni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_zamrznjeni->setFrameShape(QFrame::NoFrame);
  // Mouse events arrive at the viewport, not at the view, so the filter has to sit there.
  m_zamrznjeni->viewport()->installEventFilter(this);
  // The row header, never shown, keeps the frozen columns' room left of the scrolling ones;
  // the frozen view lies over it.
  verticalHeader()->show();
  m_zamrznjeni->raise();

  // Each scroll bar drives the other. The circle ends by itself, because setValue sends no signal
  // when the value is unchanged.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_zamrznjeni->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(m_zamrznjeni->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(&model, &MrezaModel::strukturaSpremenjena, this, &MrezaPogled::PrikaziStrukturo);
  connect(&model, &MrezaModel::visineSpremenjene, this, &MrezaPogled::PrikaziVisine);
  connect(&model, &MrezaModel::trenutnaSpremenjena, this, &MrezaPogled::PrikaziTrenutno);
  // Rows grow while they are painted; the view follows once painting is over.
  connect(
      m_delegat, &CelicaDelegat::vrsticaZrasla, this,
      [this] { QTimer::singleShot(0, this, &MrezaPogled::PrikaziVisine); }, Qt::QueuedConnection);
  connect(
      fiksniDelegat, &CelicaDelegat::vrsticaZrasla, this,
      [this] { QTimer::singleShot(0, this, &MrezaPogled::PrikaziVisine); }, Qt::QueuedConnection);
  connect(m_delegat, &CelicaDelegat::enterVUrejevalniku, this, &MrezaPogled::Enter);
  connect(m_delegat, &CelicaDelegat::preklicVUrejevalniku, this, [this] {
    // Closed without a commit, so the abandoned text is not written to the core just before the
    // undo.
    ZapriUrejanje();
    emit preklic();
  });
  connect(m_delegat, &CelicaDelegat::meniVUrejevalniku, this, &MrezaPogled::MeniNaCelici);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
    // m_nastavljaSirine marks the view's own width changes, so only a width dragged by the user is
    // remembered. Fixed columns are hidden here and are handled by the frozen view's header below.
    if (m_nastavljaSirine || c < Grid().FixedCols()) return;
    m_uporabnik[c] = w;
  });
  connect(m_zamrznjeni->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int c, int, int w) {
            if (m_nastavljaSirine || c >= Grid().FixedCols()) return;
            m_uporabnik[c] = w;
            // A fixed column's new width changes the room left for the scrolling ones, so the
            // whole layout is worked out again.
            PrikaziStrukturo();
          });

  PrikaziStrukturo();
}

StringGrid& MrezaPogled::Grid() const { return m_model.Grid(); }

// A column with width 0 counts as hidden. With 2 fixed columns and widths 0, 50, 80, 0 after them,
// the first visible column is 3 and the last is 4. Both searches fall back to the first column
// after the fixed ones.
int MrezaPogled::PrviVidniStolpec() const {
  for (int c = Grid().FixedCols(); c < Grid().ColCount(); ++c)
    if (Grid().ColWidth(c) > 0) return c;
  return Grid().FixedCols();
}

int MrezaPogled::ZadnjiVidniStolpec() const {
  for (int c = Grid().ColCount() - 1; c > Grid().FixedCols(); --c)
    if (Grid().ColWidth(c) > 0) return c;
  return Grid().FixedCols();
}

int MrezaPogled::VidnihVrstic() const {
  // One row less than fits, so that a page step keeps a row of the old page in sight. With rows of
  // 20 pixels and a viewport of 410, a page is 19 rows. The step is at least 1, even in a very low
  // window.
  return std::max(1, viewport()->height() / StringGrid::kDefaultRowHeight - 1);
}

// Does nothing unless the current cell has an open editor. The text reaches the core through the
// model's setData, and the editor stays open.
void MrezaPogled::ShraniUrejanje() {
  if (QWidget* e = indexWidget(currentIndex()); e && state() == EditingState) commitData(e);
}

// Drops whatever has not been committed; callers that need the text call ShraniUrejanje first. The
// base class is named on purpose, to pass by this class's own closeEditor.
void MrezaPogled::ZapriUrejanje() {
  if (QWidget* e = indexWidget(currentIndex()); e && state() == EditingState)
    QTableView::closeEditor(e, QAbstractItemDelegate::NoHint);
}

bool MrezaPogled::Premakni(int col, int gridRow) {
  return Premik([&] { Grid().MoveTo(col, gridRow); });
}

// Whether the move succeeded is read from the core's position before and after, since the core may
// refuse it or choose another cell. The editor is committed first because the core may save the
// row on leaving it, and is closed only once the move has happened.
bool MrezaPogled::Premik(const std::function<void()>& kako) {
  const int c0 = Grid().Col();
  const int r0 = Grid().Row();
  const bool urejal = state() == EditingState;
  ShraniUrejanje();
  m_dogodek(kako);
  const bool premaknil = Grid().Col() != c0 || Grid().Row() != r0;
  if (premaknil) {
    ZapriUrejanje();
    PrikaziTrenutno();
    return true;
  }
  // A message box of the refused move may have closed the editor: the text is in the core's
  // cell, so reopen it there for the user to correct.
  if (urejal && state() != EditingState && (model()->flags(currentIndex()) & Qt::ItemIsEditable)) {
    // Opening an editor selects its whole text, and the next key would replace it; deselect leaves
    // the text there to be corrected.
    edit(currentIndex());
    if (auto* le = qobject_cast<QLineEdit*>(indexWidget(currentIndex()))) le->deselect();
  }
  return false;
}

// Qt calls this for the navigation keys and makes the returned cell current. The core's move
// therefore takes place here, and the answer is the core's position afterwards: after a refused
// move that is the old cell.
QModelIndex MrezaPogled::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const StringGrid& g = Grid();
  int c = g.Col();
  int r = g.Row();
  const int prva = g.FixedRows();
  const int zadnja = g.RowCount() - 1;
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (action) {
    case MoveUp:
      --r;
      break;
    case MoveDown:
      ++r;
      break;
    case MoveLeft:
      --c;
      break;
    case MoveRight:
      ++c;
      break;
    case MovePageUp:
      r -= VidnihVrstic();
      break;
    case MovePageDown:
      r += VidnihVrstic();
      break;
    case MoveHome:
      c = PrviVidniStolpec();
      if (ctrl) r = prva;
      break;
    case MoveEnd:
      c = ZadnjiVidniStolpec();
      if (ctrl) r = zadnja;
      break;
    case MoveNext:
      // Past the last visible column the move wraps to the first visible one of the next row; at
      // the very last cell it stays. MovePrevious mirrors this.
      if (c + 1 > ZadnjiVidniStolpec()) {
        if (r >= zadnja) return currentIndex();
        c = PrviVidniStolpec();
        ++r;
      } else {
        ++c;
      }
      break;
    case MovePrevious:
      if (c - 1 < PrviVidniStolpec()) {
        if (r <= prva) return currentIndex();
        c = ZadnjiVidniStolpec();
        --r;
      } else {
        --c;
      }
      break;
  }
  // Rows are clamped: from row 5, a page of 12 up gives -7 and lands on the first data row. The
  // inner max keeps the upper bound from falling below the lower one in a grid without data rows,
  // which std::clamp does not allow. A column outside the range means no move at all.
  r = std::clamp(r, prva, std::max(prva, zadnja));
  if (c < g.FixedCols() || c >= g.ColCount()) return currentIndex();
  if (c != g.Col() || r != g.Row()) Premakni(c, r);
  return m_model.Indeks(Grid().Col(), Grid().Row());
}

void MrezaPogled::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
    // On the last row the target is the current cell, so the core is still called but has nowhere
    // to go.
    Premakni(Grid().Col(), std::min(Grid().Row() + 1, Grid().RowCount() - 1));
    return;
  }
  if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
    // Backwards arrives either as Backtab or as Tab with Shift.
    focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
    return;
  }
  if (e->matches(QKeySequence::Undo)) {
    emit preklic();
    return;
  }
  if (JeMeniTipka(e)) {
    MeniNaCelici();
    return;
  }
  // The other keys keep Qt's handling: arrows and paging come back through moveCursor, and a typed
  // character opens the editor if the cell's flags allow it.
  QTableView::keyPressEvent(e);
}

bool MrezaPogled::focusNextPrevChild(bool next) {
  // A spreadsheet: Tab goes to the next cell and the keyboard stays in the grid, even at its
  // last cell; what is typed next must never land on the window's other controls.
  if (!isVisible() || !isEnabled()) return QTableView::focusNextPrevChild(next);
  // The returned index can be ignored, because Premik has already made the new cell current in the
  // view. Returning true tells Qt that the focus has been dealt with.
  moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
  return true;
}

void MrezaPogled::MeniNaCelici() {
  const QRect r = visualRect(currentIndex());
  const QPoint kje = r.isValid() ? r.center() : QPoint(0, 0);
  // The typed text is committed before the menu, so that the core decides on the menu with the
  // cell's real content.
  ShraniUrejanje();
  emit meni(viewport()->mapToGlobal(kje));
}

void MrezaPogled::Enter(QWidget* editor) {
  commitData(editor);
  // On the last row only the commit takes place.
  if (Grid().Row() + 1 < Grid().RowCount()) Premakni(Grid().Col(), Grid().Row() + 1);
}

void MrezaPogled::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Other hints keep Qt's handling. For these two the base class must not be called, as it would
  // close the editor at once; here Premik closes it, and only after a successful move.
  if (hint != QAbstractItemDelegate::EditNextItem &&
      hint != QAbstractItemDelegate::EditPreviousItem) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  // Tab and Backtab: the delegate has committed the text; a refused move keeps the editor.
  moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
}

void MrezaPogled::KlikMiske(QMouseEvent* e, bool zamrznjeni) {
  // The position is in the coordinates of the clicked viewport, so that view must look it up; the
  // index found is valid for both, as they share the model.
  const QTableView* v = zamrznjeni ? m_zamrznjeni : this;
  const QModelIndex i = v->indexAt(e->position().toPoint());
  if (!i.isValid()) return;
  const int r = m_model.GridVrstica(i);
  // A left click on a scrolling cell chooses the cell (its mouse-down would only repeat a
  // refused row change and its message); a fixed column or the right button, the row.
  if (e->button() == Qt::LeftButton && i.column() >= Grid().FixedCols())
    Premakni(i.column(), r);
  else if (m_misDol)
    Premik([&] { m_misDol(r); });
  // Needed for clicks on the fixed columns, since the frozen view takes no focus itself.
  setFocus(Qt::MouseFocusReason);
}

// The base class is not called: it would set Qt's current cell without asking the core.
void MrezaPogled::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) KlikMiske(e, false);
}

void MrezaPogled::mouseMoveEvent(QMouseEvent* e) {
  // Dragging does not select: the current cell moves only through the core.
  if (e->buttons() == Qt::NoButton) QTableView::mouseMoveEvent(e);
}

void MrezaPogled::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  // The first press of the double click has already asked the core to move, so a cell that is
  // still not current was refused and gets no editor.
  if (e->button() == Qt::LeftButton && i.isValid() && i == currentIndex() &&
      (model()->flags(i) & Qt::ItemIsEditable) && state() != EditingState)
    edit(i);
}

void MrezaPogled::contextMenuEvent(QContextMenuEvent* e) {
  if (e->reason() == QContextMenuEvent::Keyboard) {
    MeniNaCelici();
    return;
  }
  ShraniUrejanje();
  emit meni(e->globalPos());
}

bool MrezaPogled::eventFilter(QObject* o, QEvent* e) {
  if (o == m_zamrznjeni->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) KlikMiske(me, true);
      // Returning true keeps the event from the frozen view, which would otherwise set a current
      // cell of its own.
      return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove) return true;
    if (e->type() == QEvent::ContextMenu) {
      emit meni(static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    }
  }
  return QTableView::eventFilter(o, e);
}

void MrezaPogled::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  // The frozen columns' room depends on the width.
  if (e->size().width() != e->oldSize().width())
    PrikaziStrukturo();
  else
    PosodobiZamrznjene();
}

// Gives the empty row header exactly the width of the visible fixed columns, which pushes the
// scrolling columns to the right, and lays the frozen view over that space. Fixed columns of 50
// and 200 pixels make it 250. Its height is the header plus the viewport, so the horizontal scroll
// bar stays uncovered.
void MrezaPogled::PosodobiZamrznjene() {
  int sirina = 0;
  for (int c = 0; c < Grid().FixedCols() && c < m_model.columnCount(); ++c)
    if (!m_zamrznjeni->isColumnHidden(c)) sirina += m_zamrznjeni->columnWidth(c);
  if (verticalHeader()->width() != sirina) {
    verticalHeader()->setFixedWidth(sirina);
    updateGeometries();
  }
  m_zamrznjeni->setGeometry(frameWidth(), frameWidth(), sirina,
                            viewport()->height() + horizontalHeader()->height());
  m_zamrznjeni->setVisible(sirina > 0);
  m_zamrznjeni->raise();
}

int MrezaPogled::SirinaNapisa(int col) const {
  try {
    return SirinaBesedila(m_model.Risi(col, 0));
  } catch (const std::exception&) {
    // A header whose drawing rule fails asks for no room, and the core's own width then applies.
    return 0;
  }
}

int MrezaPogled::VisinaGlave() const {
  int vrstic = 3;
  for (int c = 0; c < m_model.columnCount(); ++c) {
    if (Grid().ColWidth(c) <= 0) continue;
    try {
      for (const KosBesedila& k : m_model.Risi(c, 0).Kosi) vrstic = std::max(vrstic, k.Vrstica + 1);
    } catch (const std::exception&) {
    }
  }
  return std::max(3 * StringGrid::kDefaultRowHeight, vrstic * kVisinaVrsticeBesedila + 8);
}

// The order of the tests is the order of precedence: a column hidden by the core stays hidden,
// then a width dragged by the user wins, then the core's width, widened to fit the caption. Only
// the column chosen by OmejiZamrznjene is narrowed: 400 pixels less 150 give 250, but not less
// than its caption needs.
int MrezaPogled::SirinaStolpca(int col) const {
  const int w = Grid().ColWidth(col);
  if (w <= 0) return 0;
  if (m_uporabnik.contains(col)) return m_uporabnik.value(col);
  const int potrebno = std::max(w, SirinaNapisa(col));
  if (col >= Grid().FixedCols() || col != m_ozjiStolpec) return potrebno;
  return std::max(SirinaNapisa(col), potrebno - m_ozje);
}

void MrezaPogled::OmejiZamrznjene() {
  // On a narrow window the frozen columns may take at most half of it, so that the bidder's
  // columns stay in view: the widest frozen column (the tender's item text) gives way. A width
  // the user drags wins.
  m_ozjiStolpec = -1;
  // Reset before measuring, because SirinaStolpca subtracts m_ozje and would otherwise return
  // widths that are already narrowed.
  m_ozje = 0;
  int skupaj = 0;
  int najsirsi = 0;
  for (int c = 0; c < Grid().FixedCols() && c < m_model.columnCount(); ++c) {
    const int w = SirinaStolpca(c);
    skupaj += w;
    if (!m_uporabnik.contains(c) && w > najsirsi) {
      najsirsi = w;
      m_ozjiStolpec = c;
    }
  }
  const int najvec = std::max(200, width() / 2);
  // In a window 1000 pixels wide the limit is 500. Fixed columns of 60, 450 and 90 make 600, so
  // the middle one gives up 100 pixels. If the user has set every visible fixed width, no column
  // is chosen and nothing is narrowed.
  if (m_ozjiStolpec >= 0 && skupaj > najvec) m_ozje = skupaj - najvec;
}

// The limit comes first because the widths depend on it, and the current cell last because
// scrolling to it needs the final sizes. Each column is hidden in the view that does not show it.
void MrezaPogled::PrikaziStrukturo() {
  const StringGrid& g = Grid();
  OmejiZamrznjene();
  // Up to the reset below, sectionResized comes from this loop and must not be taken for a user's
  // drag.
  m_nastavljaSirine = true;
  for (int c = 0; c < m_model.columnCount(); ++c) {
    const int w = SirinaStolpca(c);
    const bool fiksen = c < g.FixedCols();
    setColumnHidden(c, w <= 0 || fiksen);
    m_zamrznjeni->setColumnHidden(c, w <= 0 || !fiksen);
    if (w > 0) {
      setColumnWidth(c, w);
      m_zamrznjeni->setColumnWidth(c, w);
    }
  }
  m_nastavljaSirine = false;
  PrikaziVisine();
  PosodobiZamrznjene();
  PrikaziTrenutno();
}

void MrezaPogled::PrikaziVisine() {
  const StringGrid& g = Grid();
  // Both views get the same header height, or their first rows would start at different heights.
  const int glava = std::max(g.RowHeight(0), VisinaGlave());
  for (QTableView* v : {static_cast<QTableView*>(this), m_zamrznjeni})
    if (v->horizontalHeader()->height() != glava) v->horizontalHeader()->setFixedHeight(glava);
  const int n = m_model.rowCount();
  for (int m = 0; m < n; ++m) {
    const int h = std::max(1, g.RowHeight(m + g.FixedRows()));
    // Resizes only rows whose height has changed. This view's size stands for both, because the
    // two are set together.
    if (verticalHeader()->sectionSize(m) != h) {
      verticalHeader()->resizeSection(m, h);
      m_zamrznjeni->verticalHeader()->resizeSection(m, h);
    }
  }
  PosodobiZamrznjene();
}

void MrezaPogled::PrikaziTrenutno() {
  const StringGrid& g = Grid();
  const QModelIndex i = m_model.Indeks(g.Col(), g.Row());
  if (i.isValid() && i != currentIndex()) {
    if (state() == EditingState) ZapriUrejanje();
    // NoUpdate moves the current cell without selecting anything.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
  }
  // TopRow is applied only when the core has changed it, so that a refresh does not keep pulling
  // the user's scrolling back to it. Scrolling to the current cell comes afterwards and so has the
  // last word.
  if (g.TopRow() != m_zadnjiTopRow) {
    m_zadnjiTopRow = g.TopRow();
    const QModelIndex top = m_model.Indeks(g.Col(), g.TopRow());
    if (top.isValid()) QTableView::scrollTo(top, PositionAtTop);
  }
  if (i.isValid()) scrollTo(i);
  // A change in the count is a request for the keyboard. It is noted even while the view is
  // hidden, so an old request does not take the focus later.
  if (g.FocusRequests() != m_zadnjiFokus) {
    m_zadnjiFokus = g.FocusRequests();
    if (isVisible()) setFocus(Qt::OtherFocusReason);
  }
  viewport()->update();
  m_zamrznjeni->viewport()->update();
}

}  // namespace kelmor::ui
