/*
 * Builds the sheet's window and keeps its widgets a mirror of the state held in TKELMOR_DELAJ. A
 * user's event goes through Dogodek, which runs the core's handler under Varno and then calls
 * Prikazi to copy the core's state back into the widgets. Whatever may save or refill the grid
 * first commits the open cell editor with ShraniUrejanje, so that the core works on the text as
 * typed. The count m_vDogodku tells event() that a handler is still running, so that a window
 * activation does not enter the core in the middle of it.
 */
#include "delaj_okno.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "besedilo.h"
#include "gumb.h"
#include "mreza_model.h"
#include "mreza_pogled.h"
#include "panel_import_okno.h"
#include "pisave.h"
#include "ponudnik_orodja.h"
#include "prenos_trak.h"
#include "primerjava_gumb.h"
#include "program/kelmor.h"
#include "sheet/kelmor_delaj.h"
#include "uvoz_gumbi.h"
#include "varno.h"
#include "xls_gumbi.h"
#include "zascita_okno.h"

namespace kelmor::ui {
namespace {

QRadioButton* Radio(const char* ime, const char* napis, QWidget* parent) {
  auto* r = new QRadioButton(T(napis), parent);
  r->setObjectName(QString::fromLatin1(ime));
  r->setFont(Pisave::SansKrepka(11));
  return r;
}

// Writes only a text that differs. Prikazi comes here after each event, and setText would move the
// cursor to the end and drop the selection and undo history of a field the user is typing in.
void NastaviBesedilo(QLineEdit* e, const std::string& t) {
  const QString q = Q(t);
  if (e->text() != q) e->setText(q);
}

// The windows' sizes have a file of their own ("okna.ini"): Qt's default file for the program
// would be the program's settings file (kelmor.conf), whose reader takes `key = value` lines
// only and would refuse it, dropping every setting, once a window size had been written there.
std::unique_ptr<QSettings> StanjeOken() {
  // Each call makes a new object, and QSettings writes its changes to the file at the latest when
  // it is destroyed. Callers check first that the organisation name is set, because it is part of
  // the file's path.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QCoreApplication::organizationName(), QStringLiteral("okna"));
}

}  // namespace

// The constructor builds and wires the controls but does not call Prikazi itself, so the widgets
// hold their default contents until the first Dogodek or Prikazi.
DelajOkno::DelajOkno(KELMOR& kelmor, Zaslon& zaslon, QWidget* parent)
    : QWidget(parent), m_kelmor(kelmor), m_delaj(kelmor.Delaj()), m_zaslon(zaslon) {
  setObjectName(QStringLiteral("KELMOR_DELAJ"));
  // While the window is open, the program's other windows take no input.
  setWindowModality(Qt::ApplicationModal);
  setFont(Pisave::Sans(11));

  m_zavihki = new QTabWidget(this);
  m_zavihki->setObjectName(QStringLiteral("PageControl"));
  m_tsPom = new QWidget(m_zavihki);
  m_tsPom->setObjectName(QStringLiteral("TS_POM"));
  m_zavihki->addTab(m_tsPom, T("POMOŽNI MATERIAL"));

  m_zapri = Gumb("BitBtn7", "Zapri", m_tsPom);
  m_prikazSklopov = Gumb("SpeedButton34", "Prikaz sklopov ?", m_tsPom);
  m_podrocja = new QComboBox(m_tsPom);
  m_podrocja->setObjectName(QStringLiteral("SB_ZAVIHEK"));
  m_podrocja->setEditable(false);
  m_podrocja->setMaxVisibleItems(40);
  m_podrocja->setMinimumContentsLength(28);
  // The list is reached by Tab only; a click on it leaves the keyboard with the grid, as with the
  // buttons.
  m_podrocja->setFocusPolicy(Qt::TabFocus);
  auto* vsehNapis = new QLabel(T("Vseh = "), m_tsPom);
  vsehNapis->setObjectName(QStringLiteral("Label67"));
  m_vseh = new QLineEdit(m_tsPom);
  m_vseh->setObjectName(QStringLiteral("EditVseh_POM"));
  m_vseh->setReadOnly(true);
  m_vseh->setFocusPolicy(Qt::NoFocus);
  m_vseh->setFixedWidth(70);
  m_vseh->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(238, 217, 153); }"));
  m_isciSklop = Gumb("SpeedButton30", "Išči sklop", m_tsPom);
  m_sklop = new QLineEdit(m_tsPom);
  m_sklop->setObjectName(QStringLiteral("EditSklop_POM"));
  m_sklop->setFixedWidth(90);
  m_cbdo = new QCheckBox(T("Dolgi OPIS"), m_tsPom);
  m_cbdo->setObjectName(QStringLiteral("CBDO"));
  m_cbdo->setFont(Pisave::SansKrepka(11));
  m_cbdo->setFocusPolicy(Qt::TabFocus);

  // Two rows: the view of the sheet above, the workbook commands below, so that every button is
  // in sight on a 1024-pixel screen; a narrower one scrolls the strip sideways instead of
  // widening the window past it.
  auto* trakPomik = new QScrollArea(m_tsPom);
  trakPomik->setObjectName(QStringLiteral("TrakPomik"));
  auto* trakOkvir = new QWidget(trakPomik);
  auto* vrstici = new QVBoxLayout(trakOkvir);
  vrstici->setContentsMargins(0, 0, 0, 0);
  vrstici->setSpacing(4);
  auto* trak = new QHBoxLayout;
  vrstici->addLayout(trak);
  trak->addWidget(m_zapri);
  trak->addSpacing(8);
  trak->addWidget(m_prikazSklopov);
  trak->addWidget(m_podrocja);
  trak->addSpacing(8);
  trak->addWidget(vsehNapis);
  trak->addWidget(m_vseh);
  trak->addSpacing(8);
  trak->addWidget(m_isciSklop);
  trak->addWidget(m_sklop);
  trak->addSpacing(8);
  trak->addWidget(m_cbdo);
  trak->addStretch(1);
  auto* zvezki = new QHBoxLayout;
  vrstici->addLayout(zvezki);
  m_xls = new XlsGumbi(*this, m_kelmor, m_zaslon, zvezki);
  zvezki->addSpacing(8);
  zvezki->addWidget(new UvozGumbi(
      m_kelmor,
      [this](const std::function<void()>& h) {
        // m_pogled is still null at this point of the constructor. The lambda reads it when it
        // runs, so it must not be called before the grid is built further down.
        m_pogled->ShraniUrejanje();
        Dogodek(h);
      },
      m_tsPom));
  zvezki->addStretch(1);
  trakPomik->setWidget(trakOkvir);
  trakPomik->setWidgetResizable(true);
  trakPomik->setFrameShape(QFrame::NoFrame);
  trakPomik->setFocusPolicy(Qt::NoFocus);
  trakPomik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  trakPomik->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The height has room for both rows and for the horizontal scroll bar. The vertical bar is
  // switched off, so if the horizontal one took its room from the rows, the part it cut off could
  // not be reached.
  trakPomik->setFixedHeight(trakOkvir->sizeHint().height() +
                            trakPomik->horizontalScrollBar()->sizeHint().height());

  m_stanje = new QLabel(m_tsPom);
  m_stanje->setObjectName(QStringLiteral("StanjeVnosa"));
  m_stanje->setFont(Pisave::SansKrepka(12));
  m_stanje->setWordWrap(true);
  m_stanje->setStyleSheet(QStringLiteral(
      "QLabel { background: rgb(255, 236, 179); color: rgb(128, 0, 0); padding: 3px; }"));
  m_stanje->hide();

  m_panel24 = new QFrame(m_tsPom);
  m_panel24->setObjectName(QStringLiteral("Panel24"));
  // Each strip gets its empty layout at once: Prikazi counts the layout's items to decide whether
  // to show the strip, and would follow a null pointer without one.
  m_panel24->setLayout(new QHBoxLayout);
  // The window passed here is only half built: Panel24() is set, but Panel25(), Mreza(), Model()
  // and PanelImport() have nothing behind them yet.
  PostaviOdkleniXls(*this, m_delaj, m_kelmor.ZascitaXls());
  m_panel25 = new QFrame(m_tsPom);
  m_panel25->setObjectName(QStringLiteral("Panel25"));
  m_panel25->setLayout(new QHBoxLayout);

  m_panelDO = new QFrame(m_tsPom);
  m_panelDO->setObjectName(QStringLiteral("PanelDO"));
  m_panelDO->setFixedHeight(60);
  m_memoDO = new QPlainTextEdit(m_panelDO);
  m_memoDO->setObjectName(QStringLiteral("MemoDO"));
  m_memoDO->setReadOnly(true);
  m_memoDO->setFocusPolicy(Qt::ClickFocus);
  m_memoDO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memoDO->setFont(Pisave::MonoKrepka(15));
  m_memoDO->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(255, 255, 166); }"));
  auto* doLayout = new QVBoxLayout(m_panelDO);
  doLayout->setContentsMargins(0, 0, 0, 0);
  doLayout->addWidget(m_memoDO);

  m_model = new MrezaModel(
      m_delaj.SG_TEMPLATE_POM,
      [this](int c, int r) { return m_delaj.SG_TEMPLATE_POMDrawCell(c, r); }, this);
  // The grid's moves run through Dogodek too, so each one ends in Prikazi, whose Osvezi tells this
  // same view what the core has changed.
  m_pogled = new MrezaPogled(
      *m_model, [this](const std::function<void()>& h) { Dogodek(h); }, m_tsPom);
  m_pogled->Povezi([this](int vrstica) { m_delaj.SG_TEMPLATE_POMMouseDown(vrstica); });

  auto* tab = new QVBoxLayout(m_tsPom);
  tab->setContentsMargins(4, 4, 4, 4);
  tab->addWidget(trakPomik);
  tab->addWidget(m_stanje);
  tab->addWidget(m_panel24);
  tab->addWidget(m_panel25);
  tab->addWidget(m_panelDO);
  tab->addWidget(m_pogled, 1);
  m_ponudnik = new PonudnikOrodja(*this, m_kelmor, m_zaslon, tab);

  // The floating filter panel lies over the grid, below its button.
  m_panelNapolni = new QFrame(m_tsPom);
  m_panelNapolni->setObjectName(QStringLiteral("PanelNapolni_POM"));
  m_panelNapolni->setFrameShape(QFrame::Box);
  m_panelNapolni->setAutoFillBackground(true);
  m_panelNapolni->setStyleSheet(
      QStringLiteral("QFrame#PanelNapolni_POM { background: rgb(170, 255, 170); }"));
  m_rbVsi = Radio("RadioButton1", "Vsi sklopi", m_panelNapolni);
  m_rbVnos = Radio("RB_SV_POM", "Samo sklopi z vnosom", m_panelNapolni);
  m_rbNapake = Radio("RadioButton11", "Napake pod-sklopi", m_panelNapolni);
  m_rbNiVnosa = Radio("RadioButton13", "NI Vnosa", m_panelNapolni);
  // The group is exclusive: checking one filter unchecks the others. Prikazi relies on this when
  // it copies the four flags.
  auto* skupina = new QButtonGroup(m_panelNapolni);
  for (QRadioButton* r : {m_rbVsi, m_rbVnos, m_rbNapake, m_rbNiVnosa}) skupina->addButton(r);
  auto* zapriPanel = Gumb("BitBtn6", "Zapri", m_panelNapolni);
  auto* pn = new QVBoxLayout(m_panelNapolni);
  for (QRadioButton* r : {m_rbVsi, m_rbVnos, m_rbNapake, m_rbNiVnosa}) pn->addWidget(r);
  pn->addWidget(zapriPanel, 0, Qt::AlignRight);
  m_panelNapolni->hide();

  auto* vse = new QVBoxLayout(this);
  vse->setContentsMargins(0, 0, 0, 0);
  vse->addWidget(m_zavihki);
  // The report panel belongs to the window and to no layout; resizeEvent gives it its place.
  m_panelImport = new PanelImportOkno(
      m_kelmor, [this](const std::function<void()>& h) { Dogodek(h); }, this);
  new PrenosTrak(
      m_kelmor, [this](const std::function<void()>& h) { Dogodek(h); }, m_panel25);
  new PrimerjavaGumb(
      m_kelmor, [this](const std::function<void()>& h) { Dogodek(h); }, m_panel25);

  connect(m_zapri, &QPushButton::clicked, this, &QWidget::close);
  connect(m_prikazSklopov, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_delaj.SpeedButton7Click(); }); });
  connect(m_rbVsi, &QRadioButton::clicked, this,
          [this] { Filter(&TKELMOR_DELAJ::RadioButton1Click); });
  connect(m_rbVnos, &QRadioButton::clicked, this,
          [this] { Filter(&TKELMOR_DELAJ::RB_SV_POMClick); });
  connect(m_rbNapake, &QRadioButton::clicked, this,
          [this] { Filter(&TKELMOR_DELAJ::RadioButton11Click); });
  connect(m_rbNiVnosa, &QRadioButton::clicked, this,
          [this] { Filter(&TKELMOR_DELAJ::RadioButton13Click); });
  connect(zapriPanel, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_delaj.BitBtn6Click(); }); });
  // activated comes only from the user's choice, not from setCurrentIndex, so Prikazi can set the
  // index without starting this handler again. The open editor is committed before the index
  // changes.
  connect(m_podrocja, &QComboBox::activated, this, [this](int i) {
    m_pogled->ShraniUrejanje();
    Dogodek([this, i] {
      Zaposlenost z(m_zaslon);
      // The handler takes no argument; the new index has to be in the core before it is called.
      m_delaj.SB_ZAVIHEK.ItemIndex = i;
      m_delaj.SB_ZAVIHEKChange();
    });
  });
  // textEdited is not sent for setText, so Prikazi causes no echo here. The text goes to the core
  // without Dogodek, which spares a full refresh per keystroke and still has it there when the
  // search button is pressed.
  connect(m_sklop, &QLineEdit::textEdited, this,
          [this](const QString& t) { m_delaj.EditSklop_POM = C(t); });
  connect(m_isciSklop, &QPushButton::clicked, this,
          [this] { Dogodek([this] { m_delaj.SpeedButton30Click(); }); });
  connect(m_sklop, &QLineEdit::returnPressed, m_isciSklop, &QPushButton::click);
  // The core gets the new state first and has the last word: Prikazi then sets the box to whatever
  // CBDO.Checked holds after the handler.
  connect(m_cbdo, &QCheckBox::clicked, this, [this](bool on) {
    Dogodek([this, on] {
      m_delaj.CBDO.Checked = on;
      m_delaj.CBDOClick();
    });
  });
  connect(m_pogled, &MrezaPogled::meni, this, &DelajOkno::Meni);
  connect(m_pogled, &MrezaPogled::preklic, this,
          [this] { Dogodek([this] { m_delaj.Preklici("C"); }); });
}

// The size is set before the window first appears, so it does not jump on the screen. It is saved
// before hiding, and only if the window was really visible; hiding one that was never shown must
// not overwrite the stored size.
void DelajOkno::setVisible(bool visible) {
  if (visible && !m_velikostNastavljena) {
    m_velikostNastavljena = true;
    PrilagodiZaslonu();
  }
  if (!visible && isVisible()) ShraniVelikost();
  QWidget::setVisible(visible);
}

void DelajOkno::PrilagodiZaslonu() {
  // The program's own settings (main() names the organisation); tests keep no window sizes.
  if (!QCoreApplication::organizationName().isEmpty()) {
    const QByteArray g = StanjeOken()->value(QStringLiteral("DelajOkno/geometrija")).toByteArray();
    // restoreGeometry returns false for data it cannot read, and the window then falls back to the
    // default size below.
    if (!g.isEmpty() && restoreGeometry(g)) return;
  }
  const QScreen* zaslon = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect na = zaslon ? zaslon->availableGeometry() : QRect(0, 0, 1280, 800);
  // Both sides must fit. An available area of 1366 x 728 is wide enough but too low, so the window
  // takes 1366 x 728 and is maximised; with 1920 x 1040 it opens at 1280 x 800.
  if (na.width() >= 1280 && na.height() >= 800) {
    resize(1280, 800);
    return;
  }
  resize(na.size());
  setWindowState(windowState() | Qt::WindowMaximized);
}

// saveGeometry also records whether the window is maximised, so that state returns with the size.
// The temporary settings object is destroyed at the end of the statement, which writes the file.
void DelajOkno::ShraniVelikost() {
  if (QCoreApplication::organizationName().isEmpty()) return;
  StanjeOken()->setValue(QStringLiteral("DelajOkno/geometrija"), saveGeometry());
}

// Takes the core's handler as a member pointer, so that the four filter buttons share one order of
// steps: commit the editor, then run the handler.
void DelajOkno::Filter(void (TKELMOR_DELAJ::*handler)()) {
  // The open editor's text belongs to the row that the handler saves before refilling.
  m_pogled->ShraniUrejanje();
  Dogodek([this, handler] {
    Zaposlenost z(m_zaslon);
    (m_delaj.*handler)();
  });
}

// Works in two separate events: the core first decides whether the menu may open, then carries out
// the choice. The menu itself runs between them, outside Dogodek, so the core is not held inside a
// handler while the user chooses.
void DelajOkno::Meni(const QPoint& kje) {
  // Starts as false: if the handler ends before it has an answer, no menu opens.
  bool odpri = false;
  Dogodek([this, &odpri] { odpri = m_delaj.PMSGPopup(); });
  if (!odpri) return;
  QMenu meni(this);
  meni.setObjectName(QStringLiteral("PMSG"));
  QAction* polje = meni.addAction(Q(TKELMOR_DELAJ::Prekliivnospolja1()));
  polje->setObjectName(QStringLiteral("Prekliivnospolja1"));
  meni.addSeparator()->setObjectName(QStringLiteral("N1"));
  QAction* vrstica = meni.addAction(Q(TKELMOR_DELAJ::Prekliipopravovrstice1()));
  vrstica->setObjectName(QStringLiteral("Prekliipopravovrstice1"));
  QAction* izbran = meni.exec(kje);
  if (!izbran) return;
  // The editor is closed without a commit and before the core undoes the change. Left open, it
  // would still hold the old text, and the next commit would write that over the restored value.
  m_pogled->ZapriUrejanje();
  const std::string kaj = izbran == polje ? "C" : "R";
  Dogodek([this, &kaj] { m_delaj.Preklici(kaj); });
}

// The depth is a count and not a flag because events nest: a message box shown by a handler runs
// its own event loop, from which another event can arrive. The decrement needs Varno to return
// normally; an exception passing through would leave the count raised and activations ignored.
// Prikazi runs after inner events as well, so it has to cope with a core whose outer handler has
// not finished.
void DelajOkno::Dogodek(const std::function<void()>& handler) {
  ++m_vDogodku;
  Varno(m_zaslon, handler);
  --m_vDogodku;
  Prikazi();
}

// The panel is in no layout, so it must be sized here. mapTo goes through the scroll area that
// holds the button, so the panel opens 2 pixels below the button even when the strip is scrolled
// sideways.
void DelajOkno::PostaviPanelNapolni() {
  m_panelNapolni->adjustSize();
  const QPoint p = m_prikazSklopov->mapTo(m_tsPom, QPoint(0, m_prikazSklopov->height() + 2));
  m_panelNapolni->move(p);
  m_panelNapolni->raise();
}

// Copies in one direction only, from the core to the widgets, and can be repeated at will. The
// user's events are wired to signals such as clicked, activated and textEdited, which these
// setters do not send, so a refresh does not call the core's handlers.
void DelajOkno::Prikazi() {
  const TKELMOR_DELAJ& d = m_delaj;
  m_xls->Prikazi();
  if (windowTitle() != Q(d.Caption)) setWindowTitle(Q(d.Caption));
  // The same caption set again would lay out the tabs and repaint the whole window.
  if ((!d.TS_POMCaption.empty() || !d.Caption.empty()) &&
      m_zavihki->tabText(0) != Q(d.TS_POMCaption))
    m_zavihki->setTabText(0, Q(d.TS_POMCaption));

  m_podrocja->setVisible(d.SB_ZAVIHEK.Viden);
  QStringList items;
  for (const auto& i : d.SB_ZAVIHEK.Items) items << Q(i);
  QStringList zdaj;
  for (int i = 0; i < m_podrocja->count(); ++i) zdaj << m_podrocja->itemText(i);
  // The list is refilled only when its texts differ, because clear() also drops the current entry.
  // The index is compared after that, so a refill, which selects the first entry, is corrected to
  // the core's ItemIndex.
  if (zdaj != items) {
    m_podrocja->clear();
    m_podrocja->addItems(items);
  }
  if (m_podrocja->currentIndex() != d.SB_ZAVIHEK.ItemIndex)
    m_podrocja->setCurrentIndex(d.SB_ZAVIHEK.ItemIndex);

  // In an exclusive group the checked button ignores setChecked(false); it goes off when another
  // one is checked. Going from the first filter to the second, the first call does nothing and the
  // second moves the mark. If all four flags are false, the previous mark stays.
  m_rbVsi->setChecked(d.RadioButton1Checked);
  m_rbVnos->setChecked(d.RB_SV_POMChecked);
  m_rbNapake->setChecked(d.RadioButton11Checked);
  m_rbNiVnosa->setChecked(d.RadioButton13Checked);
  // Both changes are worked out before setVisible, which would erase the difference. isVisible
  // also depends on the window: while that is hidden, a panel the core wants open counts as
  // opening at each refresh.
  const bool panelSeOdpre = d.PanelNapolni_POMViden && !m_panelNapolni->isVisible();
  const bool panelSeZapre = !d.PanelNapolni_POMViden && m_panelNapolni->isVisible();
  if (panelSeOdpre) PostaviPanelNapolni();
  m_panelNapolni->setVisible(d.PanelNapolni_POMViden);
  // The keyboard reaches the filters only from inside the panel: the grid keeps Tab for itself.
  if (panelSeOdpre)
    for (QRadioButton* r : {m_rbVsi, m_rbVnos, m_rbNapake, m_rbNiVnosa})
      if (r->isChecked()) r->setFocus(Qt::OtherFocusReason);
  // An arrow key that chose a filter moves the focus to its button after the handler has run;
  // the focus must not stay inside the hidden panel.
  if (panelSeZapre)
    QTimer::singleShot(0, this, [this] {
      QWidget* f = QApplication::focusWidget();
      if (f && m_panelNapolni->isAncestorOf(f) && !m_panelNapolni->isVisible())
        m_pogled->setFocus(Qt::OtherFocusReason);
    });

  // An empty text hides the whole banner, so it takes no height from the grid.
  const QString stanje = Q(d.StanjeVnosa());
  if (m_stanje->text() != stanje) m_stanje->setText(stanje);
  m_stanje->setVisible(!stanje.isEmpty());
  m_cbdo->setVisible(d.CBDO.Viden);
  m_cbdo->setChecked(d.CBDO.Checked);
  m_panelDO->setVisible(d.PanelDOViden);
  if (m_memoDO->toPlainText() != Q(d.MemoDO)) m_memoDO->setPlainText(Q(d.MemoDO));
  NastaviBesedilo(m_vseh, d.EditVseh_POM);
  NastaviBesedilo(m_sklop, d.EditSklop_POM);
  // The institution's strips show once a feature has put its controls there.
  m_panel24->setVisible(d.Panel24Viden && m_panel24->layout()->count() > 0);
  m_panel25->setVisible(d.Panel25Viden && m_panel25->layout()->count() > 0);

  m_panelImport->Prikazi();
  // Osvezi compares the grid's change counters and sends signals only for what changed; they make
  // the view redo its widths, heights or current cell.
  m_model->Osvezi();
  if (m_ponudnik) m_ponudnik->Prikazi();
}

// In a window of 1280 x 800 the report gets 900 x 600 at x = 190, y = 100. In one of 800 x 600 it
// gets 760 x 480 at x = 20, which leaves 20 pixels free at the sides and below.
void DelajOkno::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The report lies over the grid's middle, as large as the window allows.
  const QSize s(std::min(900, width() - 40), std::min(600, height() - 120));
  m_panelImport->setGeometry(QRect(QPoint((width() - s.width()) / 2, 100), s));
}

// The editor is committed first, so that FormClose decides with the last typed text in the core.
// If it refuses, the window stays and the editor is not closed here, so the user can go on
// correcting.
void DelajOkno::closeEvent(QCloseEvent* e) {
  // Starts as true: a handler that ends without an answer does not keep the window open.
  bool zapri = true;
  m_pogled->ShraniUrejanje();
  Dogodek([this, &zapri] { zapri = m_delaj.FormClose(); });
  if (zapri) {
    m_pogled->ZapriUrejanje();
    e->accept();
    // Sent while the window is still visible; Qt hides it after this method returns, and
    // setVisible stores its size then.
    emit zaprto();
  } else {
    e->ignore();
  }
}

void DelajOkno::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // Goes through the button, so Escape and a click take the same path to closeEvent.
    m_zapri->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

// A message box that closes inside a handler activates this window again; without the test of
// m_vDogodku, FormActivate would run in the middle of that handler. The zero timer lets Qt finish
// the activation first.
bool DelajOkno::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && m_vDogodku == 0)
    QTimer::singleShot(0, this, [this] {
      // Tested again because a handler may have started, or the window may have been hidden,
      // before the timer fired.
      if (m_vDogodku == 0 && isVisible())
        Dogodek([this] { m_delaj.FormActivate(width(), height()); });
    });
  return QWidget::event(e);
}

}  // namespace kelmor::ui
