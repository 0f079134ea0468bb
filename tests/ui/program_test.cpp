#include "ui/program.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/nastavitve.h"
#include "data/cp1250.h"
#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/mreza_model.h"
#include "ui/mreza_pogled.h"
#include "ui/vstop_okno.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// Grid row 3 of the demo tender is the first item of lot 1; row 4 the second.
constexpr int kPostavka = 3;
constexpr int kCena = 12;

// The program on a fresh copy of the demo tender, its messages recorded.
struct Demo {
  test::Razpis r;
  test::ZaslonZapis zaslon;
  std::unique_ptr<Program> p;

  explicit Demo(const std::string& parameter = "") {
    r.demo();
    p = std::make_unique<Program>(zaslon, parameter, r.pot(), test::BrezNastavitev());
    p->Zacni();
    QTest::qWait(50);
  }
  ~Demo() {
    p->DelovnoOkno().hide();
    p->VstopnoOkno().hide();
  }

  template <class W>
  W* V(const char* ime) {
    return p->VstopnoOkno().findChild<W*>(QString::fromLatin1(ime));
  }
  MrezaPogled& Mreza() { return p->DelovnoOkno().Mreza(); }
  StringGrid& Grid() { return p->Delaj().SG_TEMPLATE_POM; }
  std::string Celica(int c, int r) { return cp1250::toUtf8(Grid().Cell(c, r)); }
  std::string VDatoteki(int vrstica, const char* polje) {
    return cp1250::trim(test::PoljeVDatoteki(r.baza("POM2027"), vrstica, polje));
  }

  void Vstopi() {
    QTest::keyClicks(V<QLineEdit>("Edit_NAZIV"), "Medilab d.o.o.");
    QTest::keyClicks(V<QLineEdit>("Edit_DS"), "SI12345678");
    QTest::keyClicks(V<QLineEdit>("Edit_KONTAKT"), "Ana Novak");
    QTest::mouseClick(V<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->DelovnoOkno().isVisible(); }));
    QTest::qWait(20);
  }
  void Klikni(int col, int gridRow, Qt::MouseButton gumb = Qt::LeftButton) {
    const QModelIndex i = Mreza().model()->index(gridRow - 1, col);
    Mreza().scrollTo(i);
    const QPoint kje = Mreza().visualRect(i).center();
    QTest::mouseClick(Mreza().viewport(), gumb, {}, kje);
    if (gumb != Qt::RightButton) return;
    // The window system follows a right click with a context-menu event; QTest does not.
    QContextMenuEvent meni(QContextMenuEvent::Mouse, kje, Mreza().viewport()->mapToGlobal(kje));
    QApplication::sendEvent(Mreza().viewport(), &meni);
  }
  QWidget* Urejevalnik() { return Mreza().indexWidget(Mreza().currentIndex()); }
  // Typing on the grid opens the editor with the first key; the rest goes into the editor.
  void Tipkaj(const QString& besedilo) {
    QTest::keyClicks(&Mreza(), besedilo.left(1));
    ASSERT_NE(Urejevalnik(), nullptr) << "no editor opened";
    QTest::keyClicks(Urejevalnik(), besedilo.mid(1));
  }
  void Tipka(Qt::Key k) {
    QWidget* e = Urejevalnik();
    QTest::keyClick(e ? e : static_cast<QWidget*>(&Mreza()), k);
  }
  int TrenutniStolpec() { return Mreza().currentIndex().column(); }
  int TrenutnaVrstica() { return Mreza().currentIndex().row() + 1; }
};

TEST(Program, StartsWithTheTenderLoaded) {
  Demo d;
  EXPECT_EQ(d.p->Vstop().Tag, 1);
  EXPECT_EQ(d.V<QLineEdit>("Edit_NazivKelmora")->text().toStdString(),
            "Splošna bolnišnica Novo mesto – pomožni medicinski material 2027");
  EXPECT_TRUE(d.V<QLineEdit>("Edit_NAZIV")->isEnabled());
  EXPECT_TRUE(d.V<QPushButton>("BBZak")->isEnabled());
  EXPECT_FALSE(d.V<QPushButton>("SBBaza")->isVisibleTo(&d.p->VstopnoOkno()));
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
}

TEST(Program, InstitutionModeLocksTheBidderFields) {
  Demo d("!izvoz!");
  for (const char* ime : {"Edit_NAZIV", "Edit_DS", "Edit_KONTAKT"})
    EXPECT_FALSE(d.V<QLineEdit>(ime)->isEnabled()) << ime;
  EXPECT_FALSE(d.V<QPushButton>("BBZak")->isEnabled());
  EXPECT_TRUE(d.V<QPushButton>("SBBaza")->isVisibleTo(&d.p->VstopnoOkno()));
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
}

TEST(Program, EscapeInTheEntryWindowLeavesTheProgram) {
  Demo d;
  QTest::keyClick(d.V<QLineEdit>("Edit_NAZIV"), Qt::Key_Escape);
  EXPECT_FALSE(d.p->VstopnoOkno().isVisible());
}

struct Tipka {
  const char* ime;
  const char* polje;   // focused control of the entry window
  const char* naprej;  // where Enter takes the focus ("" when the sheet opens instead)
};

class EnterVVstopu : public testing::TestWithParam<Tipka> {};

// Enter never types into nowhere: a field hands on to the next control, a button presses.
TEST_P(EnterVVstopu, MovesOnOrPresses) {
  Demo d;
  d.p->Vstop().Edit_NAZIV = "Medilab";
  d.p->Vstop().Edit_DS = "SI1";
  d.p->Vstop().Edit_KONTAKT = "Ana";
  d.p->VstopnoOkno().Prikazi();
  QWidget* w = d.V<QWidget>(GetParam().polje);
  w->setFocus();
  ASSERT_TRUE(w->hasFocus());
  QTest::keyClick(w, Qt::Key_Return);
  if (*GetParam().naprej) {
    EXPECT_EQ(QApplication::focusWidget(), d.V<QWidget>(GetParam().naprej));
    EXPECT_FALSE(d.p->DelovnoOkno().isVisible());
  } else {
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.p->DelovnoOkno().isVisible(); }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, EnterVVstopu,
    testing::Values(Tipka{"NameToTaxNumber", "Edit_NAZIV", "Edit_DS"},
                    Tipka{"TaxNumberToContact", "Edit_DS", "Edit_KONTAKT"},
                    Tipka{"ContactToTheEntryButton", "Edit_KONTAKT", "BitBtn1"},
                    Tipka{"EntryButtonOpensTheSheet", "BitBtn1", ""}),
    [](const testing::TestParamInfo<Tipka>& i) { return std::string(i.param.ime); });

TEST(Program, EnterOnAFocusedSheetButtonPressesIt) {
  Demo d;
  d.Vstopi();
  auto* gumb = d.p->DelovnoOkno().findChild<QPushButton*>("SpeedButton34");
  gumb->setFocus();
  QTest::keyClick(gumb, Qt::Key_Return);
  EXPECT_TRUE(d.p->DelovnoOkno().findChild<QWidget*>("PanelNapolni_POM")->isVisible());
}

// Without a mouse: the panel opens on its checked button, an arrow applies the next filter.
TEST(Program, TheFilterPanelWorksFromTheKeyboard) {
  Demo d;
  d.Vstopi();
  DelajOkno& o = d.p->DelovnoOkno();
  auto* gumb = o.findChild<QPushButton*>("SpeedButton34");
  gumb->setFocus();
  QTest::keyClick(gumb, Qt::Key_Return);
  auto* vsi = o.findChild<QRadioButton*>("RadioButton1");
  ASSERT_EQ(QApplication::focusWidget(), vsi);
  QTest::keyClick(vsi, Qt::Key_Down);
  EXPECT_TRUE(o.findChild<QRadioButton*>("RB_SV_POM")->isChecked());
  EXPECT_TRUE(d.p->Delaj().RB_SV_POMChecked);
  EXPECT_FALSE(o.findChild<QWidget*>("PanelNapolni_POM")->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.Mreza().hasFocus(); }));
}

// The entry window is the one the keyboard talks to once the sheet has closed.
TEST(Program, ClosingTheSheetGivesTheKeyboardBackToTheEntryWindow) {
  Demo d;
  d.Vstopi();
  QTest::mouseClick(d.p->DelovnoOkno().findChild<QPushButton*>("BitBtn7"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.p->DelovnoOkno().isVisible(); }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d.p->VstopnoOkno(); }));
}

TEST(Program, InstitutionChoosesABiddersBaseFile) {
  Demo d("!izvoz!");
  d.zaslon.datoteke = {d.r.baza("POM2027")};
  QTest::mouseClick(d.V<QPushButton>("SBBaza"), Qt::LeftButton);
  EXPECT_EQ(d.p->Vstop().Tag, 1);
  EXPECT_EQ(d.p->Vstop().PotPonudnika, d.r.pot() + "Baza/");
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
}

TEST(Program, EnteringOpensTheSheetOnItsTitle) {
  Demo d;
  d.Vstopi();
  DelajOkno& o = d.p->DelovnoOkno();
  EXPECT_EQ(o.windowTitle().toStdString(),
            "KELMOR : Splošna bolnišnica Novo mesto – pomožni medicinski material 2027");
  EXPECT_TRUE(o.isModal());
  EXPECT_EQ(d.Mreza().model()->rowCount(), 408);
  EXPECT_EQ(d.Grid().ColWidth(3), 444);
  // On the small offscreen screen the frozen columns give way to the bidder's.
  EXPECT_LE(d.Mreza().Zamrznjeni()->width(), d.Mreza().width() / 2);
  EXPECT_TRUE(d.Mreza().isColumnHidden(11));
  EXPECT_EQ(d.Mreza().horizontalHeader()->height(), 60);
  EXPECT_EQ(d.TrenutnaVrstica(), 1);
  EXPECT_EQ(d.TrenutniStolpec(), 6);
}

// The road of one typical event: a complete item, then the next row; the base holds it.
TEST(Program, ATypedPriceIsInTheBaseFileAfterMovingToTheNextRow) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  ASSERT_EQ(d.TrenutnaVrstica(), kPostavka);
  for (const char* v : {"Igla Plus", "KAT-77", "ID-1", "Medis", "5"}) {
    d.Tipkaj(QString::fromLatin1(v));
    d.Tipka(Qt::Key_Tab);
  }
  ASSERT_EQ(d.TrenutniStolpec(), kCena);  // the hidden column 11 was skipped
  d.Tipkaj(QStringLiteral("12,50"));
  d.Tipka(Qt::Key_Tab);
  d.Tipkaj(QStringLiteral("22"));
  d.Tipka(Qt::Key_Down);
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(d.TrenutnaVrstica(), kPostavka + 1);
  EXPECT_EQ(cp1250::trim(d.Celica(kCena, kPostavka)), "12,5000");
  EXPECT_EQ(d.VDatoteki(kPostavka, "Cena_EM_ne_DDV"), "12,5000");
  EXPECT_EQ(d.VDatoteki(kPostavka, "Opis"), "Igla Plus");
  EXPECT_EQ(d.VDatoteki(kPostavka, "Cena_EM_z_DDV"), "15,2500");
}

// The bidder's spreadsheet keys on the real window: Ctrl+V pastes a row of values into the base
// file, the strip counts it, Shift+Right and Ctrl+C copy the cells back as text, and F3 goes to
// the first item of the lot that still lacks a value.
TEST(PonudnikOrodja, PasteTheStripCopyAndF3WorkFromTheKeyboard) {
  Demo d;
  d.Vstopi();
  QLabel* trak = d.p->DelovnoOkno().findChild<QLabel*>("StanjePonudbe");
  ASSERT_NE(trak, nullptr);
  EXPECT_NE(trak->text().indexOf(QStringLiteral("Postavke s ceno: 0 od 332")), -1)
      << trak->text().toStdString();
  d.Klikni(6, kPostavka);
  QApplication::clipboard()->setText(
      QStringLiteral("Igla Plus\tKAT-77\tID-1\tMedis\t5\t12,50\t22\n"));
  QTest::keyClick(&d.Mreza(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(d.VDatoteki(kPostavka, "Opis"), "Igla Plus");
  EXPECT_EQ(d.VDatoteki(kPostavka, "Cena_EM_ne_DDV"), "12,5000");
  EXPECT_EQ(d.VDatoteki(kPostavka, "Cena_EM_z_DDV"), "15,2500");
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return trak->text().indexOf(QStringLiteral("Postavke s ceno: 1 od 332")) != -1;
  })) << trak->text().toStdString();

  d.Klikni(6, kPostavka);
  QTest::keyClick(&d.Mreza(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&d.Mreza(), Qt::Key_Right, Qt::ShiftModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(&d.Mreza(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Igla Plus\tKAT-77\tID-1\n");

  // Lot 1 is now offered in part: F3 goes to its first item without a value.
  d.Klikni(6, kPostavka + 20);
  d.p->DelovnoOkno().activateWindow();
  QTest::keyClick(&d.p->DelovnoOkno(), Qt::Key_F3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.TrenutnaVrstica() == kPostavka + 1; }))
      << "row " << d.TrenutnaVrstica();
}

TEST(Program, ARefusedMoveKeepsTheCursorAndTheTypedText) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  d.Tipkaj(QStringLiteral("Samo ime"));
  d.Tipka(Qt::Key_Down);
  ASSERT_EQ(d.zaslon.sporocila.size(), 1u);
  EXPECT_NE(d.zaslon.sporocila[0].find("Obvezna kataloška številka"), std::string::npos);
  EXPECT_EQ(d.TrenutnaVrstica(), kPostavka);
  EXPECT_EQ(d.TrenutniStolpec(), 7) << "the cursor goes to the first failing cell";
  EXPECT_EQ(d.Grid().Row(), kPostavka);
  EXPECT_EQ(d.Celica(6, kPostavka), "Samo ime");
  // A click on another row is refused the same way.
  d.Klikni(6, kPostavka + 5);
  EXPECT_EQ(d.Grid().Row(), kPostavka);
  EXPECT_EQ(d.TrenutnaVrstica(), kPostavka);
  EXPECT_EQ(d.Celica(6, kPostavka), "Samo ime");
}

TEST(Program, ArrowsSkipHiddenColumnsAndStopAtTheLastShownOne) {
  Demo d;
  d.Vstopi();
  d.Klikni(15, kPostavka);
  ASSERT_EQ(d.TrenutniStolpec(), 15);
  d.Tipka(Qt::Key_Right);
  EXPECT_EQ(d.TrenutniStolpec(), 22);
  d.Tipka(Qt::Key_Left);
  EXPECT_EQ(d.TrenutniStolpec(), 15);
  d.Klikni(24, kPostavka);
  d.Tipka(Qt::Key_Right);
  EXPECT_EQ(d.TrenutniStolpec(), 24);
}

TEST(Program, AFilterRefillsTheViewAndClosesItsPanel) {
  Demo d;
  d.Vstopi();
  DelajOkno& o = d.p->DelovnoOkno();
  auto* panel = o.findChild<QWidget*>("PanelNapolni_POM");
  QTest::mouseClick(o.findChild<QPushButton*>("SpeedButton34"), Qt::LeftButton);
  ASSERT_TRUE(panel->isVisible());
  // "Samo sklopi z vnosom": nothing of the demo is priced yet.
  QTest::mouseClick(o.findChild<QRadioButton*>("RB_SV_POM"), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  const int vrstic = d.Grid().RowCount() - 1;
  EXPECT_LT(vrstic, 408);
  EXPECT_EQ(d.Mreza().model()->rowCount(), vrstic);
  EXPECT_EQ(o.findChild<QLineEdit*>("EditVseh_POM")->text(), QString::number(vrstic));
  EXPECT_EQ(d.TrenutnaVrstica(), 1);
}

TEST(Program, TheLotSearchMovesTheCursorToTheLot) {
  Demo d;
  d.Vstopi();
  DelajOkno& o = d.p->DelovnoOkno();
  QTest::keyClicks(o.findChild<QLineEdit*>("EditSklop_POM"), "4");
  QTest::mouseClick(o.findChild<QPushButton*>("SpeedButton30"), Qt::LeftButton);
  EXPECT_EQ(d.Celica(0, d.TrenutnaVrstica()), "4");
  EXPECT_EQ(d.TrenutnaVrstica(), d.Grid().Row());
  EXPECT_TRUE(d.Mreza().hasFocus());
}

// The window comes back active after every message box; a computed column stays locked.
TEST(Program, AnActivationDoesNotUnlockAComputedColumn) {
  Demo d;
  d.Vstopi();
  d.Klikni(22, kPostavka);
  ASSERT_EQ(d.TrenutniStolpec(), 22);
  QEvent aktivacija(QEvent::WindowActivate);
  QApplication::sendEvent(&d.p->DelovnoOkno(), &aktivacija);
  QTest::qWait(20);
  QTest::keyClicks(&d.Mreza(), QStringLiteral("7"));
  EXPECT_EQ(d.Urejevalnik(), nullptr);
  d.Klikni(12, kPostavka);
  QApplication::sendEvent(&d.p->DelovnoOkno(), &aktivacija);
  QTest::qWait(20);
  QTest::keyClicks(&d.Mreza(), QStringLiteral("7"));
  EXPECT_NE(d.Urejevalnik(), nullptr);
}

TEST(Program, EscapeRevertsTheEditorFirstAndThenClosesTheSheet) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  d.Tipkaj(QStringLiteral("Ime"));
  d.Tipka(Qt::Key_Escape);
  EXPECT_EQ(d.Urejevalnik(), nullptr);
  EXPECT_EQ(d.Celica(6, kPostavka), "");
  EXPECT_TRUE(d.p->DelovnoOkno().isVisible());
  d.Tipka(Qt::Key_Escape);
  EXPECT_FALSE(d.p->DelovnoOkno().isVisible());
}

// Runs `dejanje` and reports whether a popup menu opened meanwhile (and closes it).
bool OdpreMeni(const std::function<void()>& dejanje) {
  bool odprt = false;
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      odprt = true;
      m->close();
    }
  });
  t.start();
  dejanje();
  QTest::qWait(60);
  return odprt;
}

TEST(Program, TheUndoMenuOpensOnlyForAnEditedRow) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  EXPECT_FALSE(OdpreMeni([&] { d.Klikni(6, kPostavka, Qt::RightButton); }));
  d.Tipkaj(QStringLiteral("Novo"));
  EXPECT_TRUE(OdpreMeni([&] { d.Klikni(6, kPostavka, Qt::RightButton); }));
}

// Tab moves from cell to cell and the keyboard stays in the grid, with or without an editor.
TEST(Tipkovnica, TabAndShiftTabStayInTheGrid) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  ASSERT_EQ(d.Urejevalnik(), nullptr);
  d.Tipka(Qt::Key_Tab);
  EXPECT_EQ(d.TrenutniStolpec(), 7);
  EXPECT_EQ(QApplication::focusWidget(), &d.Mreza());
  QTest::keyClick(&d.Mreza(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(d.TrenutniStolpec(), 6);
  EXPECT_EQ(QApplication::focusWidget(), &d.Mreza());
  d.Klikni(24, kPostavka);
  d.Tipka(Qt::Key_Tab);
  EXPECT_EQ(d.TrenutnaVrstica(), kPostavka + 1) << "the last column goes on to the next row";
  EXPECT_EQ(QApplication::focusWidget(), &d.Mreza());
  // What is typed next goes into the grid, not into a control of the strip.
  d.Klikni(6, kPostavka);
  d.Tipka(Qt::Key_Tab);
  d.Tipkaj(QStringLiteral("K-1"));
  EXPECT_EQ(d.TrenutniStolpec(), 7);
  EXPECT_EQ(qobject_cast<QLineEdit*>(d.Urejevalnik())->text(), QStringLiteral("K-1"));
}

TEST(Tipkovnica, CtrlZUndoesTheCellAndTheMenuKeysOpenTheUndoPopup) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  d.Tipkaj(QStringLiteral("Novo"));
  EXPECT_TRUE(OdpreMeni([&] { d.Tipka(Qt::Key_Menu); })) << "the context-menu key";
  EXPECT_TRUE(OdpreMeni([&] {
    QTest::keyClick(d.Urejevalnik() ? d.Urejevalnik() : static_cast<QWidget*>(&d.Mreza()),
                    Qt::Key_F10, Qt::ShiftModifier);
  })) << "Shift+F10";
  QTest::keyClick(d.Urejevalnik() ? d.Urejevalnik() : static_cast<QWidget*>(&d.Mreza()), Qt::Key_Z,
                  Qt::ControlModifier);
  EXPECT_EQ(d.Urejevalnik(), nullptr);
  EXPECT_EQ(d.Celica(6, kPostavka), "");
  d.Grid().SetCell(6, kPostavka, "Drugo");
  QTest::keyClick(&d.Mreza(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d.Celica(6, kPostavka), "") << "without an editor as well";
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
}

// The editor takes no more than the field holds, so the grid never shows more than is stored.
TEST(Tipkovnica, TheEditorIsLimitedToTheFieldsWidth) {
  Demo d;
  d.Vstopi();
  d.Klikni(6, kPostavka);
  d.Tipkaj(QString(100, QLatin1Char('x')));
  auto* e = qobject_cast<QLineEdit*>(d.Urejevalnik());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->maxLength(), 80);
  EXPECT_EQ(e->text().size(), 80);
}

// The offscreen screen (800 x 600) is smaller than the sheet's own size.
TEST(Okno, TheSheetFitsTheScreenAndScrollsByWholeColumns) {
  Demo d;
  d.Vstopi();
  DelajOkno& o = d.p->DelovnoOkno();
  const QRect zaslon = o.screen()->availableGeometry();
  EXPECT_LE(o.width(), zaslon.width());
  EXPECT_LE(o.height(), zaslon.height());
  d.Klikni(22, kPostavka);
  MrezaPogled& m = d.Mreza();
  ASSERT_GT(m.horizontalScrollBar()->value(), 0) << "the grid had to scroll";
  EXPECT_EQ(m.columnViewportPosition(m.columnAt(0)), 0) << "no column is shown cut at its left";
  EXPECT_GE(m.columnViewportPosition(22), 0);
  EXPECT_LE(m.columnViewportPosition(22) + m.columnWidth(22), m.viewport()->width());
  // The user may widen a column; the width stays while the sheet is refilled.
  m.horizontalHeader()->resizeSection(7, 300);
  QTest::mouseClick(o.findChild<QPushButton*>("SpeedButton34"), Qt::LeftButton);
  QTest::mouseClick(o.findChild<QRadioButton*>("RadioButton1"), Qt::LeftButton);
  EXPECT_EQ(m.columnWidth(7), 300);
}

// The sheet's size is remembered for the next start, in a file of its own: the program's
// settings file beside it stays readable with every setting in it.
TEST(Okno, TheSheetsSizeIsRememberedWithoutSpoilingTheSettings) {
  test::Razpis mapa;
  const std::string nastavitve = mapa.pot() + "kelmor/kelmor.conf";
  fs::create_directories(mapa.pot() + "kelmor");
  std::ofstream(nastavitve) << "baza.gonilnik = QPSQL\n";
  ::setenv("XDG_CONFIG_HOME", mapa.pot().c_str(), 1);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(mapa.pot()));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromStdString(mapa.pot()));
  QCoreApplication::setOrganizationName(QStringLiteral("kelmor"));
  QCoreApplication::setApplicationName(QStringLiteral("kelmor"));
  {
    Demo d;
    d.Vstopi();
    d.p->DelovnoOkno().resize(900, 640);
    QTest::mouseClick(d.p->DelovnoOkno().findChild<QPushButton*>("BitBtn7"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.p->DelovnoOkno().isVisible(); }));
  }
  Nastavitve n;
  EXPECT_EQ(n.Beri(Nastavitve::Pot("")), "");
  EXPECT_EQ(n.Vrednost("baza.gonilnik", ""), "QPSQL");
  {
    Demo d;
    d.Vstopi();
    EXPECT_EQ(d.p->DelovnoOkno().size(), QSize(900, 640));
  }
  QCoreApplication::setOrganizationName(QString());
  ::unsetenv("XDG_CONFIG_HOME");
}

// Every caption fits its column in the font it is painted with.
TEST(Okno, EveryCaptionFitsItsColumn) {
  Demo d;
  d.Vstopi();
  QFont f(QStringLiteral("Liberation Mono"));
  f.setPixelSize(12);
  f.setBold(true);
  const QFontMetrics fm(f);
  for (int c = 0; c < d.Grid().ColCount(); ++c) {
    if (d.Grid().ColWidth(c) <= 0) continue;
    QTableView* v = c < d.Grid().FixedCols() ? d.Mreza().Zamrznjeni() : &d.Mreza();
    const QString naslov = d.Mreza().model()->headerData(c, Qt::Horizontal).toString();
    for (const QString& vrstica : naslov.split(QLatin1Char('\n')))
      EXPECT_LE(fm.horizontalAdvance(vrstica.trimmed()) + 2, v->columnWidth(c))
          << c << ": " << vrstica.toStdString();
  }
}

TEST(Program, AfterClosingTheEntryTheSheetReopensWithoutEditing) {
  Demo d;
  d.Vstopi();
  QTest::mouseClick(d.p->DelovnoOkno().findChild<QPushButton*>("BitBtn7"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.p->DelovnoOkno().isVisible(); }));
  QTest::mouseClick(d.V<QPushButton>("BBZak"), Qt::LeftButton);
  EXPECT_EQ(d.V<QLineEdit>("Edit_Ver")->text(), QStringLiteral("1"));
  EXPECT_FALSE(d.V<QLineEdit>("Edit_Zak")->text().isEmpty());
  QTest::mouseClick(d.V<QPushButton>("BitBtn1"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.p->DelovnoOkno().isVisible(); }));
  d.Klikni(6, kPostavka);
  EXPECT_EQ(d.TrenutnaVrstica(), kPostavka);
  QTest::keyClicks(&d.Mreza(), QStringLiteral("x"));
  EXPECT_EQ(d.Urejevalnik(), nullptr);
  EXPECT_FALSE(d.Mreza().Ureja());
  EXPECT_EQ(d.Celica(6, kPostavka), "");
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  auto* stanje = d.p->DelovnoOkno().findChild<QLabel*>("StanjeVnosa");
  ASSERT_NE(stanje, nullptr);
  EXPECT_TRUE(stanje->isVisible());
  EXPECT_TRUE(stanje->text().startsWith(QStringLiteral("Vnos je zaključen")))
      << stanje->text().toStdString();
}

}  // namespace
}  // namespace kelmor::ui
