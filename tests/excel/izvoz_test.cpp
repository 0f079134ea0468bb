// "EXPORT v XLS - priprava za IMPORT" on copies of the demo tender.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/cp1250.h"
#include "demo_ponudnik.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::DemoPonudnik;

// Types `utf8` into cell (col, row) as the bidder would.
void Vnesi(DemoPonudnik& p, int col, int row, const std::string& utf8) {
  // The cell is selected before it is edited. A failed ASSERT leaves only this helper; the calling
  // test records the failure and goes on.
  ASSERT_TRUE(p.grid().MoveTo(col, row)) << col << "," << row;
  ASSERT_TRUE(p.grid().SetEditText(col, row, W(utf8))) << col << "," << row;
}

// Fills the cells in the order given and leaves the last one selected, with its row not yet left.
// Some tests depend on that.
void VnesiVrstico(DemoPonudnik& p, int row, const std::vector<std::pair<int, std::string>>& v) {
  for (const auto& [c, t] : v) Vnesi(p, c, row, t);
}

// One state of the view: vsiSklopi false limits it to lots with an entry, and podrocje 0 means all
// areas.
struct Prikaz {
  const char* ime;
  bool vsiSklopi;
  int podrocje;
};

class Zavrnitev : public testing::TestWithParam<Prikaz> {};

TEST_P(Zavrnitev, AFilteredViewOnlyShowsTheRefusal) {
  DemoPonudnik p;
  if (!GetParam().vsiSklopi) p.delaj().RB_SV_POMClick();
  if (GetParam().podrocje > 0) {
    p.delaj().SB_ZAVIHEK.ItemIndex = GetParam().podrocje;
    p.delaj().SB_ZAVIHEKChange();
  }
  p.zaslon.pocisti();
  // The export needs every row of the tender, so a view narrowed in either way is refused before a
  // copy is made.
  EXPECT_FALSE(p.izvozi());
  EXPECT_EQ(p.zaslon.sporocila,
            std::vector<std::string>{"Za EXPORT v XLS morajo biti izbrana VSA PODROČJA in Vsi "
                                     "sklopi (gumb Prikaz sklopov) !"});
  EXPECT_FALSE(fs::exists(p.kopija()));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Izvoz, Zavrnitev,
                         testing::Values(Prikaz{"SamoSklopiZVnosom", false, 0},
                                         Prikaz{"EnoPodrocje", true, 2}),
                         [](const auto& i) { return std::string(i.param.ime); });

class IzvozStolpci : public testing::TestWithParam<bool> {};

// Every bidder's column lands at its XlsStolpec; the Ident column (hidden without Ident) moves
// the later ones left; numbers become numbers; the tender's columns and the captions stay.
TEST_P(IzvozStolpci, TheBiddersColumnsLandAtTheirWorkbookColumns) {
  const bool ident = GetParam();
  DemoPonudnik p(ident);
  const int k = p.postavka();
  std::vector<std::pair<int, std::string>> v = {{6, "Igla Sterican"}, {7, "4657683"},
                                                {9, "B. Braun"},      {10, "100"},
                                                {12, "1.234,5"},      {13, "22"}};
  // Inserted between columns 7 and 9, so the cells are still filled from left to right.
  if (ident) v.insert(v.begin() + 2, {8, "ID-77"});
  VnesiVrstico(p, k, v);
  p.zaslon.pocisti();

  ASSERT_TRUE(p.izvozi());
  EXPECT_EQ(p.zaslon.sporocila, std::vector<std::string>{}) << "every row passes";
  EXPECT_EQ(p.zaslon.odprte, std::vector<std::string>{p.kopija()});
  // The export moves through the rows while checking them. Ending on the last one shows that none
  // was refused; a refused row would keep the selection.
  EXPECT_EQ(p.grid().Row(), p.grid().RowCount() - 1) << "the selection ends on the last row";

  const xlsx::Workbook wb = xlsx::Workbook::open(p.kopija());
  const xlsx::Workbook predloga = xlsx::Workbook::open(p.mapa() + "IMPORT.xlsx");
  // The grid's caption is row 0 and the workbook's is row 1, so every row lies one lower in the
  // workbook.
  const int r = k + 1;
  EXPECT_EQ(wb.value(r, 7).text, "Igla Sterican");
  EXPECT_EQ(wb.value(r, 8).text, "4657683") << "a catalogue number stays text";
  // With Ident the maker is in workbook column 10 and the pack, price and VAT in 11, 12 and 13.
  // Without it they are in 9 to 12. Grid column 11 has no column of its own in the workbook, so
  // the price follows the pack directly.
  const int maker = ident ? 10 : 9;
  if (ident) EXPECT_EQ(wb.value(r, 9).text, "ID-77");
  EXPECT_EQ(wb.value(r, maker).text, "B. Braun");
  for (const auto& [c, n] : std::vector<std::pair<int, double>>{
           {maker + 1, 100}, {maker + 2, 1234.5}, {maker + 3, 22}}) {
    EXPECT_EQ(wb.value(r, c).kind, xlsx::CellValue::Kind::Number) << c;
    EXPECT_EQ(wb.value(r, c).number, n) << c;
  }
  // The stored number is 1234.5; the four decimals and the separators come from the format of the
  // cell, which the export must keep.
  EXPECT_EQ(wb.displayText(r, maker + 2), "1.234,5000");
  EXPECT_EQ(wb.displayText(r, maker + 3), "22,0");
  EXPECT_EQ(wb.value(r, maker + 4).kind, xlsx::CellValue::Kind::Empty) << "nothing past VAT";

  // The caption row is compared over its whole width, the other rows only in the first six
  // columns, which belong to the tender. The first difference ends the test, so one shifted column
  // does not fill the output.
  for (int row = 1; row <= wb.lastRow(); ++row)
    for (int c = 1; c <= (row == 1 ? wb.lastColumn() : 6); ++c)
      ASSERT_EQ(wb.displayText(row, c), predloga.displayText(row, c)) << row << "," << c;
  EXPECT_EQ(wb.lastColumn(), predloga.lastColumn());
}

// Applies to every TEST_P of this suite, including the one for a refused row further down.
INSTANTIATE_TEST_SUITE_P(Izvoz, IzvozStolpci, testing::Values(true, false),
                         [](const auto& i) { return i.param ? "Ident" : "BrezIdent"; });

TEST(Izvoz, TheRowBeingEditedIsCheckedAndSavedFirst) {
  DemoPonudnik p;
  const int k = p.postavka();
  // VAT is last on purpose: its cell is still being edited when the export starts.
  VnesiVrstico(p, k,
               {{6, "Igla"}, {7, "K1"}, {8, "I1"}, {9, "M1"}, {10, "5"}, {12, "10"}, {13, "22"}});
  // Still in the cell: the VAT is not in the base yet.
  ASSERT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Stopnja_DDV")), "");
  ASSERT_TRUE(p.izvozi());
  // The typed "22" is stored with one decimal, which shows that the value went through the normal
  // saving of a row.
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Stopnja_DDV")), "22,0");
  // The calculated value must reach the base too and match what the grid shows.
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Vred_z_DDV")),
            cp1250::trim(cp1250::toUtf8(p.grid().Cell(23, k))));
  EXPECT_FALSE(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Sklop_total")).empty())
      << "the lot total of the row left";
}

// A row the check refuses (only a trade name and a price) keeps the selection and says so
// once, not once per row; its cells are written all the same: G, and the price in L with
// Ident, K without.
TEST_P(IzvozStolpci, ARefusedRowAsksOnceAndIsWrittenAllTheSame) {
  const bool ident = GetParam();
  DemoPonudnik p(ident);
  const int k = p.postavka();
  VnesiVrstico(p, k, {{6, "Samo ime"}, {12, "2,5"}});
  p.zaslon.pocisti();
  ASSERT_TRUE(p.izvozi());
  ASSERT_EQ(p.zaslon.sporocila.size(), 1u);
  EXPECT_NE(p.zaslon.sporocila[0].find("Obvezna kataloška številka"), std::string::npos);
  EXPECT_EQ(p.grid().Row(), k);
  const xlsx::Workbook wb = xlsx::Workbook::open(p.kopija());
  EXPECT_EQ(wb.value(k + 1, 7).text, "Samo ime");
  // From column 8 to the VAT column only the price may be filled. The catalogue number, maker,
  // pack and VAT were not entered, so they must be empty and not written as zero.
  const int cena = ident ? 12 : 11;
  EXPECT_EQ(wb.value(k + 1, cena).number, 2.5);
  for (int c = 8; c <= cena + 1; ++c)
    if (c != cena) EXPECT_EQ(wb.value(k + 1, c).kind, xlsx::CellValue::Kind::Empty) << c;
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Cena_EM_ne_DDV")), "")
      << "the refused row is not stored";
}

// Three failures in turn on one folder, so each step restores what the next one needs: the
// template is renamed back, a good copy is made for the lock to protect, and the lock is removed
// before the template is spoiled.
TEST(Izvoz, MissingTemplateLockedCopyAndBrokenTemplateAreReported) {
  DemoPonudnik p;
  const std::string predloga = p.mapa() + "IMPORT.xlsx";
  fs::rename(predloga, predloga + ".x");
  EXPECT_FALSE(p.izvozi());
  EXPECT_EQ(p.zaslon.levoZgoraj, std::vector<std::string>{"Ni template xls " + predloga});
  fs::rename(predloga + ".x", predloga);

  // The lock only matters when there is an old copy to delete, so one is exported first.
  ASSERT_TRUE(p.izvozi());
  const std::string zaklep = p.mapa() + ".~lock.IMPORT_PONUDNIK.xlsx#";
  p.razpis.datoteka(".~lock.IMPORT_PONUDNIK.xlsx#", "x");
  p.zaslon.pocisti();
  EXPECT_FALSE(p.izvozi());
  ASSERT_EQ(p.zaslon.levoZgoraj.size(), 1u);
  // Only the start of the message is fixed; the reason after the line break is left open.
  EXPECT_EQ(p.zaslon.levoZgoraj[0].rfind("Ne morem brisati starega xls " + p.kopija() + "\n", 0),
            0u)
      << p.zaslon.levoZgoraj[0];
  EXPECT_EQ(p.zaslon.piski, 1);
  EXPECT_TRUE(fs::exists(p.kopija())) << "the old copy stays";
  fs::remove(zaklep);

  p.razpis.datoteka("IMPORT.xlsx", "no workbook");
  p.zaslon.pocisti();
  EXPECT_FALSE(p.izvozi());
  ASSERT_EQ(p.zaslon.levoZgoraj.size(), 1u);
  // The first line says which step failed, the second gives the reason from opening the workbook.
  // Both name the template by its full path.
  EXPECT_EQ(p.zaslon.levoZgoraj[0], "Ne morem odpreti template : " + predloga + "\nDatoteka " +
                                        predloga + " ni delovni zvezek Excel (.xlsx).");
}

}  // namespace
}  // namespace kelmor
