// The sheet fill.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;
using V = std::vector<int>;

TEST(NapolniSG, FirstFillShowsEveryRowFormatted) {
  Pola p;
  // With no filter, grid row k shows base row k, which is why other tests use one number for both.
  EXPECT_EQ(p.baznePrikazanih(), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(p.delaj.EditVseh_POM, "11");
  EXPECT_EQ(p.celica(4, 4), "       1.200") << "quantity grouped and padded to its width";
  EXPECT_EQ(p.celica(12, 7), "        2,0000");
  EXPECT_EQ(p.celica(13, 7), "   22,0");
  EXPECT_EQ(p.celica(3, 3), "Igla 0,8") << "text cells are trimmed, never reformatted";
  // The cursor starts in the first data row, on the first column the bidder fills in.
  EXPECT_EQ(p.grid().Row(), 1);
  EXPECT_EQ(p.grid().Col(), 6);
  EXPECT_EQ(p.vstop.Baze[1].Vrstice[7].Sklop_N, "01  ") << "kept as stored";
}

TEST(NapolniSG, ARepeatedFirstFillLeavesTheGridAlone) {
  Pola p;
  // Item 0 stands for all areas, so item 2 is the second area tab.
  p.delaj.SB_ZAVIHEK.ItemIndex = 2;
  p.delaj.SB_ZAVIHEKChange();
  const V filtrirano = p.baznePrikazanih();
  // The constructor already made the first fill, so this call must not bring back the filtered-out
  // rows.
  p.delaj.NapolniSG("", "");
  EXPECT_EQ(p.baznePrikazanih(), filtrirano);
}

TEST(NapolniSG, AnEmptyBaseShowsOneEmptyRow) {
  Pola p(std::vector<test::Vrednosti>{});
  EXPECT_EQ(p.grid().RowCount(), 2);
  EXPECT_EQ(p.delaj.EditVseh_POM, "1");
  // The blank row maps to 0, as base rows count from 1.
  EXPECT_EQ(p.baznePrikazanih(), V{0});
}

}  // namespace
}  // namespace kelmor
