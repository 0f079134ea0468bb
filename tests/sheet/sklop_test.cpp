// Lot state and lot totals.
#include "sheet/sklop.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::kVeljavna;
using test::Pola;
using test::Vnesi;

// The row is saved only when the cursor leaves it for row 4, and that save writes the total to all
// of lot 1, rows 2 to 5. The total is 100 × 12,20 = 1.220,00.
TEST(SklopTotal, LotTotalAndMarkOnTheHeaderAndEveryItem) {
  Pola p;
  Vnesi(p, kVeljavna);
  ASSERT_TRUE(p.pojdi(6, 4));
  for (int r = 2; r <= 5; ++r) {
    EXPECT_EQ(p.prikazano(24, r), "1.220,00") << r;
    EXPECT_EQ(p.prikazano(25, r), "DA") << r;
    EXPECT_EQ(cp1250::trim(p.vBazi(r, "Sklop_total")), "1.220,00") << r;
    EXPECT_EQ(p.vBazi(r, "SSS"), "DA") << r;
  }
  EXPECT_EQ(p.vBazi(1, "SSS"), "  ") << "the heading before the lot is not part of it";
  EXPECT_EQ(p.vBazi(6, "SSS"), "  ") << "nor is the next lot";
  // One of the three items has a value, so the lot is partly offered.
  EXPECT_EQ(p.delaj.SklopTotal(3, "TEST"), "DEL");

  // Clearing the only price empties the total on screen and in the base.
  ASSERT_TRUE(p.pojdi(6, 3));
  // All entered columns are emptied together, because a row with only some of them filled fails
  // its check and could not be left.
  Vnesi(p, {{6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""}, {12, ""}, {13, ""}});
  ASSERT_TRUE(p.pojdi(6, 4)) << (p.sporocila().empty() ? "" : p.sporocila().back());
  for (int r = 2; r <= 5; ++r) {
    EXPECT_EQ(p.celica(24, r), "") << r;
    // An empty total is stored as the full 20 blanks, so no digits of the old one remain.
    EXPECT_EQ(p.vBazi(r, "Sklop_total"), std::string(20, ' ')) << r;
    EXPECT_EQ(p.vBazi(r, "SSS"), "  ") << r;
  }
}

// Row 9 has Sklop_N "00" and is header and item in one, so its own value is the lot total and the
// state goes straight to VSI. Row 10 already belongs to lot 4 and keeps its blanks.
TEST(SklopTotal, ALotOnItsOwnLineSumsItself) {
  Pola p;
  Vnesi(p, kVeljavna, 9);
  ASSERT_TRUE(p.pojdi(6, 10));
  EXPECT_EQ(p.prikazano(23, 9), "6.100,00") << "500 × 12,20";
  EXPECT_EQ(cp1250::trim(p.vBazi(9, "Sklop_total")), "6.100,00");
  EXPECT_EQ(p.vBazi(10, "Sklop_total"), std::string(20, ' '));
  EXPECT_EQ(p.delaj.SklopTotal(9, "TEST"), "VSI");
  EXPECT_EQ(p.delaj.SklopTotal(7, "TEST"), "DEL");
  EXPECT_EQ(p.delaj.SklopTotal(11, "TEST"), "VSI");
  EXPECT_EQ(p.delaj.SklopTotal(4, "TEST"), "NI");
  EXPECT_EQ(p.delaj.SklopTotal(2, "TEST"), "") << "a header has no Sklop_N";
}

// The fill's first filter pass and SklopTotal decide a lot's rows and state by one rule; a row
// the two judge differently would be shown by one filter and counted otherwise by the totals.
TEST(SklopTotal, TheFillsLotStatesAgreeWithItOnEveryRow) {
  // Items that stand before any header of their lot, one with a value and one without.
  const test::Vrednosti pred = {{"Sklop", "7"}, {"Sklop_N", "01"}, {"Vred_z_DDV", "5,00"}};
  const test::Vrednosti predBrez = {{"Sklop", "7"}, {"Sklop_N", "02"}};
  // A lot on its own line, which the second case follows with an ordinary item of the same lot.
  const test::Vrednosti sam = {{"Sklop", "8"}, {"Sklop_N", "00"}, {"Vred_z_DDV", "1,00"}};
  const test::Vrednosti postavka = {{"Sklop", "8"}, {"Sklop_N", "01"}};
  // Has the "00" of a lot line and a value, but no lot number to belong to.
  const test::Vrednosti brezSklopa = {{"Sklop_N", "00"}, {"Vred_z_DDV", "2,00"}};
  const test::Vrednosti opis = {{"ArtOpis", "Opis"}};
  const test::Vrednosti glava = {{"Sklop", "9"}};
  struct Primer {
    const char* ime;
    std::vector<test::Vrednosti> vrstice;
  } primeri[] = {
      {"the fixture tender", test::ObicajneVrstice()},
      {"items before the first header, a lot line followed by items, \"00\" without a lot",
       {pred, predBrez, sam, postavka, brezSklopa, opis, postavka, glava, postavka, brezSklopa}},
  };
  for (const auto& c : primeri) {
    Pola p(c.vrstice);
    const StringGrid& g = p.grid();
    // Built from the grid's trimmed lot, Sklop_N and Vred_z_DDV cells (columns 0, 1 and 23), so
    // both sides judge the same data. An item counts as priced when column 23 is not empty.
    std::vector<ZapisSklopa> zapisi;
    for (int k = 1; k < g.RowCount(); ++k)
      zapisi.push_back({cp1250::trim(g.Cell(0, k)), cp1250::trim(g.Cell(1, k)), false,
                        !cp1250::trim(g.Cell(23, k)).empty()});
    // Works out the states of all rows in one pass, while SklopTotal below is asked row by row;
    // the lists must match in length and order.
    const std::vector<std::string> stanja = StanjaSklopov(zapisi);
    std::vector<std::string> vrstica;
    for (int k = 1; k < g.RowCount(); ++k) vrstica.push_back(p.delaj.SklopTotal(k, "TEST"));
    EXPECT_EQ(stanja, vrstica) << c.ime;
    // Agreement alone is not enough: SklopTotal must also get through these odd rows without
    // reporting an error.
    EXPECT_TRUE(p.sporocila().empty()) << c.ime;
  }
}

}  // namespace
}  // namespace kelmor
