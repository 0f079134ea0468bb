// Moving in the grid: hidden columns, a closed entry, the mouse and the lot search.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

TEST(Izbira, HiddenColumnsAreSteppedOver) {
  struct Primer {
    const char* ime;
    bool ident;
    // The start column, the column asked for and the one where the cursor ends. Column 25 is the
    // last and hidden, so from 24 there is nowhere to go on to; columns 0 to 5 are fixed, so 6 is
    // the leftmost stop.
    int od, cilj, pristane;
  } primeri[] = {
      {"right from 15 over 16..21", true, 15, 16, 22},
      {"left from 22 over 21..16", true, 22, 21, 15},
      {"right from 24: hidden last column", true, 24, 25, 24},
      {"right from 10 over 11", true, 10, 11, 12},
      {"right from 13 over 14", true, 13, 14, 15},
      {"Ident off: right from 7 over 8", false, 7, 8, 9},
      {"Ident off: left from 9 over 8", false, 9, 8, 7},
      {"left from 6 into the fixed columns", true, 6, 5, 6},
  };
  for (const auto& c : primeri) {
    Pola p(test::ObicajneVrstice(), Pola::Z(c.ident));
    ASSERT_TRUE(p.pojdi(c.od, 11)) << c.ime;
    // False does not mean that the cursor stood still: the requested cell is refused, but the
    // cursor is put on the next visible column in the same direction, as from 15 towards 16 to 22.
    const bool sprejeto = p.pojdi(c.cilj, 11);
    EXPECT_FALSE(sprejeto) << c.ime << ": the hidden target itself is refused";
    EXPECT_EQ(p.grid().Col(), c.pristane) << c.ime;
    EXPECT_EQ(p.grid().Row(), 11) << c.ime;
    EXPECT_TRUE(p.sporocila().empty()) << c.ime;
  }
}

TEST(Zakljucen, MovesOnlyMoveAndNothingIsStored) {
  Pola p(test::ObicajneVrstice(), Pola::Z(true, "DD", "", true));
  const std::string prej = p.datoteka();
  EXPECT_FALSE(p.grid().Editing);
  // In an open entry this text would stop the move from column 12 to 13 with a message; here the
  // same move must succeed.
  p.grid().SetCell(12, 7, "abc");
  ASSERT_TRUE(p.pojdi(12, 7));
  ASSERT_TRUE(p.pojdi(13, 7));
  ASSERT_TRUE(p.pojdi(13, 3));
  EXPECT_FALSE(p.grid().Editing);
  EXPECT_EQ(cp1250::toUtf8(p.delaj.MemoDO), "Sterilno, posamično pakirano");
  EXPECT_FALSE(p.delaj.PMSGPopup()) << "the undo copy was taken for the new row";
  EXPECT_TRUE(p.delaj.FormClose());
  EXPECT_TRUE(p.sporocila().empty());
  EXPECT_EQ(p.datoteka(), prej);
}

TEST(IsciSklop, FindsTheFirstLotThatBeginsWithTheText) {
  struct Primer {
    const char* ime;
    const char* iskano;
    // Row 1 is where the cursor starts, so it stands for no move. Only text that is not a number
    // beeps; an unknown lot and an empty search stay silent, and spaces around the number do not
    // count.
    int vrstica;
    int piski;
  } primeri[] = {
      {"lot 1", "1", 2, 0},       {"lot 12", " 12 ", 6, 0}, {"lot 4", "4", 10, 0},
      {"no such lot", "9", 1, 0}, {"a letter", "1a", 1, 1}, {"empty", "  ", 1, 0},
  };
  for (const auto& c : primeri) {
    Pola p;
    p.delaj.EditSklop_POM = c.iskano;
    p.delaj.SpeedButton30Click();
    EXPECT_EQ(p.grid().Row(), c.vrstica) << c.ime;
    EXPECT_EQ(p.zaslon.piski, c.piski) << c.ime;
  }
  Pola p;
  p.delaj.PostaviSeNaSklop_POM("4");
  EXPECT_EQ(p.grid().TopRow(), 5) << "row 10 is shown as the sixth row";
}

// The search goes by leading digits in row order, so "1" stops at lot 12 in row 1 before it
// reaches the exact lot 1 in row 2. The filters, in contrast, compare whole lot numbers.
TEST(IsciSklop, ALotTwelveBeforeLotOneIsFoundFirst) {
  Pola p({{{"Sklop", "12"}, {"ArtOpis", "SKLOP 12"}}, {{"Sklop", "1"}, {"ArtOpis", "SKLOP 1"}}});
  p.delaj.PostaviSeNaSklop_POM("1");
  EXPECT_EQ(p.grid().Row(), 1);
  EXPECT_EQ(p.vstop.Baze[1].VrsticaMap[1], 1);
}

}  // namespace
}  // namespace kelmor
