// The transfer strip Panel25 in the real sheet window: one press of "Prenesi v bazo JN"
// transfers the demo's sample offer into the embedded database and shows the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "okolje_jn.h"
#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/panel_import_okno.h"
#include "ui/program.h"
#include "ui/vstop_okno.h"
#include "xlsx/workbook.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

TEST(Panel25, OnePressTransfersTheSampleOfferIntoTheEmbeddedDatabase) {
  test::Razpis r;
  r.demo({"ponudnik-medilab"});
  test::ZaslonZapis zaslon;
  Program p(zaslon, "!izvoz!", r.pot(), test::BrezNastavitev());
  p.Zacni();
  // Lets the event loop handle what the start has queued before the buttons are pressed.
  QTest::qWait(50);
  // The answer to the file question has to be ready before the click that asks it.
  zaslon.datoteke = {r.pot() + "ponudnik-medilab/POM2027.baz"};
  p.VstopnoOkno().findChild<QPushButton*>("SBBaza")->click();
  p.VstopnoOkno().findChild<QPushButton*>("BitBtn1")->click();
  DelajOkno& o = p.DelovnoOkno();
  // The sheet window may appear only after some events, so the test waits for it and stops here if
  // it doesn't come.
  ASSERT_TRUE(QTest::qWaitFor([&] { return o.isVisible(); }));

  ASSERT_TRUE(o.Panel25()->isVisible());
  auto* gumb = o.Panel25()->findChild<QPushButton*>("SpeedButton26");
  ASSERT_NE(gumb, nullptr);
  EXPECT_EQ(gumb->text().toStdString(), "Prenesi v bazo JN");
  EXPECT_EQ(o.Panel25()->findChild<QLineEdit*>("Edit39")->text().toStdString(), "_1");
  EXPECT_EQ(o.Panel25()->findChild<QLineEdit*>("Edit40")->text().toStdString(), "59");
  // The keys are added after the text already there, so "_1" becomes "_12" and is not replaced.
  QTest::keyClicks(o.Panel25()->findChild<QLineEdit*>("Edit39"), "2");
  // What is typed has to reach the program's core at once, since the transfer takes the suffix
  // from there.
  EXPECT_EQ(p.Jedro().Prenos().Edit39, "_12");

  gumb->click();
  EXPECT_EQ(zaslon.sporocila, std::vector<std::string>{});
  EXPECT_TRUE(o.PanelImport().isVisible());
  const QString memo = o.PanelImport().Memo()->toPlainText();
  // The summary has to be the memo's very end, with nothing after it.
  EXPECT_TRUE(memo.endsWith(QString::fromUtf8(
      "Prenos je zapisan v celoti: pozicij 408, označenih sklopov (NI CEL SKLOP) 2.")))
      << memo.toStdString();
  // Reads the file over a connection of its own. The table's name ends in the typed "_12", so the
  // transfer didn't fall back to the default suffix.
  test::BralecJN b(test::ZaledjeJN::SQLite, r.pot());
  EXPECT_EQ(b.ena("SELECT COUNT(*) FROM \"KelmorPovp_pos_export_OPM_12\""), "408");

  // The comparison of the offers in the database, from the strip's button, opens its workbook.
  auto* primerjava = o.Panel25()->findChild<QPushButton*>("PrimerjavaPonudb");
  ASSERT_NE(primerjava, nullptr);
  // Needs the rows that the transfer above has just written; on its own it would have no offers to
  // compare.
  primerjava->click();
  EXPECT_EQ(zaslon.sporocila, std::vector<std::string>{});
  const std::string zvezek = r.pot() + "Primerjava_ponudb.xlsx";
  EXPECT_EQ(zaslon.odprte, std::vector<std::string>{zvezek});
  // The recorded screen only notes which file was to be opened, so the workbook is read here to
  // show that it really exists and has its three sheets in order.
  const xlsx::Workbook wb = xlsx::Workbook::open(zvezek);
  EXPECT_EQ(wb.sheetNames(), (std::vector<std::string>{"Povzetek", "Sklopi", "Postavke"}));
  o.hide();
  p.VstopnoOkno().hide();
}

}  // namespace
}  // namespace kelmor::ui
