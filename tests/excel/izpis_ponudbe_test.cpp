// The two offer printouts on the small fixture tender (entry closed, "Samo sklopi z vnosom"),
// read back with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/cp1250.h"
#include "excel/prenos_xls.h"
#include "pola.h"
#include "zvezek.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::Pola;
using test::Zvezek;

// Takes the place of the PDF writer and notes which workbooks it was given, so the tests need no
// conversion.
struct PdfZapis : PdfIzpis {
  std::vector<std::string> datoteke;
  void Shrani(const std::string& xlsx) override { datoteke.push_back(xlsx); }
};

// The fixture rows with lot 3 (one line "00") priced, so the view holds a "00" lot, and lot 1
// marked as entered:
// g1 heading, g2 lot 1, g3-5 its items, g6 lot 12, g7-8 its items, g9 lot 3 "00", g10 lot 4,
// g11 its item.
std::vector<test::Vrednosti> Vrstice() {
  std::vector<test::Vrednosti> v = test::ObicajneVrstice();
  // Grid row g7 is index 6 here, an item of lot 12. Its copy keeps the prices and replaces g9,
  // which is index 8.
  test::Vrednosti lot3 = v[6];
  // Only keys the copied row already has are changed; a missing one would not be added.
  for (auto& [k, x] : lot3) {
    if (k == "Sklop") x = "3";
    if (k == "Sklop_N") x = "00";
    if (k == "jar_p_zavihek") x = "03";
    if (k == "ArtOpis") x = "SKLOP 3: ROKAVICE";
  }
  v[8] = lot3;
  // Lot 1 has an entry (its hidden discounted price only, which the printouts do not show), so
  // that "Samo sklopi z vnosom", which matches lots exactly, keeps it in the view.
  v[2].push_back({"Cena_EM_ne_DDV_pop", "1,0000"});
  return v;
}

// Everything needed for a printout that succeeds: a closed entry, the templates in the folder, the
// bidder's details and the view of lots with an entry. A test then spoils or changes just the part
// it is about. The members are in order of dependence, since xls is constructed from the parts of
// p.
struct Izpis {
  Pola p;
  PdfZapis pdf;
  PrenosXls xls{p.delaj, p.zaslon};
  explicit Izpis(bool ident = true, const std::vector<test::Vrednosti>& vrstice = Vrstice())
      : p(vrstice, Pola::Z(ident, "", "", true)) {
    test::KopirajPredloge(p.razpis.pot());
    xls.NastaviPdf(&pdf);
    VstopPodatki& v = p.vstop;
    // The spaces around the name and after the tax number are there on purpose: cell B1 must show
    // both trimmed.
    v.Edit_NAZIV = W(" Medilab d.o.o. ");
    v.Edit_DS = "SI12345678 ";
    v.Edit_KONTAKT = W("Ana Novak, 01 234 56 78");
    v.V_OD = "04.01.2027";
    v.V_DO = W("29.01.2027 do 10.00 ure");
    v.Edit_Ver = "2";
    // Comes last, as the view has to be built from the finished rows. Without this choice both
    // commands refuse to print.
    p.delaj.RB_SV_POMClick();
  }
  StringGrid& g() { return p.grid(); }
  void celica(int c, int r, const std::string& utf8) { g().SetCell(c, r, W(utf8)); }
  std::string cilj(const std::string& mode) const { return xls.Cilj(mode); }
};

// Turns the reader's "None" into an empty string, so the tables of expected values can write an
// empty cell as "".
std::string V(const Zvezek& z, const std::string& celica) {
  const std::string v = z(celica + ".value");
  return v == "None" ? "" : v;
}

TEST(IzpisPonudbe, TheDetailedOffer) {
  Izpis t;
  ASSERT_EQ(t.g().RowCount() - 1, 11) << "every row of the lots with an entry";
  // Column 23 is the value with VAT and column 24 the lot total. The grand total adds only item
  // values: 1,234.50 for g7, nothing for the emptied g8, 98,765,432,109.87 for g9 and 244.00 for
  // lot 4 give 98,765,433,588.37. The lot total set in g6 is printed on its row but not added.
  t.celica(23, 7, "1.234,50");
  t.celica(23, 8, "");
  t.celica(23, 9, "98.765.432.109,87");
  t.celica(24, 6, "1.234,50");
  t.xls.SpeedButton18Click();
  const std::string pot = t.p.razpis.pot() + "Ponudbeni_predračun_razčlenjen.xlsx";
  ASSERT_EQ(t.cilj("PONUDBA"), pot);
  EXPECT_TRUE(t.p.zaslon.sporocila.empty());
  EXPECT_EQ(t.p.zaslon.odprte, std::vector<std::string>{pot});
  EXPECT_EQ(t.pdf.datoteke, std::vector<std::string>{pot}) << "saved as PDF too";
  const Zvezek z(pot);
  // Grid row g is printed in workbook row g + 7, so lot 12 in g6 is row 13 and its first item is
  // row 14. The template has one data row; 11 rows need 10 more, which moves its total from row 10
  // to row 20.
  const struct {
    const char* celica;
    const char* vrednost;
    const char* zakaj;
  } pricakovano[] = {
      {"B1", "Ponudnik: Medilab d.o.o. (SI12345678)", "trimmed"},
      {"B3", "Kontakt: Ana Novak, 01 234 56 78", ""},
      {"B5",
       "Kelmor: POMOŽNI MATERIAL   (rok za oddajo ponudbe 04.01.2027 do 29.01.2027 do 10.00 "
       "ure)    verzija : 2",
       ""},
      {"A7", "Sklop", "the template's caption row"},
      {"C8", "PODROČJE 01 - IGLE", "g1 in row 8"},
      {"A9", "1", "a lot row: the lot number"},
      {"B9", "", "and no sub-lot"},
      {"A10", "", "an item: no lot number"},
      {"B10", "01", "its sub-lot"},
      {"C13", "SKLOP 12: MASKE", ""},
      {"N13", "1234.5", "the lot total on the lot row"},
      {"F14", "Maska M", "Opis"},
      {"G14", "Medi", "Proizvajalec"},
      {"H14", "M-1", "Kataloska_stevilka"},
      {"I14", "1", "EM_v_EM_dob"},
      {"J14", "22", "Stopnja_DDV"},
      {"K14", "2", "Cena_EM_ne_DDV"},
      {"L14", "2.44", "Cena_EM_z_DDV"},
      {"M14", "200", "Vred_ne_DDV"},
      {"N14", "1234.5", "Vred_z_DDV"},
      {"O14", "ID-1", "Razred with Ident on"},
      {"A16", "3", "a \"00\" line shows its lot"},
      {"B16", "0", "and 0"},
      {"N16", "98765432109.87", ""},
      {"A17", "4", ""},
      {"M20", "SKUPAJ z DDV:", "the footer moved down by the 10 inserted rows"},
      {"N20", "98765433588.37", "the grand total two rows below the last data row"},
      {"B23", "Kraj in datum:", ""},
      {"O7", "Ident", "column O stays with Ident on"},
  };
  for (const auto& e : pricakovano)
    EXPECT_EQ(V(z, e.celica), e.vrednost) << e.celica << " " << e.zakaj;
  // The total is stored as a plain number, neither as text nor as a formula.
  EXPECT_EQ(z("N20.type"), "n");
  EXPECT_EQ(z("N20.size"), "12.0");
  EXPECT_EQ(z("N20.bold"), "1");
  EXPECT_EQ(z("B23.bold"), "1") << "bold everywhere";
  EXPECT_EQ(z("C14.valign"), "top");
  EXPECT_EQ(z("page.titleRows"), "$7:$7") << "the caption row prints on every page";
  EXPECT_EQ(z("page.fitToWidth"), "1");
  EXPECT_EQ(z("max_row"), "25") << "the template's 15 rows and 10 inserted";
}

TEST(IzpisPonudbe, TheRecapitulationWithoutIdent) {
  Izpis t(false);
  // 0.1 and 0.2 have no exact binary form, yet the printed total must still read as 488.3.
  t.celica(23, 7, "0,10");
  t.celica(23, 8, "0,20");
  t.xls.SpeedButton32Click();
  const std::string pot = t.p.razpis.pot() + "Ponudbeni_predračun_rekapitulacija.xlsx";
  ASSERT_EQ(t.cilj("PONUDBA_REK"), pot);
  EXPECT_EQ(t.p.zaslon.odprte, std::vector<std::string>{pot});
  const Zvezek z(pot);
  EXPECT_EQ(V(z, "C14"), "Maska kirurška");
  EXPECT_EQ(V(z, "E14"), "100");
  EXPECT_EQ(V(z, "F14"), "0.1") << "the value column is F";
  // The recapitulation ends at column F, so the maker, catalogue number and prices of the detailed
  // offer must not appear.
  for (const char* c : {"G14", "H14", "K14", "N14"}) EXPECT_EQ(V(z, c), "") << c;
  EXPECT_EQ(V(z, "E20"), "SKUPAJ z DDV:");
  // 0,10 + 0,20 + lot 3's 244,00 + lot 4's 244,00.
  EXPECT_EQ(V(z, "F20"), "488.3");
  EXPECT_EQ(V(z, "O7"), "") << "column O deleted without Ident";
  EXPECT_EQ(z("max_column"), "6");
}

TEST(IzpisPonudbe, DeletesColumnOWithoutIdentInTheDetailedOfferToo) {
  Izpis t(false);
  t.xls.SpeedButton18Click();
  const Zvezek z(t.cilj("PONUDBA"));
  EXPECT_EQ(V(z, "O7"), "");
  EXPECT_EQ(V(z, "O14"), "");
  // The reader writes a line break inside a cell as a backslash and an "n", hence the doubled
  // backslash here.
  EXPECT_EQ(V(z, "N7"), "Vrednost z DDV\\n     2 leti");
}

// The row insertion at its lower limits. One row fills the template's own data row and the total
// goes to row 10; with no row the template keeps its shape and the total cell stays empty. In both
// cases the signature line stays in row 13, where ten inserted rows would have put it in row 23.
TEST(IzpisPonudbe, FewRows) {
  const auto samoLot3 = [] {
    std::vector<test::Vrednosti> v = Vrstice();
    return std::vector<test::Vrednosti>{v[8]};
  };
  const auto brezVnosa = [] {
    std::vector<test::Vrednosti> v = test::ObicajneVrstice();
    // Leaves the heading, lot 1 and its three items. None of them has an entry in the unchanged
    // fixture, so the filtered view is empty.
    v.resize(5);
    return v;
  };
  const struct {
    const char* ime;
    std::vector<test::Vrednosti> vrstice;
    const char* skupaj;  // N10
    const char* oznaka;  // M10
  } primeri[] = {
      {"one data row: no row inserted, the total in row 10", samoLot3(), "244", "SKUPAJ z DDV:"},
      {"no data row: the header lines only, no total", brezVnosa(), "", "SKUPAJ z DDV:"},
  };
  for (const auto& c : primeri) {
    Izpis t(true, c.vrstice);
    t.xls.SpeedButton18Click();
    const Zvezek z(t.cilj("PONUDBA"));
    EXPECT_EQ(V(z, "B1"), "Ponudnik: Medilab d.o.o. (SI12345678)") << c.ime;
    EXPECT_EQ(V(z, "N10"), c.skupaj) << c.ime;
    EXPECT_EQ(V(z, "M10"), c.oznaka) << c.ime;
    EXPECT_EQ(V(z, "B13"), "Kraj in datum:") << c.ime;
  }
}

// Both commands check the entry, then the filter, then the area, and stop at the first condition
// that fails. The last case breaks two at once and expects only the message about the open entry.
TEST(IzpisPonudbe, PreconditionsInOrder) {
  const struct {
    const char* ime;
    std::function<void(Izpis&)> priprava;
    const char* sporocilo;
  } primeri[] = {
      {"entry open", [](Izpis& t) { t.p.vstop.Edit_Zak.clear(); },
       "Za izpis PONUDBE mora biti vnos kelmora ZAKLJUČEN !"},
      {"another filter", [](Izpis& t) { t.p.delaj.RadioButton1Click(); },
       "Za izpis PONUDBE mora biti izbrana opcija (Prikaz sklopov) Samo sklopi z vnosom !"},
      {"one area",
       [](Izpis& t) {
         // Setting the index alone is not a choice by the user; the handler called after it
         // applies the area to the view.
         t.p.delaj.SB_ZAVIHEK.ItemIndex = 2;
         t.p.delaj.SB_ZAVIHEKChange();
       },
       "Za izpis PONUDBE morajo biti izbrane vsa področja (ne pozamezen) !"},
      {"entry open and another filter: the first",
       [](Izpis& t) {
         t.p.delaj.RadioButton1Click();
         t.p.vstop.Edit_Zak.clear();
       },
       "Za izpis PONUDBE mora biti vnos kelmora ZAKLJUČEN !"},
  };
  for (const auto& c : primeri) {
    for (bool rek : {false, true}) {
      Izpis t;
      c.priprava(t);
      // Clears what the preparation itself may have shown, so that the list compared below holds
      // only the refusal.
      t.p.zaslon.pocisti();
      rek ? t.xls.SpeedButton32Click() : t.xls.SpeedButton18Click();
      EXPECT_EQ(t.p.zaslon.sporocila, std::vector<std::string>{c.sporocilo}) << c.ime;
      // A refusal must come before any work on files, so not even a partly made workbook may
      // exist.
      EXPECT_FALSE(fs::exists(t.cilj(rek ? "PONUDBA_REK" : "PONUDBA"))) << c.ime;
      EXPECT_TRUE(t.p.zaslon.odprte.empty()) << c.ime;
    }
  }
}

// Failures that come after the preconditions have passed. The user gets one message and one beep,
// nothing is opened or passed on as PDF, and the grid is left as it was before the command.
TEST(IzpisPonudbe, FailuresOfTheFileSteps) {
  const struct {
    const char* ime;
    std::function<void(Izpis&)> priprava;
    const char* sporocilo;  // after the folder
  } primeri[] = {
      {"no template", [](Izpis& t) { fs::remove(t.p.razpis.pot() + "abcdef.xlsx"); },
       "Datoteka {}Ponudbeni_predračun_razčlenjen.xlsx ni dostopna !"},
      {"open in LibreOffice",
       [](Izpis& t) {
         // LibreOffice marks an open document with a file of this name beside it. The test creates
         // the mark by hand, so no running LibreOffice is needed.
         t.p.razpis.datoteka(".~lock.Ponudbeni_predračun_razčlenjen.xlsx#", ",a,b,c;");
       },
       "Dostop do {}Ponudbeni_predračun_razčlenjen.xlsx ni mogoČ !\n"
       "LibreOffice ima datoteko odprto ({}.~lock.Ponudbeni_predračun_razčlenjen.xlsx#)."},
  };
  for (const auto& c : primeri) {
    Izpis t;
    c.priprava(t);
    // Moves to a chosen cell first, so a selection that is not restored after the failure shows up
    // as a difference.
    t.p.pojdi(6, 7);
    const int col = t.g().Col(), row = t.g().Row();
    t.xls.SpeedButton18Click();
    std::string s = c.sporocilo;
    // The temporary folder is different on each run, so the expected text carries "{}" in its
    // place. The lock message has two of them, hence the loop.
    for (size_t at = s.find("{}"); at != std::string::npos; at = s.find("{}", at))
      s.replace(at, 2, t.p.razpis.pot());
    EXPECT_EQ(t.p.zaslon.sporocila, std::vector<std::string>{s}) << c.ime;
    EXPECT_EQ(t.p.zaslon.piski, 1) << c.ime;
    EXPECT_TRUE(t.p.zaslon.odprte.empty()) << c.ime;
    EXPECT_TRUE(t.pdf.datoteke.empty()) << c.ime;
    EXPECT_EQ(std::make_pair(t.g().Col(), t.g().Row()), std::make_pair(col, row)) << c.ime;
    // With events left off or the filling flag left on, the grid would not react normally after
    // the failed printout.
    EXPECT_TRUE(t.p.delaj.DogodkiVklop) << c.ime;
    EXPECT_FALSE(t.p.delaj.Polnjenje) << c.ime;
  }
}

TEST(IzpisPonudbe, LibreOfficeReadsTheOffer) {
  Izpis t;
  t.celica(23, 7, "1.234,50");
  t.xls.SpeedButton18Click();
  const std::string csv = test::LibreOfficeCsv(t.cilj("PONUDBA"));
  // Stops here when the conversion gave nothing, since the searches below would only repeat that
  // failure.
  ASSERT_FALSE(csv.empty()) << "LibreOffice did not convert the workbook";
  EXPECT_NE(csv.find("Ponudnik: Medilab d.o.o. (SI12345678)"), std::string::npos) << csv;
  // LibreOffice shows the numbers under the columns' formats in its own locale (en-US here).
  EXPECT_NE(csv.find(",01,Maska kirurška,KOS,100,Maska M,Medi,M-1,1,22.0,2.0000,2.4400,200.00,"
                     "\"1,234.50\",ID-1"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("3,0,SKLOP 3: ROKAVICE"), std::string::npos) << csv;
  // The total is 1,234.50 plus 244.00 for each of lots 3 and 4. The quotes belong to the CSV,
  // because the number contains a comma.
  EXPECT_NE(csv.find("SKUPAJ z DDV:,\"1,722.50\""), std::string::npos) << csv;
}

}  // namespace
}  // namespace kelmor
