// The elements of a sheet part that Excel is strict about, each written once and compared with
// its exact text: a wrong order of children or a missing attribute makes Excel repair the file.
#include <gtest/gtest.h>

#include <functional>

#include "xlsx/internal/shared_strings.h"
#include "xlsx/internal/sheet_settings.h"
#include "xlsx/internal/worksheet.h"

namespace kelmor::xlsx {
namespace {

constexpr char kNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Bound to the prefix r in the test part, since a template's pageSetup may carry an r:id
// attribute.
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A sheet part with the given elements before and after an empty sheetData.
Worksheet sheetWith(const std::string& before, const std::string& after = "") {
  std::string part = std::string("<worksheet xmlns=\"") + kNs + "\" xmlns:r=\"" + kRelNs + "\">" +
                     before + "<sheetData/>" + after + "</worksheet>";
  Worksheet sheet;
  // The sheet has no cells, so an empty table of shared strings is enough for parsing.
  SharedStrings strings;
  sheet.parse(part, "test.xlsx", "xl/worksheets/sheet1.xml", strings);
  return sheet;
}

// One case is a sheet part to start from, a change to apply and the exact text of one element
// afterwards. An empty expected text means the element must be gone.
struct ElementCase {
  const char* name;
  std::string before;  // elements of the part ahead of sheetData
  std::string after;   // and after it
  // Takes the sheet by reference, so the change acts on the very sheet whose element is then
  // compared.
  std::function<void(Worksheet&)> change;
  const char* element;
  const char* expected;
};

// Every case parses its own sheet, so no change carries over to the next.
void check(const ElementCase& c) {
  Worksheet sheet = sheetWith(c.before, c.after);
  c.change(sheet);
  EXPECT_EQ(sheet.elementXml(c.element), c.expected) << c.name;
}

// Fixed values instead of a computed hash: a fresh salt in each run would leave no exact text to
// compare with.
const SheetPassword kPassword{"aGFzaA==", "c2FsdA==", 100000};

// The header and footer margins are not set here, yet the expected element has 0.3 for both, as
// the file format requires all six margins once the element is present.
PageSetup landscapeOnePageWide() {
  PageSetup p;
  p.orientation = Orientation::Landscape;
  p.paperSize = 9;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  p.marginLeft = p.marginRight = 0.4;
  p.marginTop = p.marginBottom = 0.6;
  return p;
}

TEST(ExcelSheetElements, SheetProtection) {
  // A null password leaves out the four hash attributes but still locks the sheet, its objects and
  // its scenarios. In the last case the old password and formatCells must both vanish: a leftover
  // short hash beside the new one would give the sheet two passwords.
  const ElementCase cases[] = {
      {"with a password", "", "", [](Worksheet& s) { ProtectSheet(s, &kPassword); },
       "sheetProtection",
       "<sheetProtection algorithmName=\"SHA-512\" hashValue=\"aGFzaA==\" saltValue=\"c2FsdA==\" "
       "spinCount=\"100000\" sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"},
      {"without a password", "", "", [](Worksheet& s) { ProtectSheet(s, nullptr); },
       "sheetProtection", "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"},
      {"over an older protection, none of whose settings stay", "",
       "<sheetProtection password=\"CC1A\" sheet=\"1\" formatCells=\"0\"/>",
       [](Worksheet& s) { ProtectSheet(s, &kPassword); }, "sheetProtection",
       "<sheetProtection algorithmName=\"SHA-512\" hashValue=\"aGFzaA==\" saltValue=\"c2FsdA==\" "
       "spinCount=\"100000\" sheet=\"1\" objects=\"1\" scenarios=\"1\"/>"},
  };
  for (const auto& c : cases) check(c);
}

TEST(ExcelSheetElements, ProtectedRanges) {
  const ElementCase cases[] = {
      {"one range", "", "", [](Worksheet& s) { AddProtectedRange(s, "Ponudnik", "G2:M20"); },
       "protectedRanges",
       "<protectedRanges><protectedRange sqref=\"G2:M20\" name=\"Ponudnik\"/></protectedRanges>"},
      {"two, in the order added, the title escaped", "", "",
       [](Worksheet& s) {
         // The ranges must come out in the order of these calls, joined in a single
         // protectedRanges element rather than one element each.
         AddProtectedRange(s, "Ponudnik", "G2:M20");
         // The title goes into an attribute, so & and the quotes must be escaped or the part would
         // no longer be valid XML. One range may also cover several areas, separated by a space.
         AddProtectedRange(s, "Cena & \"DDV\"", "L2:M20 O2");
       },
       "protectedRanges",
       "<protectedRanges><protectedRange sqref=\"G2:M20\" name=\"Ponudnik\"/>"
       "<protectedRange sqref=\"L2:M20 O2\" name=\"Cena &amp; &quot;DDV&quot;\"/>"
       "</protectedRanges>"},
      {"after the ranges a template has", "",
       "<protectedRanges><protectedRange sqref=\"A1\" name=\"Glava\"/></protectedRanges>",
       [](Worksheet& s) { AddProtectedRange(s, "Ponudnik", "G2:M20"); }, "protectedRanges",
       "<protectedRanges><protectedRange sqref=\"A1\" name=\"Glava\"/>"
       "<protectedRange sqref=\"G2:M20\" name=\"Ponudnik\"/></protectedRanges>"},
  };
  for (const auto& c : cases) check(c);
}

TEST(ExcelSheetElements, PageSetup) {
  // The settings are merged into what a template has. In its pageSetup the orientation changes in
  // place, horizontalDpi and r:id stay, and the missing attributes are added at the end. The
  // fitting itself needs a second element, pageSetUpPr inside sheetPr, without which Excel ignores
  // fitToWidth and fitToHeight; it must follow tabColor. A default PageSetup takes that mark away
  // again, and a sheetPr left empty goes with it.
  const ElementCase cases[] = {
      {"landscape, one page wide", "", "",
       [](Worksheet& s) { ApplyPageSetup(s, landscapeOnePageWide()); }, "pageSetup",
       "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"},
      {"the fitting mark, last in sheetPr", "<sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr>", "",
       [](Worksheet& s) { ApplyPageSetup(s, landscapeOnePageWide()); }, "sheetPr",
       "<sheetPr><tabColor rgb=\"FFFF0000\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>"},
      {"margins, all six", "", "", [](Worksheet& s) { ApplyPageSetup(s, landscapeOnePageWide()); },
       "pageMargins",
       "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.6\" bottom=\"0.6\" header=\"0.3\" "
       "footer=\"0.3\"/>"},
      {"a template's own settings stay", "",
       "<pageSetup orientation=\"portrait\" horizontalDpi=\"600\" r:id=\"rId1\"/>",
       [](Worksheet& s) { ApplyPageSetup(s, landscapeOnePageWide()); }, "pageSetup",
       "<pageSetup orientation=\"landscape\" horizontalDpi=\"600\" r:id=\"rId1\" paperSize=\"9\" "
       "fitToWidth=\"1\" fitToHeight=\"0\"/>"},
      {"no fitting takes the mark away and an emptied sheetPr with it",
       "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>", "",
       [](Worksheet& s) { ApplyPageSetup(s, PageSetup{}); }, "sheetPr", ""},
  };
  for (const auto& c : cases) check(c);
}

TEST(ExcelSheetElements, FrozenFirstRowPane) {
  // Freezing one row means ySplit 1, with A2 as the first cell of the lower pane. In the second
  // case the old pane split by columns, and its selection named the topRight pane, which no longer
  // exists after the change; both are replaced, while tabSelected on the view stays.
  const ElementCase cases[] = {
      {"a new sheet view", "", "", [](Worksheet& s) { s.freezeFirstRow(); }, "sheetViews",
       "<sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" "
       "activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" "
       "activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>"},
      {"over another pane and its selection, the view's settings kept",
       "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane xSplit=\"2\" "
       "topLeftCell=\"C1\" activePane=\"topRight\" state=\"frozen\"/><selection "
       "pane=\"topRight\" activeCell=\"D4\" sqref=\"D4\"/></sheetView></sheetViews>",
       "", [](Worksheet& s) { s.freezeFirstRow(); }, "sheetViews",
       "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" "
       "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
       "pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>"},
  };
  for (const auto& c : cases) check(c);
}

// The top-level elements a protected, printable sheet ends with, in the file format's order.
TEST(ExcelSheetElements, SettingsStandInTheOrderTheFileFormatPrescribes) {
  Worksheet sheet;
  // Starts from a newly created sheet rather than a parsed one, so every element has to be put in
  // by the code under test.
  sheet.createEmpty();
  // The calls are deliberately not in file order: the page setup, which comes last in the part, is
  // made first and the frozen row, which belongs near the start, last. The right order must
  // therefore come from the sheet and not from its callers.
  ApplyPageSetup(sheet, landscapeOnePageWide());
  AddProtectedRange(sheet, "Ponudnik", "G2:M20");
  ProtectSheet(sheet, &kPassword);
  sheet.freezeFirstRow();
  std::string part = sheet.serialize();
  std::vector<std::string> order;
  // The space or bracket after a name marks where it ends. Only sheetData goes without one, so it
  // matches whether the element is written empty or with a closing tag.
  for (const char* name :
       {"<sheetPr>", "<dimension ", "<sheetViews>", "<sheetFormatPr ", "<sheetData",
        "<sheetProtection ", "<protectedRanges>", "<printOptions ", "<pageMargins ", "<pageSetup "})
    order.push_back(name);
  size_t at = 0;
  for (const auto& name : order) {
    // Each search starts from the beginning of the part, so an element that stands too early is
    // still found and reported as misplaced rather than missing.
    size_t found = part.find(name);
    // Stops the test, because npos is the largest possible position: kept in at, it would make
    // every later element look too early.
    ASSERT_NE(found, std::string::npos) << name << " in " << part;
    // Even the first element passes with at still 0, since the opening worksheet tag stands before
    // it.
    EXPECT_GT(found, at) << name << " stands too early in " << part;
    at = found;
  }
}

}  // namespace
}  // namespace kelmor::xlsx
