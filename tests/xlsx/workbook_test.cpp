/*
 * Tests Workbook through its public calls, mostly by building a workbook in memory, writing it to
 * bytes and opening those bytes again, so that the checks see what the file holds. reopen() gives
 * the second workbook; partOf() gives the raw text of one part where the exact markup matters.
 * Tests that need content the calls do not write take test::MinimalParts, edit the parts as text
 * and open the zipped result. Each test makes its own workbooks; the ones about saving work with
 * files in a temporary folder.
 */
#include "xlsx/workbook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>

#include "fixtures.h"
#include "xlsx/internal/package.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

using test::TempDir;

Workbook reopen(Workbook& wb) { return Workbook::openBytes(wb.toBytes(), "reopened.xlsx"); }

// Writes the workbook anew at each call, so the text shows its state at that moment. Changes made
// to a copy from reopen() do not appear in it.
std::string partOf(Workbook& wb, const std::string& name) {
  return Package::fromBytes(wb.toBytes(), "bytes", {}).part(name);
}

// Counts overlapping matches too, as the search goes on one character after each hit. A space or a
// closing bracket in the searched text keeps longer element names out: "<xf " does not match
// "<xfs".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

// A number needs a point as its decimal mark and must be used up whole: "12.5.1" and "1e" stay
// text, and so does anything with a comma. "1e999" exceeds the range of a double and "inf" is not
// taken as a number. Blanks around a number are ignored. "=SUM(A1)" stays text, since formulas go
// in through setFormula.
TEST(ExcelWorkbook, TypedTextBecomesANumberOnlyWhenItReadsAsOne) {
  struct Case {
    const char* text;
    CellValue::Kind kind;
    double number;
  } cases[] = {
      {"12.5", CellValue::Kind::Number, 12.5}, {"-3", CellValue::Kind::Number, -3},
      {"+4", CellValue::Kind::Number, 4},      {"1e3", CellValue::Kind::Number, 1000},
      {" 7 ", CellValue::Kind::Number, 7},     {".5", CellValue::Kind::Number, 0.5},
      {"007", CellValue::Kind::Number, 7},     {"1,5", CellValue::Kind::Text, 0},
      {"1.234,5", CellValue::Kind::Text, 0},   {"abc", CellValue::Kind::Text, 0},
      {"=SUM(A1)", CellValue::Kind::Text, 0},  {"inf", CellValue::Kind::Text, 0},
      {"1e999", CellValue::Kind::Text, 0},     {"12.5.1", CellValue::Kind::Text, 0},
      {"-", CellValue::Kind::Text, 0},         {"1e", CellValue::Kind::Text, 0},
  };
  auto wb = Workbook::create();
  int row = 1;
  for (const auto& c : cases) wb.setValue(row++, 1, c.text);
  auto back = reopen(wb);
  row = 1;
  for (const auto& c : cases) {
    CellValue v = back.value(row++, 1);
    EXPECT_EQ(v.kind, c.kind) << c.text;
    // A number loses the way it was typed, "007" becoming 7, so only its value is compared. Text
    // must come back exactly as typed.
    if (c.kind == CellValue::Kind::Number)
      EXPECT_EQ(v.number, c.number) << c.text;
    else
      EXPECT_EQ(v.text, c.text) << c.text;
  }
}

TEST(ExcelWorkbook, TextFormatColumnKeepsDigitsAsText) {
  auto wb = Workbook::create();
  // The format is set first because it decides how the later setValue reads its text: under "@"
  // the digits "00123" stay text, while the same digits in column 9 become the number 123.
  wb.setNumberFormat(CellRange::column(8), "@");
  wb.setValue(2, 8, "00123");
  wb.setValue(2, 9, "00123");
  auto back = reopen(wb);
  EXPECT_EQ(back.value(2, 8).kind, CellValue::Kind::Text);
  EXPECT_EQ(back.displayText(2, 8), "00123");
  EXPECT_EQ(back.value(2, 9).kind, CellValue::Kind::Number);
  // Row 5000 was never written, so the format can only come from the column.
  EXPECT_EQ(back.format(5000, 8).numberFormat, "@") << "new cells of the column take its format";
}

// Formats are set on columns 11 and 12, that is K and L, before the cells exist. The display uses
// a comma for decimals and a dot for thousands, so "#,##0.00" shows 1234.5 as 1.234,50. The format
// code itself keeps its own marks whatever the display uses.
TEST(ExcelWorkbook, DisplayedTextFollowsTheCellsFormatAfterReopening) {
  auto wb = Workbook::create();
  wb.setNumberFormat(CellRange::column(12), "0.0");
  wb.setNumberFormat(CellRange::column(11), "#,##0.00");
  wb.setValue("L2", "22");
  wb.setValue("L3", "9.5");
  wb.setValue("K2", "1234.5");
  wb.setValue("A2", "Gaza 5 x 5");
  auto back = reopen(wb);
  EXPECT_EQ(back.displayText("L2"), "22,0");
  EXPECT_EQ(back.displayText("L3"), "9,5");
  EXPECT_EQ(back.displayText("K2"), "1.234,50");
  EXPECT_EQ(back.displayText("A2"), "Gaza 5 x 5");
  EXPECT_EQ(back.displayText("B2"), "");
}

TEST(ExcelWorkbook, TextsKeepLineBreaksBlanksAndUnicode) {
  auto wb = Workbook::create();
  // Each text would change in a plain write. Leading blanks may be dropped by readers unless
  // marked as kept, an XML reader turns CR LF into LF, and _x0041_ is the file format's escape for
  // the letter A, so text that merely looks like one has to be escaped itself.
  const std::string texts[] = {"Količina EM\nza pogodbeno\nobdobje-2leti",
                               "  vodilni presledki",
                               "a\r\nb",
                               "_x0041_ ni ubežnica",
                               "<&>\"'",
                               "tab\tznak"};
  for (size_t i = 0; i < std::size(texts); ++i) wb.setText(int(i) + 1, 1, texts[i]);
  auto back = reopen(wb);
  for (size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(back.value(int(i) + 1, 1).text, texts[i]) << i;
}

TEST(ExcelWorkbook, EqualFormatsShareOneStyleEntry) {
  auto wb = Workbook::create();
  // Three format calls on each of 2000 cells lead every cell through the same steps: bold, then
  // bold with a fill, then borders as well. A new entry for each call would give 6000.
  for (int r = 1; r <= 2000; ++r) {
    wb.setValue(r, 1, "x");
    wb.setBold(CellRange::cell(r, 1));
    wb.setFillColorIndex(CellRange::cell(r, 1), 35);
    wb.setThinBorders(CellRange::cell(r, 1));
  }
  std::string styles = partOf(wb, "xl/styles.xml");
  // The limit leaves room for the default entries and for the steps in between, which may stay in
  // the table although no cell uses them any more.
  EXPECT_LE(count(styles, "<xf "), 6u) << "cell formats must be shared, not one per cell";
  // One is the default font and the other the bold one; the two borders below are likewise the
  // default and the thin box.
  EXPECT_EQ(count(styles, "<font>"), 2u);
  EXPECT_EQ(count(styles, "<border>"), 2u) << styles;
}

TEST(ExcelWorkbook, FormatsReadBackAsSet) {
  auto wb = Workbook::create();
  CellRange a1 = CellRange::cell(1, 1);
  wb.setValue("A1", "Naslov");
  wb.setBold(a1);
  wb.setFontSize(a1, 12);
  wb.setFillRgb(a1, {254, 211, 168});
  wb.setHorizontalAlignment(a1, HAlign::Right);
  wb.setVerticalAlignment(a1, VAlign::Top);
  wb.setWrapText(a1);
  wb.setThinBorders(a1);
  wb.setFillColorIndex(CellRange::cell(2, 1), 36);
  // Format calls on one cell add up: each must leave alone what the earlier ones set, so all of
  // them are read back from a single format.
  CellFormat f = reopen(wb).format(1, 1);
  EXPECT_TRUE(f.bold);
  EXPECT_EQ(f.fontSize, 12);
  EXPECT_EQ(f.fillPattern, "solid");
  EXPECT_EQ(f.fillColor, Color::rgb(254, 211, 168));
  EXPECT_EQ(f.horizontal, "right");
  EXPECT_EQ(f.vertical, "top");
  EXPECT_TRUE(f.wrap);
  EXPECT_TRUE(f.thinBox);
  // The color index is not the number stored in the file: the palette entry is 7 higher, so 36 is
  // stored as 43.
  EXPECT_EQ(reopen(wb).format(2, 1).fillColor, Color::indexed(43))
      << "ColorIndex 36 is palette entry 43";
}

TEST(ExcelWorkbook, ColumnWidthsAreInCharactersLikeExcelsColumnWidth) {
  auto wb = Workbook::create();
  EXPECT_DOUBLE_EQ(wb.columnWidth(3), 8.43);
  wb.setColumnWidth(3, 50);
  auto back = reopen(wb);
  EXPECT_DOUBLE_EQ(back.columnWidth(3), 50);
  // The stored width includes the cell's padding. With digits 7 pixels wide and 5 pixels of
  // padding, 50 characters take 355 pixels; 355 / 7 = 50.714, cut down to a multiple of 1/256, is
  // 50.7109375. columnWidth() has to undo this to give 50 again.
  EXPECT_NE(partOf(wb, "xl/worksheets/sheet1.xml").find("width=\"50.7109375\""), std::string::npos);
}

TEST(ExcelWorkbook, FittingWidensForLongTextAndLargeFontsOnly) {
  auto wb = Workbook::create();
  wb.setValue("A1", "kratko");
  wb.setValue("B1", "precej daljše besedilo v celici");
  wb.setValue("C1", "precej daljše besedilo v celici");
  wb.setFontSize(CellRange::cell(1, 3), 16);
  wb.setValue("D1", "prva\nnajdaljša vrstica\ntretja");
  wb.autoFitColumns();
  // B and C hold the same text, so the difference between them comes from the font size alone. The
  // widths are only compared with each other, as the exact figures depend on how text is measured.
  EXPECT_LT(wb.columnWidth(1), wb.columnWidth(2));
  EXPECT_LT(wb.columnWidth(2), wb.columnWidth(3));
  // "najdaljša vrstica" has 17 characters, and about one more is allowed for padding. The whole
  // text with its three lines would be far wider.
  EXPECT_NEAR(wb.columnWidth(4), 17 + 1, 0.5) << "the longest line counts";
  EXPECT_DOUBLE_EQ(wb.columnWidth(5), 8.43) << "an empty column keeps its width";

  wb.setWrapText(CellRange::cell(1, 4));
  // The narrow width has to be set after autoFitColumns, which would widen the column again, and
  // before autoFitRows, which uses it to count the lines.
  wb.setColumnWidth(2, 10);
  wb.setWrapText(CellRange::cell(1, 2));
  wb.autoFitRows();
  // The tallest cell sets the height. D1 has 3 lines from its line breaks; B1 breaks into
  // "precej", "daljše", "besedilo v" and "celici", so 4 lines of 15 points win.
  EXPECT_DOUBLE_EQ(wb.rowHeight(1), 4 * 15)
      << "31 characters in a 10-character column wrap to 4 lines";
}

// A template of the offer printout: header, one data row at 8, a footer below.
Workbook offerTemplate() {
  auto wb = Workbook::create();
  wb.setValue("B1", "Ponudnik");
  wb.setValue("A8", "1");
  wb.setValue("N8", "10.5");
  // Bold covers the whole row while the fill ends at N, so an inserted row has to take over the
  // row's own format as well as the formats of single cells.
  wb.setBold(CellRange::row(8));
  wb.setFillColorIndex(CellRange::parse("A8:N8"), 35);
  wb.setRowHeight(8, 18);
  wb.setValue("C10", "Skupaj z DDV");
  wb.setFormula(10, 14, "SUM(N8:N9)");  // row 9 is the spacer the data grows into
  wb.mergeCells(CellRange::parse("B12:D12"));
  wb.setValue("B12", "Podpis");
  wb.setRowHeight(12, 30);
  return wb;
}

// Inserting at 9 moves row 9 and everything below it down by one: the label from C10 to C11, the
// merged signature cells from B12:D12 to B13:D13 together with their height. Row 8 stays and lends
// the new row its formats and height, but not its values.
TEST(ExcelWorkbook, InsertedRowMovesEverythingBelowIt) {
  auto wb = offerTemplate();
  wb.insertRow(9);
  wb.setValue("N9", "4.5");
  auto back = reopen(wb);
  EXPECT_EQ(back.value("C11").text, "Skupaj z DDV");
  // The sum ended at N9, which moved to N10, while its start in row 8 stayed. The range therefore
  // stretches to take in the new row.
  EXPECT_EQ(back.value("N11").formula, "SUM(N8:N10)");
  EXPECT_EQ(back.value("B13").text, "Podpis");
  EXPECT_DOUBLE_EQ(back.rowHeight(13), 30);
  EXPECT_TRUE(back.format(9, 3).bold) << "the new row is formatted like the row above";
  // The template's color index 35 is palette entry 42, by the same offset of 7 as 36 and 43.
  EXPECT_EQ(back.format(9, 14).fillColor, Color::indexed(42));
  EXPECT_DOUBLE_EQ(back.rowHeight(9), 18);
  EXPECT_EQ(back.value("A9").kind, CellValue::Kind::Empty) << "values are not copied";
  std::string sheet = partOf(wb, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<mergeCell ref=\"B13:D13\"/>"), std::string::npos) << sheet;
  EXPECT_NE(partOf(wb, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos)
      << "moved formulas are recalculated when opened";
}

TEST(ExcelWorkbook, ManyInsertionsKeepTheFooterBelowTheData) {
  auto wb = offerTemplate();
  // Fills the template as a printout does: item g goes to row g + 7, and each item after the first
  // gets a row inserted there. That makes 299 insertions, so item 300 is in row 307, the label
  // moves from row 10 to 309, the signature from 12 to 311 and the end of the sum from N9 to N308.
  for (int g = 2; g <= 300; ++g) {
    wb.insertRow(g + 7);
    wb.setValue(g + 7, 1, std::to_string(g));
  }
  auto back = reopen(wb);
  EXPECT_EQ(back.value(307, 1).number, 300);
  EXPECT_EQ(back.value(309, 3).text, "Skupaj z DDV");
  EXPECT_EQ(back.value(309, 14).formula, "SUM(N8:N308)");
  EXPECT_EQ(back.value(311, 2).text, "Podpis");
}

// Guards the bookkeeping of formula cells that insertion moves: formulas read from the file,
// written, replaced, cleared, overwritten by a value or taken with a deleted column.
TEST(ExcelWorkbook, InsertionsMoveEveryFormulaAndOnlyThose) {
  // The file brings formulas in A1, B1, C1 and D5. The calls below treat them differently: A1 is
  // left alone, B1 is replaced, C1 gets a plain value, D5 goes with its column, and E1 is added as
  // a new one.
  auto parts = test::MinimalParts(
      "<row r=\"1\"><c r=\"A1\"><f>A5*2</f><v>0</v></c><c r=\"B1\"><f>B5</f><v>0</v></c>"
      "<c r=\"C1\"><f>C5</f><v>0</v></c></row>"
      "<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"D5\"><f>SUM(A2:A4)</f><v>0</v></c></row>");
  auto wb = Workbook::openBytes(test::ZipOf(parts), "formulas.xlsx");
  wb.setFormula(1, 5, "A5+1");  // a new formula
  wb.setFormula(1, 2, "A5-1");  // replaces the file's
  wb.setValue(1, 3, "7");       // a value in place of a formula
  // Traced for A1: A5*2 becomes A6*2 here, the deletion of column D does not touch it, and the
  // insertion at row 2 makes it A7*2. B1 and the new formula follow in the same way, and the
  // latter also moves from E1 to D1.
  wb.insertRow(3);
  wb.deleteColumn(4);  // takes SUM(A2:A4) with it
  wb.insertRow(2);
  auto back = reopen(wb);
  EXPECT_EQ(back.value("A1").formula, "A7*2");
  EXPECT_EQ(back.value("B1").formula, "A7-1");
  EXPECT_EQ(back.value("C1").formula, "");
  // C1 no longer has a formula, so the insertions must neither bring C5 back nor change the 7.
  EXPECT_EQ(back.value("C1").number, 7);
  EXPECT_EQ(back.value("D1").formula, "A7+1");
  EXPECT_EQ(back.value("A7").number, 1);
  // Without the deletion the formula from D5 would stand here after the two insertions. Column E,
  // which moved into D, has nothing in this row.
  EXPECT_EQ(back.value("D7").kind, CellValue::Kind::Empty);
}

TEST(ExcelWorkbook, DeletedColumnTakesItsCellsWidthAndReferences) {
  auto wb = Workbook::create();
  // Every cell of row 1 holds the letter of its own column, so after the deletion the text tells
  // which column a cell came from.
  for (int c = 1; c <= 5; ++c) wb.setValue(1, c, std::string(1, char('A' + c - 1)));
  wb.setColumnWidth(3, 20);
  wb.setColumnWidth(4, 30);
  wb.setFormula(2, 5, "C1&D1");
  wb.mergeCells(CellRange::parse("B3:D3"));
  // Deleting C moves D and E one to the left. The formula moves from E2 to D2, its reference to C1
  // has lost its cell and becomes #REF!, and D1 turns into C1. The merged range crosses the
  // deleted column, so it shrinks and does not move.
  wb.deleteColumn(3);
  auto back = reopen(wb);
  EXPECT_EQ(back.value(1, 2).text, "B");
  EXPECT_EQ(back.value(1, 3).text, "D");
  EXPECT_EQ(back.value(1, 4).text, "E");
  EXPECT_EQ(back.value(1, 5).kind, CellValue::Kind::Empty);
  // The 30 belonged to column 4; the width 20 went with the deleted column.
  EXPECT_DOUBLE_EQ(back.columnWidth(3), 30);
  EXPECT_EQ(back.value(2, 4).formula, "#REF!&C1");
  EXPECT_NE(partOf(wb, "xl/worksheets/sheet1.xml").find("<mergeCell ref=\"B3:C3\"/>"),
            std::string::npos);
}

TEST(ExcelWorkbook, SheetNamesFollowExcelsRules) {
  auto wb = Workbook::create("Predloga");
  EXPECT_EQ(wb.sheetName(), "Predloga");
  wb.setSheetName("Import");
  EXPECT_EQ(reopen(wb).sheetName(), "Import");
  // Besides the forbidden characters and the empty name, an apostrophe is refused at either end.
  // The last name has 32 characters, one over the limit.
  for (const char* bad : {"", "a/b", "a[1]", "'zač", "konec'", "tri*", "vprašaj?",
                          "dvopičje:", "1234567890123456789012345678901x"})
    EXPECT_THROW(wb.setSheetName(bad), XlsxError) << bad;
  // The failed attempts must leave the last good name in place.
  EXPECT_EQ(wb.sheetName(), "Import");
}

TEST(ExcelWorkbook, ProtectionOpensOnlyWithTheRightPassword) {
  auto wb = Workbook::create();
  wb.addProtectedRange("Obseg1001", CellRange::parse("G5:M20"));
  wb.addProtectedRange("Obseg1002", CellRange::parse("G22:M30"));
  // Titles are compared without regard to case, so this one counts as a duplicate of Obseg1001.
  EXPECT_THROW(wb.addProtectedRange("obseg1001", CellRange::parse("A1")), XlsxError);
  wb.protect("sol-in-poper");
  auto back = reopen(wb);
  EXPECT_TRUE(back.isProtected());
  ASSERT_EQ(back.protectedRanges().size(), 2u);
  EXPECT_EQ(back.protectedRanges()[1].title, "Obseg1002");
  EXPECT_EQ(back.protectedRanges()[1].range, "G22:M30");
  // The wrong password is reported by the return value, not by an exception, and the protection
  // stays on.
  EXPECT_FALSE(back.unprotect("napačno"));
  EXPECT_TRUE(back.isProtected());
  EXPECT_TRUE(back.unprotect("sol-in-poper"));
  EXPECT_FALSE(back.isProtected());
  EXPECT_EQ(back.protectedRanges().size(), 2u)
      << "the allowed-edit ranges stay for the next protection";
  // Only back was unprotected, so wb still writes its protection here; the password must not be
  // readable in it.
  EXPECT_EQ(partOf(wb, "xl/worksheets/sheet1.xml").find("sol-in-poper"), std::string::npos);
}

TEST(ExcelWorkbook, OlderShortPasswordHashIsChecked) {
  // 83AF is the 16-bit hash of "password" in the older scheme.
  auto parts = test::MinimalParts("");
  // The sheet is the last part that MinimalParts returns, so back() reaches it as long as nothing
  // has been appended.
  parts.back().second =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/>"
      "<sheetProtection password=\"83AF\" sheet=\"1\"/></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "legacy.xlsx");
  // The two passwords differ only in the case of the first letter, so this shows that the check
  // does not ignore case.
  EXPECT_FALSE(wb.unprotect("Password"));
  EXPECT_TRUE(wb.unprotect("password"));
}

TEST(ExcelWorkbook, PartsTheLayerDoesNotKnowSurviveASave) {
  auto parts = test::MinimalParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  // The length has to be given because the text starts with a zero byte, which would otherwise end
  // it at once: 3 control bytes and 5 letters make 8.
  parts.emplace_back("xl/media/logo.bin", std::string("\x00\x01\x02slika", 8));
  // FF never occurs in UTF-8, so any treatment of this part as text would show. It must come back
  // byte for byte.
  parts.back().second.push_back('\xff');
  // After the append above the sheet is no longer the last part, so it is reached by its index;
  // the added file is number 5.
  parts[4].second =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><conditionalFormatting "
      "sqref=\"A5:A9\">"
      "<cfRule type=\"expression\" priority=\"1\"><formula>A5&gt;1</formula></cfRule>"
      "</conditionalFormatting><pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" "
      "header=\"0\" "
      "footer=\"0\"/></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "template.xlsx");
  // Row 2 lies above the conditional format, so both its range and the reference in its formula
  // have to move from A5 to A6. In the file the ">" of the formula stays escaped as &gt;.
  wb.insertRow(2);
  std::string bytes = wb.toBytes();
  auto pkg = Package::fromBytes(bytes, "saved", {});
  EXPECT_EQ(pkg.part("xl/media/logo.bin"), parts[5].second);
  std::string sheet = pkg.part("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("sqref=\"A6:A10\""), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("<formula>A6&gt;1</formula>"), std::string::npos) << sheet;
  EXPECT_LT(sheet.find("conditionalFormatting"), sheet.find("pageMargins"))
      << "elements keep their order";
}

// Guards the package bookkeeping of opening: a workbook without styles and shared strings gets
// both, named in its relationships and content types; a stale calculation chain goes.
TEST(ExcelWorkbook, OpeningAddsMissingPartsAndDropsTheCalculationChain) {
  // Parts 0 and 3 are the content types and the workbook's relationships. The calculation chain is
  // entered in both and added as a part, so that all three places have to be cleared when the
  // workbook is opened.
  auto parts = test::MinimalParts("<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>");
  parts[0].second.insert(parts[0].second.find("</Types>"),
                         "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>");
  parts[3].second.insert(
      parts[3].second.find("</Relationships>"),
      "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>");
  parts.emplace_back("xl/calcChain.xml", "<calcChain/>");
  auto wb = Workbook::openBytes(test::ZipOf(parts), "template.xlsx");
  auto pkg = Package::fromBytes(wb.toBytes(), "saved", {});
  EXPECT_FALSE(pkg.has("xl/calcChain.xml"));
  // The new ids continue after the highest one in the file, which was rId7 of the chain: styles
  // get rId8 and shared strings rId9, although rId7 itself is gone.
  EXPECT_EQ(pkg.part("xl/_rels/workbook.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "</Relationships>");
  std::string types = pkg.part("[Content_Types].xml");
  EXPECT_EQ(types.find("calcChain"), std::string::npos) << types;
  EXPECT_NE(types.find("<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                       "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                       "</Types>"),
            std::string::npos)
      << types;
  EXPECT_TRUE(pkg.has("xl/styles.xml"));
  EXPECT_TRUE(pkg.has("xl/sharedStrings.xml"));
}

// openpyxl stores a formula it did not compute with an empty value element.
TEST(ExcelWorkbook, AFormulaWithAnEmptyValueHasNoCachedResult) {
  auto parts = test::MinimalParts("<row r=\"1\"><c r=\"A1\"><f>1+0.25</f><v></v></c></row>");
  auto wb = Workbook::openBytes(test::ZipOf(parts), "openpyxl.xlsx");
  EXPECT_EQ(wb.value(1, 1).formula, "1+0.25");
  // The empty value element must not be read as 0 or as an empty text; the formula is known, its
  // result is not.
  EXPECT_EQ(wb.value(1, 1).kind, CellValue::Kind::Empty);
  EXPECT_EQ(wb.displayText(1, 1), "");
}

TEST(ExcelWorkbook, SaveIsAtomicAndKeepsTheOldFileOnFailure) {
  TempDir dir;
  auto wb = Workbook::create();
  wb.setValue("A1", "prvič");
  wb.saveAs(dir / "a.xlsx");
  wb.setValue("A1", "drugič");
  // Has no path of its own: it writes to the file that the saveAs above has set.
  wb.save();
  EXPECT_EQ(Workbook::open(dir / "a.xlsx").value("A1").text, "drugič");

  std::filesystem::create_directory(dir / "mapa.xlsx");
  const struct {
    const char* name;
    std::filesystem::path file;
    // Passed on from the system, so a caller can tell a folder in the way from a missing one
    // without reading the message.
    int error;  // the errno the failure carries
  } failures[] = {{"a folder in the file's place", dir / "mapa.xlsx", EISDIR},
                  {"a missing folder", dir / "ni" / "b.xlsx", ENOENT}};
  for (const auto& f : failures) {
    try {
      // Each attempt must fail without touching a.xlsx and without leaving a partly written file.
      wb.saveAs(f.file);
      ADD_FAILURE() << f.name << ": saved";
    } catch (const XlsxError& e) {
      EXPECT_EQ(e.kind(), XlsxError::Kind::CannotSave) << f.name << ": " << e.what();
      EXPECT_EQ(e.errorNumber(), f.error) << f.name << ": " << e.what();
      EXPECT_EQ(e.label(), f.file.string()) << f.name;
    }
  }
  // Counts the direct entries of the folder: a.xlsx and the folder mapa.xlsx. A leftover temporary
  // file would be a third, and so would a folder "ni" made along the way.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";
  EXPECT_EQ(Workbook::open(dir / "a.xlsx").value("A1").text, "drugič");
}

// Saving onto a link replaces the file it points to (the link stays a link); a read-only
// workbook is not overwritten, whatever the folder allows.
TEST(ExcelWorkbook, SaveGoesThroughALinkAndRefusesAReadOnlyFile) {
  TempDir dir;
  auto wb = Workbook::create();
  wb.setValue("A1", "prvič");
  wb.saveAs(dir / "cilj.xlsx");
  // The target is relative, so it is resolved from the folder of the link and not from the working
  // directory of the test.
  std::filesystem::create_symlink("cilj.xlsx", dir / "povezava.xlsx");
  wb.setValue("A1", "drugič");
  wb.saveAs(dir / "povezava.xlsx");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "povezava.xlsx"));
  EXPECT_EQ(Workbook::open(dir / "cilj.xlsx").value("A1").text, "drugič");

  // Replacing a file by renaming needs write permission for the folder only, so the system alone
  // would not stop a save here; the file's own mode has to be looked at first.
  std::filesystem::permissions(dir / "cilj.xlsx", std::filesystem::perms(0444));
  wb.setValue("A1", "tretjič");
  for (const char* name : {"cilj.xlsx", "povezava.xlsx"}) {
    try {
      wb.saveAs(dir / name);
      ADD_FAILURE() << name << " overwritten";
    } catch (const XlsxError& e) {
      // The message names cilj.xlsx for both names, so the link is followed before the permission
      // is checked.
      EXPECT_EQ(std::string(e.what()),
                (dir / "cilj.xlsx").string() + ": the file is read-only; it was not overwritten");
      EXPECT_EQ(e.kind(), XlsxError::Kind::ReadOnly) << name;
    }
  }
  EXPECT_EQ(Workbook::open(dir / "cilj.xlsx").value("A1").text, "drugič");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST(ExcelWorkbook, FrozenFirstRowSurvivesReopening) {
  auto wb = Workbook::create();
  EXPECT_FALSE(wb.firstRowFrozen());
  // Called twice to show that a second freeze does not add another pane to the sheet view, which
  // is counted below.
  wb.freezeFirstRow();
  wb.freezeFirstRow();
  EXPECT_TRUE(reopen(wb).firstRowFrozen());
  EXPECT_EQ(count(partOf(wb, "xl/worksheets/sheet1.xml"), "<pane "), 1u);
}

// Only these fields differ from a new PageSetup. The paper size, the top and bottom margins and
// the header and footer distances keep their defaults, which the next test expects as 9, 0.75 and
// 0.3.
PageSetup landscapeOnePageWide() {
  PageSetup p;
  p.orientation = Orientation::Landscape;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  p.marginLeft = p.marginRight = 0.4;
  return p;
}

TEST(ExcelWorkbook, PageSetupIsWrittenWhereTheFileFormatWantsIt) {
  auto wb = Workbook::create();
  wb.setValue("A1", "x");
  wb.setPageSetup(landscapeOnePageWide());
  std::string sheet = partOf(wb, "xl/worksheets/sheet1.xml");
  // The format prescribes the order of a sheet's elements, so each piece joins neighbours into one
  // text: sheetPr has to stand right before dimension, and the print options, margins and page
  // setup have to follow one another without a gap.
  const char* pieces[] = {
      "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension ",
      "<printOptions horizontalCentered=\"1\"/><pageMargins left=\"0.4\" right=\"0.4\" "
      "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/><pageSetup "
      "paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>",
  };
  for (const char* piece : pieces) EXPECT_NE(sheet.find(piece), std::string::npos) << sheet;
  EXPECT_EQ(reopen(wb).pageSetup(), landscapeOnePageWide());
}

TEST(ExcelWorkbook, PageSetupWithoutFittingLeavesNoFitMark) {
  auto wb = Workbook::create();
  wb.setPageSetup(landscapeOnePageWide());
  PageSetup plain;
  // A default setup has to undo the first one. The fit mark was the only content of sheetPr, so
  // the element goes with it, and so do the print options, as nothing is centred any more.
  wb.setPageSetup(plain);
  std::string sheet = partOf(wb, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.find("sheetPr"), std::string::npos) << "an empty sheetPr is removed";
  EXPECT_EQ(sheet.find("printOptions"), std::string::npos);
  EXPECT_EQ(reopen(wb).pageSetup(), plain);
}

TEST(ExcelWorkbook, PageSetupKeepsWhatATemplateAlreadySays) {
  auto parts = test::MinimalParts("");
  parts.back().second =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheetPr codeName=\"List1\"><tabColor rgb=\"FFFF0000\"/></sheetPr><sheetData/>"
      "<pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" header=\"0\" "
      "footer=\"0\"/><pageSetup paperSize=\"8\" scale=\"80\" horizontalDpi=\"600\"/>"
      "<headerFooter><oddFooter>&amp;P</oddFooter></headerFooter></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "template.xlsx");
  // The paper size and margin are read from the template before anything is set, so they come from
  // its text and not from the defaults.
  EXPECT_EQ(wb.pageSetup().paperSize, 8);
  EXPECT_EQ(wb.pageSetup().marginLeft, 1);
  // Changes what PageSetup knows and leaves the rest: the tab color, the code name, the scale and
  // the resolution have no field used here, so they must survive in the markup. The new fit mark
  // goes after the tab color, as the order inside sheetPr is fixed too.
  wb.setPageSetup(landscapeOnePageWide());
  std::string sheet = partOf(wb, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<sheetPr codeName=\"List1\"><tabColor rgb=\"FFFF0000\"/>"
                       "<pageSetUpPr fitToPage=\"1\"/></sheetPr>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("scale=\"80\" horizontalDpi=\"600\""), std::string::npos) << sheet;
  EXPECT_LT(sheet.find("<pageSetup "), sheet.find("<headerFooter>"));
  EXPECT_EQ(reopen(wb).pageSetup(), landscapeOnePageWide());
}

TEST(ExcelWorkbook, PageSetupOutsideTheFormatIsRefused) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing. Each one spoils a single
    // field of an otherwise valid setup.
    void (*change)(PageSetup&);
  } cases[] = {
      {"no paper code", [](PageSetup& p) { p.paperSize = 0; }},
      {"unknown paper code", [](PageSetup& p) { p.paperSize = 119; }},
      {"negative pages", [](PageSetup& p) { p.fitToWidth = -1; }},
      {"too many pages", [](PageSetup& p) { p.fitToHeight = 32768; }},
      {"negative margin", [](PageSetup& p) { p.marginTop = -0.1; }},
      {"undefined margin", [](PageSetup& p) { p.marginFooter = std::nan(""); }},
  };
  for (const auto& c : cases) {
    auto wb = Workbook::create();
    PageSetup p;
    c.change(p);
    EXPECT_THROW(wb.setPageSetup(p), XlsxError) << c.name;
    // The setup is checked whole before anything is written. A new workbook has no pageSetup
    // element, so finding one would mean that a part of the refused setup got in.
    EXPECT_EQ(partOf(wb, "xl/worksheets/sheet1.xml").find("<pageSetup"), std::string::npos)
        << c.name << ": a refused setup changes nothing";
  }
}

TEST(ExcelWorkbook, PrintTitlesFollowInsertedRowsAndTheSheetsName) {
  auto wb = Workbook::create("Ponudba");
  EXPECT_EQ(wb.printTitleRows(), std::nullopt);
  wb.setPrintTitleRows(7, 7);
  // Repeated on purpose: the second call must replace the defined name. The text expected below
  // closes the list right after one entry.
  wb.setPrintTitleRows(7, 7);
  std::string book = partOf(wb, "xl/workbook.xml");
  EXPECT_NE(book.find("</sheets><definedNames><definedName name=\"_xlnm.Print_Titles\" "
                      "localSheetId=\"0\">Ponudba!$7:$7</definedName></definedNames>"),
            std::string::npos)
      << book;
  wb.insertRow(9);
  EXPECT_EQ(wb.printTitleRows(), (std::pair{7, 7})) << "rows inserted below do not move it";
  // Row 3 is above the title row, so 7 becomes 8; the earlier insertion at 9 was below it.
  // Deleting a column does not concern a reference made of rows only.
  wb.insertRow(3);
  wb.deleteColumn(2);
  // The defined name refers to the sheet by its name, so renaming has to rewrite it. The blank in
  // the new name also makes quotes necessary.
  wb.setSheetName("Moja ponudba");
  auto back = reopen(wb);
  EXPECT_EQ(back.printTitleRows(), (std::pair{8, 8}));
  EXPECT_NE(partOf(wb, "xl/workbook.xml").find(">'Moja ponudba'!$8:$8<"), std::string::npos);
  EXPECT_THROW(wb.setPrintTitleRows(3, 2), XlsxError);
  EXPECT_THROW(wb.setPrintTitleRows(0, 1), XlsxError);
}

TEST(ExcelWorkbook, PrintTitlesOfATemplateAreReadWithTheirColumns) {
  auto parts = test::MinimalParts("");
  // localSheetId is the position in the list of sheets, starting at 0, and not the sheetId: "A,B"
  // is at position 1 with sheetId 1, Druga at 0 with sheetId 2. The comma in the name must not be
  // taken for the one that separates the columns $A:$B from the rows $2:$3.
  parts[2].second =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<bookViews><workbookView activeTab=\"1\"/></bookViews>"
      "<sheets><sheet name=\"Druga\" sheetId=\"2\" r:id=\"rId2\"/>"
      "<sheet name=\"A,B\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
      "<definedNames><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">"
      "Druga!$1:$1</definedName><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">"
      "'A,B'!$A:$B,'A,B'!$2:$3</definedName></definedNames></workbook>";
  parts[3].second =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/></Relationships>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "titles.xlsx");
  // activeTab="1" picks the second sheet of the list, so titles taken from the first entry found
  // would give row 1 and not rows 2 to 3.
  EXPECT_EQ(wb.sheetName(), "A,B");
  EXPECT_EQ(wb.printTitleRows(), (std::pair{2, 3})) << "the active sheet's own name counts";
}

TEST(ExcelWorkbook, WritesOutsideTheSheetOrOfBadTextAreRefused) {
  auto wb = Workbook::create();
  EXPECT_THROW(wb.setValue(0, 1, "x"), XlsxError);
  // Column 16384 is the last one of a sheet, so this is the first number outside it, as row 0
  // above is on the other side.
  EXPECT_THROW(wb.setValue(1, 16385, "x"), XlsxError);
  EXPECT_THROW(wb.setValue("A0", "x"), XlsxError);
  // C3 opens a two-byte UTF-8 sequence, but the bracket after it is no continuation byte.
  EXPECT_THROW(wb.setText(1, 1, "\xC3("), XlsxError);
  // One character more than the 32767 that a cell can hold.
  EXPECT_THROW(wb.setText(1, 1, std::string(32768, 'x')), XlsxError);
  // The color indexes end at 56, and the width in the next line is just over its limit of 255 in
  // the same way.
  EXPECT_THROW(wb.setFillColorIndex(CellRange::cell(1, 1), 57), XlsxError);
  EXPECT_THROW(wb.setColumnWidth(1, 256), XlsxError);
  EXPECT_THROW(wb.setBold(CellRange{1, 1, 100000, 100}), XlsxError);
  EXPECT_THROW(Workbook::create().save(), XlsxError) << "a new workbook has no file yet";
}

}  // namespace
}  // namespace kelmor::xlsx
