/*
 * Runs the kelmor-predloge tool on a temporary copy of the demo tender and checks the workbooks it
 * makes. A Templates object does the copying and the run in its constructor; withIdent() and
 * withoutIdent() each keep one such object for the whole process, so the tests share the generated
 * files. Every test opens its own Workbook from them and changes it in memory only, so no test
 * disturbs another. One test compares the result with the templates stored beside the demo tender;
 * the others check captions, rows, typed entries, row and column changes and the page setup.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures.h"
#include "xlsx/internal/package.h"
#include "xlsx/workbook.h"

// The tender's templates as kelmor-predloge makes them from the demo tender, checked against
// the layout the export, import, printouts and protection rely on.
namespace kelmor::xlsx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const fs::path kDemo = KELMOR_DEMO_DIR;

// A file that cannot be opened gives an empty text, not an error. For Kelmor.ini the search for
// the Ident switch then finds nothing and the Templates constructor throws.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo tender with the Ident switch as given, and the templates the tool makes from it.
class Templates {
 public:
  explicit Templates(bool ident) {
    std::string ini = readFile(kDemo / "Kelmor.ini");
    const std::string on = "<%Ident=1%>";
    size_t at = ini.find(on);
    // Checked even when the switch stays on, as both variants depend on the demo having exactly
    // this text: a replacement that silently did nothing would test the same templates twice.
    if (at == std::string::npos) throw std::runtime_error("the demo Kelmor.ini has no Ident=1");
    if (!ident) ini.replace(at, on.size(), "<%Ident=0%>");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the tool reads it.
    std::ofstream(m_dir / "Kelmor.ini", std::ios::binary) << ini;
    fs::copy(kDemo / "Baza", m_dir / "Baza", fs::copy_options::recursive);
    // The macro must be a string literal, as it is joined to its neighbours at compile time. The
    // error output is merged into the text so that a failure can be reported with it.
    auto [status, output] = test::Run("'" KELMOR_PREDLOGE "' '" + m_dir.path().string() +
                                      "' --izhod '" + (m_dir / "out").string() + "' 2>&1");
    if (status != 0) throw std::runtime_error("kelmor-predloge failed: " + output);
  }
  fs::path file(const std::string& name) const { return m_dir / "out" / name; }
  Workbook open(const std::string& name) const { return Workbook::open(file(name)); }

 private:
  // Holds the changed ini, the copy of Baza and the tool's out folder; the paths that file()
  // returns lie inside it.
  TempDir m_dir;
};

// The tool runs at the first call only. If the constructor throws, the static stays uninitialised
// and the next call tries again.
const Templates& withIdent() {
  static const Templates t(true);
  return t;
}

const Templates& withoutIdent() {
  static const Templates t(false);
  return t;
}

// Works byte by byte, so chars may hold ASCII characters only; a byte of a multi-byte UTF-8 letter
// would also be cut out of other letters.
std::string withoutChars(std::string text, std::string_view chars) {
  std::erase_if(text, [&](char c) { return chars.find(c) != std::string_view::npos; });
  return text;
}

// Part by part, as the deflated bytes of an equal part depend on the compressor.
TEST(ExcelTemplates, CommittedTemplatesAreWhatTheToolMakes) {
  for (const char* name : {"IMPORT.xlsx", "Izvoz.xlsx", "abcdef.xlsx", "abcdef_rek.xlsx"}) {
    const Package committed = Package::fromBytes(readFile(kDemo / name), name, {});
    const Package made = Package::fromBytes(readFile(withIdent().file(name)), name, {});
    // Must hold before the parts are compared, since part() is then asked for the same names in
    // both packages. The assertion ends the whole test, so later files are not looked at after a
    // difference here.
    ASSERT_EQ(committed.names(), made.names())
        << "demo/" << name << " is not what kelmor-predloge makes; run it on demo/";
    for (const std::string& part : made.names())
      EXPECT_TRUE(committed.part(part) == made.part(part))
          << "demo/" << name << ", part " << part
          << " is not what kelmor-predloge makes; run it on demo/";
  }
}

TEST(ExcelTemplates, ImportCaptionsAreTheSheetColumnsCaptions) {
  // The sheet's captions of workbook columns 1, 2, ... in order, "&" marking line breaks.
  const std::vector<std::string> common = {"Sklop",
                                           "P.S.",
                                           "PODROČ.",
                                           "Opis",
                                           "Količina EM&za pogodbeno&obdobje-2leti",
                                           "EM",
                                           "Trgovsko ime",
                                           "Kataloška&številka"};
  // These follow the optional Ident column: 8 common captions, Ident as column 9 and these 4 make
  // 13 columns; without Ident there are 12.
  const std::vector<std::string> tail = {"Proizvajalec", "št. EM v&pakiranju",
                                         "Cena brez DDV&na EM", "Stopnja&DDV"};
  struct Case {
    const char* name;
    const Templates& templates;
    bool ident;
  } cases[] = {{"Ident on", withIdent(), true}, {"Ident off", withoutIdent(), false}};
  for (const auto& c : cases) {
    std::vector<std::string> captions = common;
    if (c.ident) captions.push_back("Ident");
    captions.insert(captions.end(), tail.begin(), tail.end());
    Workbook wb = c.templates.open("IMPORT.xlsx");
    for (size_t i = 0; i < captions.size(); ++i) {
      int column = int(i) + 1;
      // As the import compares them.
      EXPECT_EQ(withoutChars(wb.displayText(1, column), "\n\r\t"), withoutChars(captions[i], "&"))
          << c.name << ", column " << column;
      // The comparison above removes "&" from the expected side only by design; this line states
      // outright that none is left in the cell.
      EXPECT_EQ(wb.displayText(1, column).find('&'), std::string::npos) << c.name;
    }
    EXPECT_EQ(wb.displayText(1, int(captions.size()) + 1), "")
        << c.name << ": the captions end with the last bidder column";
  }
}

TEST(ExcelTemplates, ImportRowsAreTheSheetsRowsWithTheBiddersColumnsEmpty) {
  for (const Templates* t : {&withIdent(), &withoutIdent()}) {
    Workbook wb = t->open("IMPORT.xlsx");
    // The bidder's columns start at 7 and end at 13, or at 12 when the Ident column is absent.
    const int last = t == &withIdent() ? 13 : 12;
    // Keeps the loop below from passing on a sheet that has hardly any rows.
    ASSERT_GT(wb.lastRow(), 100);
    for (int r = 2; r <= wb.lastRow(); ++r) {
      EXPECT_NE(wb.displayText(r, 4), "") << "row " << r << " has its description";
      for (int c = 7; c <= last; ++c) EXPECT_EQ(wb.displayText(r, c), "") << r << "/" << c;
    }
    // The first item of the demo tender, as the sheet shows its columns A to F.
    const char* item[] = {"1", "01", "01", "Injekcijska igla, 18G x 40 mm", "1.000", "škatla"};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(wb.displayText(4, c), item[c - 1]) << c;
    EXPECT_TRUE(wb.firstRowFrozen());
  }
}

// What the bidder types into a bidder column, and what the import must read back.
struct Typed {
  const char* caption;  // without line breaks
  const char* typed;    // as a number with "." or as text
  const char* read;     // the import's text after it drops "." from column 11 on
  bool text;            // kept as text, not a number
};

TEST(ExcelTemplates, BiddersEntriesReadBackAsTheImportAcceptsThem) {
  const Typed typed[] = {
      {"Trgovsko ime", "Igla 0.8", "Igla 0.8", true},
      {"Kataloškaštevilka", "00123", "00123", true},
      {"Ident", "0042", "0042", true},
      {"Proizvajalec", "1.5", "1.5", true},
      {"št. EM vpakiranju", "1000", "1000", false},
      {"Cena brez DDVna EM", "1234.5", "1234,5000", false},
      {"StopnjaDDV", "22", "22,0", false},
      {"StopnjaDDV", "9.5", "9,5", false},
  };
  for (const Templates* t : {&withIdent(), &withoutIdent()}) {
    const char* mode = t == &withIdent() ? "Ident on" : "Ident off";
    Workbook wb = t->open("IMPORT.xlsx");
    // Each entry gets a row of its own from row 4 down, so two entries for the same column, such
    // as the tax rates 22 and 9.5, do not overwrite each other. A skipped entry uses up no row.
    int row = 4;
    for (const auto& e : typed) {
      int column = 0;
      // Columns are found by caption because their numbers shift with Ident. The search stops at
      // the first match and leaves 0 if there is none, which is accepted for Ident alone.
      for (int c = 7; c <= 13 && column == 0; ++c)
        if (withoutChars(wb.displayText(1, c), "\n") == e.caption) column = c;
      if (column == 0) {
        EXPECT_EQ(std::string(e.caption), "Ident") << mode << ": no column " << e.caption;
        continue;
      }
      wb.setValue(row, column, e.typed);
      std::string shown = wb.displayText(row, column);
      // With Ident the pack size is column 11 and may show 1000 as "1.000", since the dot is
      // dropped. Without Ident it is column 10, keeps its dots and must already be shown as
      // "1000".
      if (column >= 11) shown = withoutChars(shown, ".");
      EXPECT_EQ(shown, e.read) << mode << ", " << e.caption << " typed " << e.typed;
      EXPECT_EQ(wb.value(row, column).kind == CellValue::Kind::Text, e.text)
          << mode << ", " << e.caption;
      ++row;
    }
  }
}

struct Offer {
  const char* name;
  // The total's label stands one column to the left of it, so 14 puts the label in M and 6 puts it
  // in E.
  int value;  // the value column
};
const Offer kOffers[] = {{"abcdef.xlsx", 14}, {"abcdef_rek.xlsx", 6}};

TEST(ExcelTemplates, OfferHeaderLinesDataRowAndFooterAreWhereTheWriterPutsThem) {
  for (const auto& o : kOffers) {
    Workbook wb = withIdent().open(o.name);
    EXPECT_EQ(wb.value("B1").text.rfind("Ponudnik: ", 0), 0u) << o.name;
    EXPECT_EQ(wb.value("B3").text.rfind("Kontakt: ", 0), 0u) << o.name;
    EXPECT_EQ(wb.value("B5").text.rfind("Kelmor: ", 0), 0u) << o.name;
    for (int r = 8; r <= 9; ++r)
      for (int c = 1; c <= 15; ++c)
        EXPECT_EQ(wb.value(r, c).kind, CellValue::Kind::Empty) << o.name << " " << r << "/" << c;
    EXPECT_EQ(wb.format(8, o.value).numberFormat, "#,##0.00") << o.name;
    EXPECT_EQ(wb.format(10, o.value).numberFormat, "#,##0.00") << o.name << ": the total's cell";
    EXPECT_NE(wb.value(10, o.value - 1).text, "") << o.name << ": the total's label";

    // Three data rows as the printout writes them: rows inserted below row 8 move the footer.
    for (int g = 1; g <= 3; ++g) {
      // The first data row uses row 8 as it is; the next two are inserted at 9 and 10. Two
      // insertions move the total and its label from row 10 to row 12.
      if (g >= 2) wb.insertRow(g + 7);
      wb.setValue(g + 7, o.value, "100.5");
    }
    EXPECT_EQ(wb.displayText(9, o.value), "100,50") << o.name << ": inserted rows take the format";
    EXPECT_NE(wb.value(12, o.value - 1).text, "") << o.name << ": the label moved down";
    EXPECT_EQ(wb.format(12, o.value).numberFormat, "#,##0.00") << o.name;
    // Row 10 is now the third data row, so the label must have moved away and not been copied.
    EXPECT_EQ(wb.value(10, o.value - 1).kind, CellValue::Kind::Empty) << o.name;
  }
}

TEST(ExcelTemplates, OfferColumnOIsTheIdentColumnThatGoesWithoutIdent) {
  for (const auto& o : kOffers) {
    Workbook wb = withIdent().open(o.name);
    EXPECT_EQ(wb.value(7, 15).text, "Ident") << o.name << ": column O takes the Ident values";
    EXPECT_TRUE(wb.format(8, 15).thinBox) << o.name;
    // Column 15 lies to the right of both value columns, so o.value still points at the right
    // cells after the deletion.
    wb.deleteColumn(15);
    for (int c = 1; c <= 20; ++c) EXPECT_NE(wb.value(7, c).text, "Ident") << o.name << " " << c;
    EXPECT_NE(wb.value(10, o.value - 1).text, "") << o.name << ": the footer stays";
  }
}

TEST(ExcelTemplates, PrintoutsAndImportPrintLandscapeOnePageWideWithTheirCaptions) {
  struct Case {
    const char* name;
    int titleRow;
  } cases[] = {{"IMPORT.xlsx", 1}, {"Izvoz.xlsx", 1}, {"abcdef.xlsx", 7}, {"abcdef_rek.xlsx", 7}};
  for (const auto& c : cases) {
    Workbook wb = withIdent().open(c.name);
    PageSetup p = wb.pageSetup();
    EXPECT_EQ(p.orientation, Orientation::Landscape) << c.name;
    EXPECT_EQ(p.paperSize, 9) << c.name << ": A4";
    EXPECT_EQ(p.fitToWidth, 1) << c.name;
    EXPECT_EQ(p.fitToHeight, 0) << c.name << ": as many pages down as needed";
    // The caption row repeats on every printed page: row 1 for the import and export sheets, row 7
    // under the header lines of the offers.
    EXPECT_EQ(wb.printTitleRows(), (std::pair{c.titleRow, c.titleRow})) << c.name;
  }
}

}  // namespace
}  // namespace kelmor::xlsx
