// The import workbook's buttons in the sheet window and the report panel they fill.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <memory>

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

// Drives export and import through real clicks in the sheet window. The recording screen answers
// the file questions and keeps the messages, so no dialog blocks the test.
TEST(UvozGumbi, ExportThenImportsFillTheReportPanelWithOnlyTheLatestReport) {
  test::Razpis r;
  r.demo({"IMPORT.xlsx"});
  test::ZaslonZapis zaslon;
  // p is declared after zaslon, so the Program is destroyed first, while its screen still exists.
  auto p = std::make_unique<Program>(zaslon, "", r.pot(), test::BrezNastavitev());
  p->Zacni();
  // The fields are filled once Tag has become 1, which happens while events are processed; hence a
  // wait and not a plain check.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p->Vstop().Tag == 1; }));
  p->Vstop().Edit_NAZIV = "Medilab";
  p->Vstop().Edit_DS = "SI1";
  p->Vstop().Edit_KONTAKT = "Ana";
  p->Vstop().BitBtn1Click();
  ASSERT_EQ(zaslon.sporocila, std::vector<std::string>{});
  DelajOkno& okno = p->DelovnoOkno();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

  // The export made by this click is the source of both workbooks imported below.
  QTest::mouseClick(okno.findChild<QPushButton*>("SpeedButton29"), Qt::LeftButton);
  const std::string kopija = r.pot() + "IMPORT_PONUDNIK.xlsx";
  ASSERT_EQ(zaslon.odprte, std::vector<std::string>{kopija});

  // A wrong caption: a short report.
  const std::string napacen = r.pot() + "napacen.xlsx";
  {
    // The wrong workbook is the export with row 1, column 7 overwritten. It is saved under another
    // name, so kopija stays intact for the second import.
    xlsx::Workbook wb = xlsx::Workbook::open(kopija);
    wb.setText(1, 7, "X");
    wb.saveAs(napacen);
  }
  zaslon.datoteke.push_back(napacen);
  QTest::mouseClick(okno.findChild<QPushButton*>("SpeedButton28"), Qt::LeftButton);
  QPlainTextEdit* memo = okno.PanelImport().Memo();
  ASSERT_TRUE(okno.PanelImport().isVisible());
  EXPECT_EQ(memo->toPlainText().toStdString(), "Nepravilni stolpec 7:X");
  EXPECT_EQ(zaslon.sporocila.back(), "KONEC IMPORT");

  // The long report of the right workbook replaces it whole.
  zaslon.datoteke.push_back(kopija);
  QTest::mouseClick(okno.findChild<QPushButton*>("SpeedButton28"), Qt::LeftButton);
  EXPECT_GT(memo->document()->blockCount(), 400) << "one Import line per row";
  // Had the second report been appended, the first block would still be the line about column 7.
  EXPECT_EQ(memo->document()->firstBlock().text().toStdString(), "Stolpci so pravilni !");
  EXPECT_EQ(memo->document()->lastBlock().text().toStdString(), "KONČAN UVOZ");

  QTest::mouseClick(okno.PanelImport().findChild<QPushButton*>("BitBtn5"), Qt::LeftButton);
  EXPECT_FALSE(okno.PanelImport().isVisible());
  okno.hide();
  p->VstopnoOkno().hide();
}

}  // namespace
}  // namespace kelmor::ui
