// The protection's controls: "Zaščiti XLS" in the entry window, "Odkleni XLS" and its menu in
// the institution's strip of the sheet window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/program.h"
#include "ui/vstop_okno.h"
#include "xlsx/workbook.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// Starts the program on the demo tender. The parameter picks the mode: "!izvoz!" gives the
// institution's controls, while an empty one leaves "Zaščiti XLS" hidden.
struct Demo {
  test::Razpis r;
  test::ZaslonZapis zaslon;
  std::unique_ptr<Program> p;

  explicit Demo(const std::string& parameter) {
    r.demo({"ponudnik-medilab", "IMPORT.xlsx"});
    p = std::make_unique<Program>(zaslon, parameter, r.pot(), test::BrezNastavitev());
    p->Zacni();
    QTest::qWait(50);
  }
  ~Demo() {
    p->DelovnoOkno().hide();
    p->VstopnoOkno().hide();
  }
  // Searches the entry window only; the sheet window's Button4 is looked up through its panel.
  QPushButton* Gumb(const char* ime) {
    return p->VstopnoOkno().findChild<QPushButton*>(QString::fromLatin1(ime));
  }
};

TEST(ZascitaOkno, ZascitiXlsShowsOnlyInTheInstitutionsModeAndProtects) {
  Demo ponudnik("");
  // isVisibleTo asks whether the button would show together with its window, so the answer does
  // not depend on the window being on screen.
  EXPECT_FALSE(ponudnik.Gumb("Button1")->isVisibleTo(&ponudnik.p->VstopnoOkno()));

  Demo d("!izvoz!");
  QPushButton* b = d.Gumb("Button1");
  ASSERT_TRUE(b->isVisibleTo(&d.p->VstopnoOkno()));
  EXPECT_EQ(b->text().toStdString(), "Zaščiti XLS");
  d.zaslon.datoteke = {d.r.pot() + "IMPORT.xlsx"};
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{"OK"});
  // The file is opened again from disk, which proves that the protection was saved into the chosen
  // workbook itself.
  auto wb = xlsx::Workbook::open(d.r.pot() + "IMPORT.xlsx");
  EXPECT_TRUE(wb.isProtected());
  EXPECT_EQ(wb.sheetName(), "Import");
}

TEST(ZascitaOkno, OdkleniXlsOpensItsMenuAndSaysWhyAnItemFailed) {
  Demo d("!izvoz!");
  // The sample offer is the answer to the file question that SBBaza asks, and it fills the entry
  // before BitBtn1 closes it.
  d.zaslon.datoteke = {d.r.pot() + "ponudnik-medilab/POM2027.baz"};
  QTest::mouseClick(d.Gumb("SBBaza"), Qt::LeftButton);
  QTest::mouseClick(d.Gumb("BitBtn1"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.p->DelovnoOkno().isVisible(); }))
      << testing::PrintToString(d.zaslon.sporocila);
  QFrame* panel = d.p->DelovnoOkno().Panel24();
  ASSERT_TRUE(panel->isVisible());
  auto* b = panel->findChild<QPushButton*>(QStringLiteral("Button4"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text().toStdString(), "Odkleni XLS");

  QStringList postavke;
  // The click may not return while the menu is open, so the menu is read and operated from a timer
  // started beforehand.
  QTimer t;
  t.setInterval(20);
  QObject::connect(&t, &QTimer::timeout, [&] {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) return;
    // Stopped as soon as the menu is found, so that no later tick reads it and picks an item a
    // second time.
    t.stop();
    EXPECT_EQ(m->objectName().toStdString(), "PMOZ");
    for (QAction* a : m->actions())
      if (!a->isSeparator()) postavke << a->objectName() + "=" + a->text();
    // Return on the active action triggers the first item, the one that unlocks abcdef.xlsx.
    m->setActiveAction(m->actions().first());
    QTest::keyClick(m, Qt::Key_Return);
  });
  t.start();
  QTest::mouseClick(b, Qt::LeftButton);
  // Leaves time for a few ticks of 20 ms, in case the click returned before the menu was handled.
  QTest::qWait(60);
  EXPECT_EQ(
      postavke.join(QStringLiteral("; ")).toStdString(),
      "OdpriABCDEFGXLS1=Odpri ABCDEFG.XLS; ZopriABCDEFGXLS1=Zopri ABCDEFG.XLS; N3=Izberi XLS");
  // abcdef.xlsx is not among the files this fixture asks for, so the unlock must fail and give the
  // missing file as the reason.
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{"Ne morem odkleniti " + d.r.pot() +
                                                         "abcdef.xlsx.\nDatoteke ni."})
      << "a failed unlock is not silent";
}

}  // namespace
}  // namespace kelmor::ui
