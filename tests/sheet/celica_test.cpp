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
  } primeri[] = {
      {"only a trade name", {{6, "Igla Pro"}}, -1, obvezno, "", ""},
      {"VAT 5 replaces the earlier messages",
       {{6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {12, "10"}, {13, "5"}},
       -1,
       "Napačni procent DDV",
       "",
       "Igla Pro"},
      {"price abc, moving right: twice, for the copied column 16",
       {{12, "abc"}},
       13,
       "Napačna številka\n*abc*\nNapačna številka\n*abc*",
       "abc",
       ""},
      {"units empty with the rest filled",
       {{6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {12, "10"}, {13, "22"}},
       -1,
       "Obvezno navesti ponujeno št. EM v ponujenem primarnem pakiranju",
       "",
       "Igla Pro"},
  };
  for (const auto& c : primeri) {
    Pola p;
    Vnesi(p, c.vnosi);
    const int col = p.grid().Col();
    const bool premik = c.doCol < 0 ? p.pojdi(6, 4) : p.pojdi(c.doCol, 3);
    EXPECT_FALSE(premik) << c.ime;
    EXPECT_EQ(p.grid().Row(), 3) << c.ime;
    EXPECT_EQ(p.grid().Col(), col) << c.ime;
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

TEST(Vnos, DiscountOf100IsRefusedAtTheRowCheck) {
  auto vrstice = test::ObicajneVrstice();
  vrstice[6].push_back({"Stopnja_POP", "100"});
  Pola p(vrstice);
  ASSERT_TRUE(p.pojdi(6, 7));
  p.vpisi("Maska L");
  EXPECT_FALSE(p.pojdi(6, 8));
  EXPECT_EQ(p.sporocila(), std::vector<std::string>{"Napačni procent POPUSTA"});
  EXPECT_EQ(p.grid().Row(), 7);
  EXPECT_EQ(cp1250::trim(p.vBazi(7, "Opis")), "Maska M");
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
  ASSERT_EQ(p.sporocila().size(), 1u);
  EXPECT_NE(p.sporocila()[0].find("je predolga za polje"), std::string::npos) << p.sporocila()[0];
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
                "Vrednost 123.456.789.012 je predolga za polje EM_v_EM_dob (največ 12 znakov)."});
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

}  // namespace
}  // namespace kelmor
