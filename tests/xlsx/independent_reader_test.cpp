/*
 * Saves workbooks to a temporary folder and has outside programs read them back, so an error
 * shared by the writer and reader of the layer cannot hide itself. A Python script prints what it
 * finds as key and value lines, which are compared with a table of expectations. LibreOffice
 * converts other workbooks to CSV, compared as a whole, or to PDF, inspected page by page. The
 * tests need Python, LibreOffice and the PDF command-line tools on the machine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fixtures.h"
#include "xlsx/workbook.h"

// Another implementation reads what the layer writes: openpyxl for values and formats, the
// standard zip and XML readers of Python for what openpyxl skips, and LibreOffice headless.
namespace kelmor::xlsx {
namespace {

using test::KeyValues;
using test::TempDir;

// The file and the password go to the shell between single quotes, so neither may contain one. An
// empty password is left out of the command altogether.
std::map<std::string, std::string> readWithOpenpyxl(const std::filesystem::path& file,
                                                    const std::string& password = "") {
  std::string cmd =
      "/usr/bin/python3 " KELMOR_XLSX_TEST_DIR "/read_workbook.py '" + file.string() + "'";
  if (!password.empty()) cmd += " '" + password + "'";
  // Error output is merged into the result so that a failing script shows its message in the test
  // log.
  auto [status, output] = test::Run(cmd + " 2>&1");
  // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded here
  // and the caller still gets whatever lines were printed.
  EXPECT_EQ(status, 0) << output;
  return KeyValues(output);
}

struct Expect {
  const char* key;
  const char* value;
};

// Only the listed keys are checked, and extra ones in the output are ignored. A missing key is
// reported apart from a wrong value, and the loop goes on so that one run shows all differences.
void check(const std::map<std::string, std::string>& seen, std::initializer_list<Expect> expected) {
  for (const auto& e : expected) {
    auto it = seen.find(e.key);
    if (it == seen.end())
      ADD_FAILURE() << e.key << " was not read back";
    else
      EXPECT_EQ(it->second, e.value) << e.key;
  }
}

TEST(ExcelIndependentReader, OpenpyxlReadsValuesTypesAndFormats) {
  TempDir dir;
  auto wb = Workbook::create("Import");
  wb.setValue("A1", "Cena brez DDV\nna EM");
  wb.setBold(CellRange::row(1));
  // The palette index given here is 7 lower than the one stored in the file: 36 is read back as
  // 43, and 35 further down as 42.
  wb.setFillColorIndex(CellRange::parse("A1:C1"), 36);
  wb.setThinBorders(CellRange::parse("A1:C1"));
  wb.setWrapText(CellRange::cell(1, 1));
  wb.setVerticalAlignment(CellRange::cell(1, 1), VAlign::Top);
  wb.setNumberFormat(CellRange::column(2), "#,##0.00");
  wb.setHorizontalAlignment(CellRange::column(2), HAlign::Right);
  // Under the text format "00123" must come back as a string with its zeros, while "1234.5" in
  // column B comes back as a number.
  wb.setNumberFormat(CellRange::column(3), "@");
  wb.setValue("B2", "1234.5");
  wb.setValue("C2", "00123");
  wb.setValue("A2", "Gaza");
  wb.setFillColorIndex(CellRange::cell(2, 1), 35);
  // The three parts are written in hexadecimal behind an opaque alpha: 254, 211, 168 become FF FE
  // D3 A8.
  wb.setFillRgb(CellRange::cell(3, 1), {254, 211, 168});
  wb.setValue("A3", "-2.5");
  wb.setFontSize(CellRange::cell(3, 1), 12);
  // The file stores a width that includes the cell's padding, so 50 is read back as 50.7109.
  wb.setColumnWidth(1, 50);
  wb.setRowHeight(3, 30);
  wb.freezeFirstRow();
  wb.saveAs(dir / "a.xlsx");

  // The line break in A1 is expected as a backslash and an n, since a real one would split the
  // value over two output lines.
  check(readWithOpenpyxl(dir / "a.xlsx"), {
                                              {"title", "Import"},
                                              {"freeze", "A2"},
                                              {"zip.test", "ok"},
                                              {"A1.value", "Cena brez DDV\\nna EM"},
                                              {"A1.type", "s"},
                                              {"A1.bold", "1"},
                                              {"A1.fill", "solid/indexed:43:00FFFF99"},
                                              {"A1.border", "thin/thin/thin/thin"},
                                              {"A1.wrap", "1"},
                                              {"A1.valign", "top"},
                                              {"B2.value", "1234.5"},
                                              {"B2.type", "n"},
                                              {"B2.format", "#,##0.00"},
                                              {"B2.halign", "right"},
                                              {"C2.value", "00123"},
                                              {"C2.type", "s"},
                                              {"C2.format", "@"},
                                              {"A2.fill", "solid/indexed:42:00CCFFCC"},
                                              {"A3.value", "-2.5"},
                                              {"A3.size", "12.0"},
                                              {"A3.fill", "solid/rgb:FFFED3A8"},
                                              {"width.A", "50.7109"},
                                              {"height.3", "30.0"},
                                          });
}

TEST(ExcelIndependentReader, OpenpyxlSeesInsertedRowsAndDeletedColumn) {
  TempDir dir;
  auto wb = Workbook::create();
  wb.setValue("A8", "1");
  wb.setValue("B8", "x");
  wb.setValue("C8", "brisi");
  wb.setValue("D8", "10.5");
  wb.setValue("B10", "Skupaj");
  // The formula stands in row 10 and sums the rows above it. Both inserts below fall at rows 9 and
  // 10, so the sum must grow by two rows and move down by two.
  wb.setFormula(10, 4, "SUM(D8:D9)");
  wb.mergeCells(CellRange::parse("B12:D12"));
  wb.setValue("B12", "Podpis");
  // The first pass inserts at row 9 and the second at row 10, each filling its new row at once.
  // The total moves from row 10 to 12, the merged cells from row 12 to 14.
  for (int g = 2; g <= 3; ++g) {
    wb.insertRow(g + 7);
    wb.setValue(g + 7, 1, std::to_string(g));
  }
  // Without column C the sum over D8:D11 in D12 becomes C8:C11 in C12, and the merged B14:D14
  // narrows to B14:C14.
  wb.deleteColumn(3);
  wb.saveAs(dir / "b.xlsx");
  auto seen = readWithOpenpyxl(dir / "b.xlsx");
  check(seen, {
                  {"A9.value", "2"},
                  {"A10.value", "3"},
                  {"B12.value", "Skupaj"},
                  {"C12.value", "=SUM(C8:C11)"},
                  {"C8.value", "10.5"},
                  {"B14.value", "Podpis"},
                  {"merged", "B14:C14"},
                  {"max_column", "3"},
              });
}

TEST(ExcelIndependentReader, ProtectionHashVerifiesInPythonAndRangesAreThere) {
  TempDir dir;
  auto wb = Workbook::create();
  wb.addProtectedRange("Obseg1001", CellRange::parse("G5:M20"));
  wb.addProtectedRange("Obseg1002", CellRange::parse("G22:M30"));
  // Renaming after the ranges were added must leave them in place, which the range keys below
  // confirm.
  wb.setSheetName("Import");
  wb.protect("sol-in-poper");
  wb.saveAs(dir / "c.xlsx");
  // The script gets the clear password and works out the hash itself, so salt, spin count and hash
  // must all be stored as Excel's scheme expects.
  check(readWithOpenpyxl(dir / "c.xlsx", "sol-in-poper"), {
                                                          {"protection.sheet", "1"},
                                                          {"protection.algorithm", "SHA-512"},
                                                          {"protection.spin", "100000"},
                                                          {"protection.verified", "1"},
                                                          {"range.Obseg1001", "G5:M20"},
                                                          {"range.Obseg1002", "G22:M30"},
                                                          {"title", "Import"},
                                                      });
  // A wrong password must fail, otherwise the check above would prove nothing.
  check(readWithOpenpyxl(dir / "c.xlsx", "napacno"), {{"protection.verified", "0"}});
}

TEST(ExcelIndependentReader, LibreOfficeConvertsTheWorkbook) {
  TempDir dir;
  auto wb = Workbook::create();
  wb.setValue("A1", "Opis");
  wb.setValue("B1", "Stopnja DDV");
  wb.setNumberFormat(CellRange::column(2), "0.0");
  wb.setValue("A2", "Gaza, sterilna");
  wb.setValue("B2", "22");
  wb.setValue("A3", "Obliž \"mali\"");
  wb.setValue("B3", "9.5");
  // The third row, with its quotes and its 9.5, moves to row 4. The new row gets only a first
  // cell, which gives "vstavljena," with an empty second field.
  wb.insertRow(3);
  wb.setValue("A3", "vstavljena");
  wb.freezeFirstRow();
  wb.protect("sol-in-poper");
  wb.saveAs(dir / "d.xlsx");
  // A profile of its own keeps the run apart from the user's settings and from a LibreOffice that
  // is already open, and it goes away with the folder.
  std::string profile = "file://" + (dir / "lo-profile").string();
  auto [status, output] = test::Run(
      "cd '" + dir.path().string() + "' && soffice --headless -env:UserInstallation=" + profile +
      " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' --outdir '" +
      dir.path().string() + "' d.xlsx 2>&1");
  // Without a successful conversion there is no CSV to compare, so the test stops here.
  ASSERT_EQ(status, 0) << output;
  std::ifstream in(dir / "d.csv");
  std::stringstream csv;
  csv << in.rdbuf();
  // The cells appear as displayed, so 22 under "0.0" reads 22.0. Fields with a comma or a quote
  // are quoted, with inner quotes doubled.
  EXPECT_EQ(csv.str(),
            "Opis,Stopnja DDV\n\"Gaza, sterilna\",22.0\nvstavljena,\n\"Obliž \"\"mali\"\"\",9.5\n");
}

TEST(ExcelIndependentReader, OpenpyxlReadsThePageSetup) {
  TempDir dir;
  auto wb = Workbook::create("Ponudba");
  wb.setValue("A7", "Sklop");
  PageSetup p;
  p.orientation = Orientation::Landscape;
  p.fitToWidth = 1;
  // Zero leaves the number of pages downwards open, so only the width is forced onto one page.
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  wb.setPageSetup(p);
  wb.setPrintTitleRows(7, 7);
  // Inserting above the title row must carry the print titles along, from row 7 to row 8.
  wb.insertRow(2);
  wb.saveAs(dir / "p.xlsx");
  check(readWithOpenpyxl(dir / "p.xlsx"), {
                                              {"page.orientation", "landscape"},
                                              {"page.paperSize", "9"},
                                              {"page.fitToWidth", "1"},
                                              {"page.fitToHeight", "0"},
                                              {"page.fitToPage", "1"},
                                              {"page.centered", "1"},
                                              {"page.titleRows", "$8:$8"},
                                          });
}

// Converts a workbook to PDF with LibreOffice and returns the PDF's path.
std::filesystem::path toPdf(const TempDir& dir, const std::string& name) {
  std::string profile = "file://" + (dir / "lo-profile").string();
  auto [status, output] = test::Run(
      "cd '" + dir.path().string() + "' && soffice --headless -env:UserInstallation=" + profile +
      " --convert-to pdf --outdir '" + dir.path().string() + "' " + name + " 2>&1");
  // A failure is recorded but the path is returned all the same; a caller then fails on reading
  // the PDF.
  EXPECT_EQ(status, 0) << output;
  // The converter keeps the base name, so siroka.xlsx becomes siroka.pdf.
  return dir / (name.substr(0, name.rfind('.')) + ".pdf");
}

TEST(ExcelIndependentReader, LibreOfficePrintsLandscapeOnePageWideWithTheCaptionsOnEachPage) {
  TempDir dir;
  auto wb = Workbook::create();
  // Sixteen wide columns would not fit across a page unscaled, and 150 rows run over several
  // pages, so both settings have something to do.
  const int columns = 16, rows = 150;
  for (int c = 1; c <= columns; ++c) {
    // The captions run from Naslov101 to Naslov116, all equally long, so none is the beginning of
    // another.
    wb.setValue(1, c, "Naslov" + std::to_string(100 + c));
    wb.setColumnWidth(c, 24);
  }
  // Each number holds its place: row 2, column 3 is 203. With fewer than 100 columns no two cells
  // share a value, and the last is 150*100+16 = 15016.
  for (int r = 2; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) wb.setValue(r, c, std::to_string(r * 100 + c));
  PageSetup p;
  p.orientation = Orientation::Landscape;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  wb.setPageSetup(p);
  wb.setPrintTitleRows(1, 1);
  wb.saveAs(dir / "siroka.xlsx");
  std::filesystem::path pdf = toPdf(dir, "siroka.xlsx");

  // sed replaces the first colon of each line and the spaces after it with a tab, the separator
  // KeyValues splits on.
  auto info = test::KeyValues(test::Run("pdfinfo '" + pdf.string() + "' | sed 's/: */\t/'").second);
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(info["Page size"].c_str(), "%lf x %lf", &width, &height), 2)
      << info["Page size"];
  EXPECT_GT(width, height) << "landscape";
  int pages = std::atoi(info["Pages"].c_str());
  // On a single page the repeated caption row would not be tested at all.
  ASSERT_GE(pages, 2) << "the rows need more than one page";
  std::string lastCell = std::to_string(rows * 100 + columns);
  bool lastCellSeen = false;
  // Each page is extracted alone. The first and last captions on the same page show that the full
  // width fits and that the title row is repeated.
  for (int page = 1; page <= pages; ++page) {
    std::string text = test::Run("pdftotext -f " + std::to_string(page) + " -l " +
                                 std::to_string(page) + " '" + pdf.string() + "' -")
                           .second;
    EXPECT_NE(text.find("Naslov101"), std::string::npos) << "page " << page;
    EXPECT_NE(text.find("Naslov116"), std::string::npos)
        << "page " << page << " is not the whole width with its caption row";
    // The flag gathers over the pages, because the last cell needs to be on only one of them.
    lastCellSeen = lastCellSeen || text.find(lastCell) != std::string::npos;
  }
  EXPECT_TRUE(lastCellSeen) << "the last cell is printed";
}

}  // namespace
}  // namespace kelmor::xlsx
