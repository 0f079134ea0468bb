// The drawing rules of the sheet.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

// Each piece as "text@line".
std::vector<std::string> Kosi(const RisanjeCelice& d) {
  // Keeps the order of the pieces, so a test also fails when they come out in another sequence.
  std::vector<std::string> out;
  for (const auto& k : d.Kosi)
    out.push_back(cp1250::toUtf8(k.Besedilo) + "@" + std::to_string(k.Vrstica));
  return out;
}

// Several rules can fit one cell and the earlier one wins: (1, 2) lies on a lot header row, yet
// its column makes it Fiksna, while (6, 2) falls through to POM_NiSklop. Position comes before
// both, as the current cell and row show.
TEST(Risanje, ColoursFollowTheFirstRuleThatApplies) {
  Pola p;
  // Makes row 7 the current one, which the first two cases rely on; the rest use other rows.
  ASSERT_TRUE(p.pojdi(12, 7));
  struct Primer {
    const char* ime;
    int col, row;
    BarvaCelice barva;
  } primeri[] = {
      {"current cell", 12, 7, BarvaCelice::POM_Select},
      {"current row", 3, 7, BarvaCelice::POM_Focus},
      {"lot column", 0, 3, BarvaCelice::Fiksna},
      {"sub-lot column of a heading", 1, 2, BarvaCelice::Fiksna},
      {"heading row", 6, 2, BarvaCelice::POM_NiSklop},
      {"fixed column of an item", 3, 3, BarvaCelice::POM_Fix},
      {"entered column", 13, 3, BarvaCelice::POM_Vnos},
      {"computed column", 15, 3, BarvaCelice::POM_Avt},
      {"header row", 6, 0, BarvaCelice::Fiksna},
  };
  for (const auto& c : primeri)
    EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(c.col, c.row).Barva, c.barva) << c.ime;
}

// An area text is split at "&" into two lines. The trade name is wrapped at 40 characters: the
// first 80 offer no blank, so they are cut at 40 and 80 and "c" goes to the third line.
TEST(Risanje, TextPiecesAndLines) {
  Pola p;
  p.grid().SetCell(2, 4, "01 & B2");
  // Written straight into the grid, so no row check sees the overlong name.
  p.grid().SetCell(6, 5, std::string(40, 'a') + std::string(40, 'b') + " c");
  using S = std::vector<std::string>;
  struct Primer {
    const char* ime;
    int col, row;
    S kosi;
  } primeri[] = {
      {"header in lines", 4, 0, {"Količina EM@0", "za pogodbeno@1", "obdobje-2leti@2"}},
      {"sub-lot 01 shows 1", 1, 3, {"1@0"}},
      {"sub-lot 00 shows 0", 1, 9, {"0@0"}},
      {"lot of an item shows nothing", 0, 3, {"@0"}},
      {"lot of a header", 0, 2, {"1@0"}},
      {"area in two parts", 2, 4, {"01@0", "B2@1"}},
      {"wrapped trade name",
       6,
       5,
       {std::string(40, 'a') + "@0", std::string(40, 'b') + "@1", "c@2"}},
  };
  for (const auto& c : primeri)
    EXPECT_EQ(Kosi(p.delaj.SG_TEMPLATE_POMDrawCell(c.col, c.row)), c.kosi) << c.ime;
}

// Only leading zeros are dropped: "07" shows 7 and "12" keeps both digits.
TEST(Risanje, SubLotTwelveShowsTwelve) {
  Pola p(
      {{{"Sklop", "1"}}, {{"Sklop", "1"}, {"Sklop_N", "12"}}, {{"Sklop", "1"}, {"Sklop_N", "07"}}});
  EXPECT_EQ(Kosi(p.delaj.SG_TEMPLATE_POMDrawCell(1, 2)), std::vector<std::string>{"12@0"});
  EXPECT_EQ(Kosi(p.delaj.SG_TEMPLATE_POMDrawCell(1, 3)), std::vector<std::string>{"7@0"});
}

TEST(Risanje, RowsGrowForWrappedTextAndTheNextFillShrinksThem) {
  Pola p;
  p.grid().SetCell(6, 5, std::string(100, 'x'));
  // 100 characters at 40 a line take three lines of 20 each, hence 60.
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(6, 5).VisinaVrstice, 60);
  EXPECT_EQ(p.grid().RowHeight(5), 60);
  // The catalogue cell is empty and needs one line, but it must not shrink the height its
  // neighbour set; otherwise the result would depend on the drawing order.
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(7, 5).VisinaVrstice, 60) << "rows only grow here";
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(6, 0).VisinaVrstice, 60) << "header: three lines";
  // Triggers a new fill, which puts the row back to the height of one line.
  p.delaj.RadioButton1Click();
  EXPECT_EQ(p.grid().RowHeight(5), 20);
}

}  // namespace
}  // namespace kelmor
