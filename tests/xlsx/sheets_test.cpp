// Workbooks of several sheets: adding a sheet, choosing the active one, and what other readers
// (openpyxl, LibreOffice) make of the result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.h"
#include "xlsx/internal/package.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

using test::TempDir;

// Goes through bytes in memory, so what a test reads back has been written and parsed, not kept
// from the first object.
Workbook reopen(Workbook& wb) { return Workbook::openBytes(wb.toBytes(), "reopened.xlsx"); }

// The search resumes one character after each hit, so overlapping matches count too. The texts
// searched for below end in a closing quote or a full name where a longer number could otherwise
// match, as sheetId="1" would in sheetId="10".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

// Three sheets, each written while it was active, the first active at the end.
Workbook ThreeSheets() {
  auto wb = Workbook::create("Povzetek");
  wb.setValue("A1", "Sklop");
  wb.setValue("B2", "12.5");
  // The added sheet becomes the active one, so the writes that follow go to it and A1 here does
  // not overwrite A1 of Povzetek.
  wb.addSheet("Sklopi");
  wb.setValue("A1", "Ponudnik");
  wb.setNumberFormat(CellRange::column(2), "#,##0.00");
  wb.setValue("B2", "1234.5");
  wb.freezeFirstRow();
  wb.addSheet("Postavke");
  wb.setValue("C3", "Igla");
  // The active sheet is stored on saving; without this line the workbook would open on Postavke,
  // the sheet added last.
  wb.activateSheet(0);
  return wb;
}

TEST(ExcelSheets, EverySheetKeepsWhatWasWrittenToItAndTheActiveOneOpens) {
  auto wb = ThreeSheets();
  EXPECT_EQ(wb.sheetNames(), (std::vector<std::string>{"Povzetek", "Sklopi", "Postavke"}));
  auto back = reopen(wb);
  EXPECT_EQ(back.sheetNames(), (std::vector<std::string>{"Povzetek", "Sklopi", "Postavke"}));
  EXPECT_EQ(back.activeSheet(), 0);
  EXPECT_EQ(back.sheetName(), "Povzetek");
  EXPECT_EQ(back.value("B2").number, 12.5);
  // The freeze was set while Sklopi was active, so it must not show on the first sheet.
  EXPECT_FALSE(back.firstRowFrozen());

  back.activateSheet(1);
  EXPECT_EQ(back.sheetName(), "Sklopi");
  EXPECT_EQ(back.displayText("B2"), "1.234,50");
  EXPECT_TRUE(back.firstRowFrozen());
  back.activateSheet(2);
  EXPECT_EQ(back.value("C3").text, "Igla");
  // A1 was written on the other two sheets only; a value here would mean that cells leak between
  // sheets.
  EXPECT_EQ(back.value("A1").kind, CellValue::Kind::Empty);

  // A workbook saved on its last sheet opens there.
  auto last = reopen(back);
  EXPECT_EQ(last.activeSheet(), 2);
  EXPECT_EQ(last.value("C3").text, "Igla");
}

TEST(ExcelSheets, OnlyTheActiveSheetIsSelectedAndEveryPartIsNamedOnce) {
  auto wb = ThreeSheets();
  const Package p = Package::fromBytes(wb.toBytes(), "bytes", {});
  EXPECT_EQ(count(p.part("xl/worksheets/sheet1.xml"), "tabSelected=\"1\""), 1u);
  // Searched without a value, so even tabSelected="0" on an inactive sheet would fail.
  EXPECT_EQ(count(p.part("xl/worksheets/sheet2.xml"), "tabSelected"), 0u);
  EXPECT_EQ(count(p.part("xl/worksheets/sheet3.xml"), "tabSelected"), 0u);
  const std::string book = p.part("xl/workbook.xml");
  EXPECT_NE(book.find("activeTab=\"0\""), std::string::npos);
  for (const char* id : {"sheetId=\"1\"", "sheetId=\"2\"", "sheetId=\"3\""})
    EXPECT_EQ(count(book, id), 1u) << id;
  const std::string types = p.part("[Content_Types].xml");
  for (const char* part : {"/xl/worksheets/sheet2.xml", "/xl/worksheets/sheet3.xml"})
    EXPECT_EQ(count(types, part), 1u) << part;
  EXPECT_EQ(count(p.part("xl/_rels/workbook.xml.rels"), "worksheets/sheet"), 3u);
}

// The refused names are an existing one, the same in another case, an empty one, one with a slash,
// one that starts with an apostrophe and one of 41 characters, over the limit of 31.
TEST(ExcelSheets, BadNamesAndIndexesAreRefusedAndChangeNothing) {
  auto wb = Workbook::create("Povzetek");
  wb.setValue("A1", "x");
  for (const char* name :
       {"Povzetek", "povzetek", "", "a/b", "'Sklopi", "Dolgo ime lista, ki ima več kot 31 znakov"})
    EXPECT_THROW(wb.addSheet(name), XlsxError) << name;
  // Indexes start at 0, so with a single sheet 1 is already past the end.
  EXPECT_THROW(wb.activateSheet(1), XlsxError);
  EXPECT_THROW(wb.activateSheet(-1), XlsxError);
  EXPECT_EQ(wb.sheetNames(), std::vector<std::string>{"Povzetek"});
  EXPECT_EQ(wb.value("A1").text, "x");
  wb.addSheet("Sklopi");
  // Sklopi is active after addSheet, so this tries to rename it to the name of the first sheet.
  EXPECT_THROW(wb.setSheetName("Povzetek"), XlsxError) << "the other sheet has that name";
}

TEST(ExcelSheets, ATemplatesSheetsStayAsTheyWereBesideAnAddedOne) {
  auto wb = Workbook::create("Ponudba");
  wb.setValue("A1", "Predloga");
  // Print titles are kept in the workbook part and tied to a sheet, so they could be lost or land
  // on the wrong sheet when another one is added.
  wb.setPrintTitleRows(1, 1);
  auto t = reopen(wb);
  t.addSheet("Dodatek");
  t.setValue("A1", "Nov");
  auto back = reopen(t);
  // Dodatek was active when it was saved, hence index 1; the template's own sheet has to be
  // activated before it can be read.
  EXPECT_EQ(back.activeSheet(), 1);
  back.activateSheet(0);
  EXPECT_EQ(back.value("A1").text, "Predloga");
  EXPECT_EQ(back.printTitleRows(), (std::pair<int, int>(1, 1)));
}

TEST(ExcelSheets, OpenpyxlAndLibreOfficeReadEverySheet) {
  TempDir dir;
  auto wb = ThreeSheets();
  wb.saveAs(dir / "listi.xlsx");
  auto [status, output] =
      test::Run("/usr/bin/python3 -c \"import openpyxl; wb = openpyxl.load_workbook('" +
                (dir / "listi.xlsx").string() +
                "'); print(wb.sheetnames, wb.active.title, wb['Sklopi']['B2'].value, "
                "wb['Sklopi'].freeze_panes, wb['Postavke']['C3'].value)\" 2>&1");
  ASSERT_EQ(status, 0) << output;
  // The value comes back as the number 1234.5, without its display format, and a freeze at A2
  // means that row 1 stays in view.
  EXPECT_EQ(output, "['Povzetek', 'Sklopi', 'Postavke'] Povzetek 1234.5 A2 Igla\n");

  // LibreOffice writes one CSV file per sheet (the last option, -1).
  const std::string profile = "file://" + (dir / "lo-profile").string();
  // A profile in the temporary folder keeps the run apart from the user's settings and from a
  // LibreOffice that is already open. In the filter options 44 and 34 are the character codes of
  // the comma and the double quote.
  auto [lo, loOut] = test::Run(
      "cd '" + dir.path().string() + "' && soffice --headless -env:UserInstallation=" + profile +
      " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,"
      "-1' --outdir '" +
      dir.path().string() + "' listi.xlsx 2>&1");
  ASSERT_EQ(lo, 0) << loOut;
  auto read = [&](const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read("listi-Povzetek.csv"), "Sklop,\n,12.5\n");
  // The cells are exported as displayed, here with a comma between thousands, and a field that
  // contains the separator is quoted.
  EXPECT_EQ(read("listi-Sklopi.csv"), "Ponudnik,\n,\"1,234.50\"\n");
  // The only value is in C3, so the export covers A1 to C3: two rows of empty fields come before
  // it.
  EXPECT_EQ(read("listi-Postavke.csv"), ",,\n,,\n,,Igla\n");
}

}  // namespace
}  // namespace kelmor::xlsx
