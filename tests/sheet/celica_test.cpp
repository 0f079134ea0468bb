// The bidder types into the grid and moves on; the checks' messages and the stored bytes.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

// Right-aligned as a numeric field of the demo's width stores it.
std::string Desno(const std::string& v, size_t w) { return std::string(w - v.size(), ' ') + v; }
std::string Levo(const std::string& v, size_t w) { return v + std::string(w - v.size(), ' '); }

using test::kVeljavna;
using test::Vnesi;

TEST(Vnos, AValidRowIsComputedAndStoredExactly) {
  Pola p;
  Vnesi(p, kVeljavna);
  ASSERT_TRUE(p.pojdi(6, 4));
  EXPECT_TRUE(p.sporocila().empty());
  struct Primer {
    int col;
    const char* polje;
    const char* prikaz;
    int sirina;
  } primeri[] = {
      {10, "EM_v_EM_dob", "5", 11},
      {12, "Cena_EM_ne_DDV", "10,0000", 14},
      {13, "Stopnja_DDV", "22,0", 7},
      {15, "Cena_EM_z_DDV", "12,2000", 16},
      {16, "Cena_EM_ne_DDV_pop", "10,0000", 18},
      {17, "Cena_EM_z_DDV_pop", "12,2000", 18},
      {18, "Cena_PAK_ne_DDV", "50,0000", 18},
      {19, "Cena_PAK_z_DDV", "61,0000", 18},
      {20, "Cena_PAK_ne_DDV_pop", "50,0000", 18},
      {21, "Cena_PAK_z_DDV_pop", "61,0000", 18},
      {22, "Vred_ne_DDV", "1.000,00", 18},
      {23, "Vred_z_DDV", "1.220,00", 18},
      {24, "Sklop_total", "1.220,00", 18},
  };
  const auto& polja = test::DemoPolja();
  for (const auto& c : primeri) {
    EXPECT_EQ(p.celica(c.col, 3), Desno(c.prikaz, static_cast<size_t>(c.sirina))) << c.polje;
    size_t dol = 0;
    for (const auto& f : polja)
      if (f.Ime == c.polje) dol = static_cast<size_t>(f.Dol);
    EXPECT_EQ(p.vBazi(3, c.polje), Desno(c.prikaz, dol)) << c.polje;
  }
  EXPECT_EQ(p.vBazi(3, "Opis"), Levo("Igla Pro", 80));
  EXPECT_EQ(p.vBazi(3, "Razred"), Levo("ID-8", 60));
  EXPECT_EQ(p.vBazi(3, "Stopnja_POP"), std::string(10, ' '));
  EXPECT_EQ(p.vBazi(3, "SSS"), "DA");
  EXPECT_EQ(p.grid().Row(), 4);
}

// Messages of leaving a cell (move right) or a row (move down), with the row left where it was.
TEST(Vnos, FailedChecksShowTheirMessagesAndRefuseTheMove) {
  const std::string obvezno =
      "Obvezna kataloška številka\nObvezen IDENT poleg kataloške\nObvezen proizvajalec\n"
      "Obvezno navesti ponujeno št. EM v ponujenem primarnem pakiranju\n"
      "Obvezno navesti ceno na EM brez DDV\nObvezno navesti stopnjo DDV";
  struct Primer {
    const char* ime;
    std::vector<std::pair<int, std::string>> vnosi;
    int doCol;  // the move: to this column of the same row, or -1 for the next row
    std::string sporocilo;
    std::string celica12;  // the price cell afterwards ("" = not checked)
    std::string opis;      // Opis in the base: written when its cell was left
    int naCelico;          // the cursor afterwards: the first cell its message names
  } primeri[] = {
      {"only a trade name", {{6, "Igla Pro"}}, -1, obvezno, "", "", 7},
      {"VAT 5 replaces the earlier messages",
       {{6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {12, "10"}, {13, "5"}},
       -1,
       "Napačni procent DDV",
       "",
       "Igla Pro",
       13},
      {"price abc, moving right: twice, for the copied column 16",
       {{12, "abc"}},
       13,
       "Napačna številka\n*abc*\nNapačna številka\n*abc*",
       "abc",
       "",
       12},
      {"units empty with the rest filled",
       {{6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {12, "10"}, {13, "22"}},
       -1,
       "Obvezno navesti ponujeno št. EM v ponujenem primarnem pakiranju",
       "",
       "Igla Pro",
       10},
      {"a negative price",
       {{12, "-10"}},
       13,
       "Cena na EM brez DDV ne sme biti negativna",
       "-10,0000",
       "",
       12},
      {"negative units at the row leave",
       {{6, "Igla Pro"},
        {7, "IP-08"},
        {8, "ID-8"},
        {9, "Medi"},
        {12, "10"},
        {13, "22"},
        {10, "-5"}},
       -1,
       "Št. EM v ponujenem primarnem pakiranju ne sme biti negativno",
       "",
       "Igla Pro",
       10},
  };
  for (const auto& c : primeri) {
    Pola p;
    Vnesi(p, c.vnosi);
    const bool premik = c.doCol < 0 ? p.pojdi(6, 4) : p.pojdi(c.doCol, 3);
    EXPECT_FALSE(premik) << c.ime;
    EXPECT_EQ(p.grid().Row(), 3) << c.ime;
    EXPECT_EQ(p.grid().Col(), c.naCelico) << c.ime;
    EXPECT_EQ(p.sporocila(), std::vector<std::string>{c.sporocilo}) << c.ime;
    if (!c.celica12.empty()) {
      EXPECT_EQ(p.prikazano(12, 3), c.celica12) << c.ime;
    }
    EXPECT_EQ(cp1250::trim(p.vBazi(3, "Opis")), c.opis) << c.ime;
  }
}

TEST(Vnos, AcceptedValuesAndTheirRendering) {
  struct Primer {
    const char* ime;
    int col;
    const char* vnos;
    const char* prikaz;
  } primeri[] = {
      {"a point is a thousands separator", 12, "12.5", "125,0000"},
      {"decimal comma", 12, "12,5", "12,5000"},
      {"grouped input", 12, "1.234,5", "1.234,5000"},
      {"VAT 0", 13, "0", "0,0"},
      {"VAT 9,5", 13, "9,5", "9,5"},
      {"VAT 22,00", 13, "22,00", "22,0"},
      {"units", 10, "1200", "1.200"},
  };
  for (const auto& c : primeri) {
    Pola p;
    p.vnesi(c.col, 3, c.vnos);
    const int naprej = c.col == 10 ? 12 : (c.col == 13 ? 15 : c.col + 1);  // hidden 11 and 14
    ASSERT_TRUE(p.pojdi(naprej, 3)) << c.ime;
    EXPECT_TRUE(p.sporocila().empty()) << c.ime;
    EXPECT_EQ(p.prikazano(c.col, 3), c.prikaz) << c.ime;
    EXPECT_EQ(cp1250::trim(p.vBazi(3, c.col == 12   ? "Cena_EM_ne_DDV"
                                      : c.col == 13 ? "Stopnja_DDV"
                                                    : "EM_v_EM_dob")),
              c.prikaz)
        << c.ime << ": the cell's field is written on leaving the cell";
  }
}

TEST(Vnos, LeavingEmptyCellsOrAnUntouchedRowIsNoError) {
  Pola p;
  ASSERT_TRUE(p.pojdi(7, 3));
  ASSERT_TRUE(p.pojdi(9, 3)) << "an empty catalogue number within the row";
  ASSERT_TRUE(p.pojdi(9, 5)) << "an untouched item row";
  ASSERT_TRUE(p.pojdi(9, 1));
  p.grid().SetCell(6, 1, "x");
  ASSERT_TRUE(p.pojdi(9, 2)) << "a row without Sklop_N is never checked";
  EXPECT_TRUE(p.sporocila().empty());
}

// The tender's discount lies in a hidden column: a wrong one must not trap the bidder in the row.
TEST(Vnos, ATenderDiscountOf100LeavesTheRowReadOnlyAndLetsTheBidderGoOn) {
  auto vrstice = test::ObicajneVrstice();
  vrstice[6].push_back({"Stopnja_POP", "100"});
  Pola p(vrstice);
  ASSERT_TRUE(p.pojdi(6, 7));
  EXPECT_FALSE(p.grid().Editing);
  const std::string sporocilo =
      "Sklop 12, pod-sklop 01: popust iz razpisa (100,000) je napačen, zato te vrstice ni mogoče "
      "vnesti ali shraniti. Obvestite naročnika.";
  EXPECT_EQ(p.sporocila(), std::vector<std::string>{sporocilo});
  ASSERT_TRUE(p.pojdi(7, 7)) << "moving within the row";
  // Whatever reached the row's cells (the editor cannot) is not stored and not kept.
  p.grid().SetCell(6, 7, W("Maska L"));
  ASSERT_TRUE(p.pojdi(6, 8));
  EXPECT_EQ(p.sporocila().back(), sporocilo + "\nVnos v vrstici ni bil shranjen.");
  EXPECT_EQ(p.celica(6, 7), "Maska M");
  ASSERT_TRUE(p.pojdi(6, 7));
  EXPECT_TRUE(p.delaj.FormClose()) << "Zapri";
  EXPECT_EQ(cp1250::trim(p.vBazi(7, "Opis")), "Maska M");
}

// A refused discount or VAT rate leaves nothing derived from it in the base.
TEST(Vnos, NothingDerivedFromARefusedValueIsStored) {
  struct Primer {
    const char* ime;
    const char* popust;  // a discount the bidder can reach (shown column 14)
    std::vector<std::pair<int, std::string>> vnosi;
    int doCol;
    std::string sporocilo;
  } primeri[] = {
      {"VAT 20 at the cell", "", {{12, "10"}, {13, "20"}}, 15, "Napačni procent DDV"},
      {"VAT 20 at the row leave",
       "",
       {{6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {10, "5"}, {12, "10"}, {13, "20"}},
       -1,
       "Napačni procent DDV"},
      {"a discount of 150 with the price", "150", {{12, "10"}}, 13, "Napačni procent POPUSTA"},
  };
  for (const auto& c : primeri) {
    Pola p;
    if (*c.popust) {
      p.grid().SetColWidth(14, 50);
      p.grid().SetCell(14, 3, c.popust);
    }
    // The last entry is the refused one; what came before it was accepted and stored.
    Vnesi(p, {c.vnosi.begin(), c.vnosi.end() - 1});
    if (c.vnosi.size() > 1) ASSERT_TRUE(p.pojdi(c.vnosi.back().first, 3)) << c.ime;
    const std::string prej = p.datoteka();
    p.vnesi(c.vnosi.back().first, 3, c.vnosi.back().second);
    EXPECT_FALSE(c.doCol < 0 ? p.pojdi(6, 4) : p.pojdi(c.doCol, 3)) << c.ime;
    EXPECT_EQ(p.sporocila(), std::vector<std::string>{c.sporocilo}) << c.ime;
    EXPECT_EQ(p.datoteka(), prej) << c.ime;
  }
}

TEST(Vnos, ADiscountLowersThePrices) {
  auto vrstice = test::ObicajneVrstice();
  vrstice[2].push_back({"Stopnja_POP", "10"});
  Pola p(vrstice);
  Vnesi(p, kVeljavna);
  ASSERT_TRUE(p.pojdi(6, 4));
  EXPECT_EQ(p.prikazano(16, 3), "9,0000");
  EXPECT_EQ(p.prikazano(17, 3), "10,9800");
  EXPECT_EQ(p.prikazano(22, 3), "900,00");
  EXPECT_EQ(p.prikazano(23, 3), "1.098,00");
}

// A value wider than its field cannot be stored: the move is refused with the reason, instead of
// the row being left with the value silently lost.
TEST(Vnos, AValueTooWideForItsFieldKeepsTheBidderInTheRow) {
  Pola p;
  const std::string prej = p.vBazi(3, "Cena_EM_ne_DDV");
  p.vnesi(12, 3, "123456789012345");
  EXPECT_FALSE(p.pojdi(13, 3));
  // One message, in the sheet's words, for what was typed: not one per computed field.
  EXPECT_EQ(p.sporocila(), std::vector<std::string>{"Vrednost 123.456.789.012.345,0000 v stolpcu "
                                                    "\"Cena brez DDV na EM\" je predolga (največ "
                                                    "20 znakov)."});
  EXPECT_EQ(p.grid().Col(), 12);
  EXPECT_EQ(p.vBazi(3, "Cena_EM_ne_DDV"), prej);
}

TEST(Vnos, AValueTooWideForItsFieldAtTheRowLeaveKeepsTheRow) {
  Pola p;
  // The units are typed last, so that only the row leave writes them.
  Vnesi(p, {{6, "Igla Pro"},
            {7, "IP-08"},
            {8, "ID-8"},
            {9, "Medi"},
            {12, "0,0001"},
            {13, "22"},
            {10, "123456789012"}});
  EXPECT_FALSE(p.pojdi(6, 4));
  EXPECT_EQ(p.sporocila(),
            std::vector<std::string>{
                "Vrednost 123.456.789.012 v stolpcu \"št. EM v pakiranju\" je predolga (največ 12 "
                "znakov)."});
  EXPECT_EQ(p.grid().Row(), 3);
  EXPECT_EQ(p.vBazi(3, "EM_v_EM_dob"), std::string(12, ' '));
  EXPECT_EQ(p.vBazi(3, "SSS"), "  ") << "the lot total waits for the row to be left";
}

TEST(Vnos, ACopiedTextThatIsNoNumberIsNotStored) {
  Pola p;
  p.vnesi(12, 3, "abc");
  EXPECT_FALSE(p.pojdi(13, 3));
  EXPECT_EQ(p.prikazano(16, 3), "abc") << "shown, as the check copies it";
  EXPECT_EQ(p.vBazi(3, "Cena_EM_ne_DDV_pop"), std::string(20, ' '));
}

TEST(Vnos, ComputedPricesTooWideForTheirFieldsNameTheTypedColumn) {
  Pola p;
  p.vnesi(12, 3, "999999999999");
  EXPECT_FALSE(p.pojdi(13, 3));
  EXPECT_EQ(p.sporocila(),
            std::vector<std::string>{"Vrednost 999.999.999.999,0000 v stolpcu \"Cena brez DDV na "
                                     "EM\" je prevelika: iz nje izračunane cene in vrednosti ne "
                                     "gredo v polja ponudbe."});
  EXPECT_EQ(cp1250::trim(p.vBazi(3, "Cena_EM_z_DDV")), "");
}

// The grid shows what the base holds: a trade name is never longer than its field.
TEST(Vnos, TextLongerThanItsFieldIsCutWhereTheBidderSeesIt) {
  const std::string dolgo(100, 'x');
  Pola p;
  EXPECT_EQ(p.grid().MaxLength(6), 80) << "the editor's limit is the field's width";
  p.vnesi(6, 3, dolgo);
  EXPECT_EQ(p.celica(6, 3), std::string(80, 'x'));
  // A longer cell text (put there by the program) is shown as stored once written.
  p.grid().SetCell(7, 3, std::string(50, 'k'));
  ASSERT_TRUE(p.pojdi(7, 3));
  ASSERT_TRUE(p.pojdi(9, 3));
  EXPECT_EQ(cp1250::trim(p.vBazi(3, "Kataloska_stevilka")), p.prikazano(7, 3));
  EXPECT_EQ(p.prikazano(6, 3), cp1250::trim(p.vBazi(3, "Opis")));
}

}  // namespace
}  // namespace kelmor
