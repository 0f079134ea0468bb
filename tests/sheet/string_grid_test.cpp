#include "sheet/string_grid.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

StringGrid Mreza(int cols = 5, int rows = 4) {
  StringGrid g;
  g.SetColCount(cols);
  g.SetRowCount(rows);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  return g;
}

TEST(StringGrid, ResizingKeepsCellsAndClampsTheCurrentCell) {
  StringGrid g = Mreza();
  g.SetCell(2, 3, "x");
  g.SetCell(4, 1, "y");
  ASSERT_TRUE(g.Izberi(4, 3));
  g.SetColCount(3);
  EXPECT_EQ(g.Cell(2, 3), "x");
  EXPECT_EQ(g.Cell(4, 1), "");
  g.SetRowCount(2);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 1);
  g.SetRowCount(4);
  EXPECT_EQ(g.Cell(2, 3), "") << "rows cut away come back empty";
  EXPECT_EQ(g.RowHeight(3), g.DefaultRowHeight());
  g.SetCell(9, 9, "outside");
  EXPECT_EQ(g.Cell(9, 9), "");
}

TEST(StringGrid, EveryMoveAsksTheHookAndARefusalStays) {
  StringGrid g = Mreza();
  std::vector<std::pair<int, int>> vprasano;
  bool dovoli = true;
  g.OnSelectCell = [&](int c, int r) {
    vprasano.emplace_back(c, r);
    return dovoli;
  };
  EXPECT_TRUE(g.Izberi(2, 2));
  dovoli = false;
  EXPECT_FALSE(g.Izberi(3, 2));
  EXPECT_EQ(g.Col(), 2);
  EXPECT_TRUE(g.Izberi(2, 2)) << "the current cell is accepted without asking";
  EXPECT_FALSE(g.Izberi(0, 2)) << "fixed column";
  EXPECT_FALSE(g.Izberi(2, 0)) << "fixed row";
  EXPECT_FALSE(g.Izberi(2, 9)) << "outside";
  EXPECT_EQ(vprasano, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
}

TEST(StringGrid, ANestedMoveTakesPlaceBeforeTheOuterAnswer) {
  StringGrid g = Mreza(6, 3);
  // Column 3 refuses and sends the move on to column 4, as a hidden column does.
  g.OnSelectCell = [&](int c, int) {
    if (c == 3) {
      g.IzberiStolpec(4);
      return false;
    }
    return true;
  };
  EXPECT_FALSE(g.Izberi(3, 1));
  EXPECT_EQ(g.Col(), 4);
}

TEST(StringGrid, EditingWritesOnlyTheCurrentCellWhileSwitchedOn) {
  StringGrid g = Mreza();
  g.Izberi(2, 1);
  EXPECT_FALSE(g.Uredi(2, 1, "a"));
  g.Urejanje = true;
  EXPECT_FALSE(g.Uredi(3, 1, "b"));
  EXPECT_TRUE(g.Uredi(2, 1, "c"));
  EXPECT_EQ(g.Cell(2, 1), "c");
  EXPECT_EQ(g.Cell(3, 1), "");
}

// A character the files cannot hold must not reach the cell as "?", the sheet's empty value.
TEST(StringGrid, TheEditorsUtf8TextIsCheckedBeforeItIsWritten) {
  StringGrid g = Mreza();
  std::vector<std::string> zavrnjeno;
  g.OnEditRefused = [&](const std::string& m) { zavrnjeno.push_back(m); };
  g.Izberi(2, 1);
  g.Urejanje = true;
  EXPECT_TRUE(g.SetEditTextUtf8(2, 1, "Čaša"));
  EXPECT_EQ(g.Cell(2, 1),
            "\xC8"
            "a\x9A"
            "a");
  EXPECT_FALSE(g.SetEditTextUtf8(2, 1, "Igla ☃"));
  EXPECT_EQ(g.Cell(2, 1),
            "\xC8"
            "a\x9A"
            "a");
  ASSERT_EQ(zavrnjeno.size(), 1u);
  EXPECT_NE(zavrnjeno[0].find("U+2603"), std::string::npos);
  EXPECT_FALSE(g.SetEditTextUtf8(3, 1, "x")) << "only the current cell";
  EXPECT_EQ(zavrnjeno.size(), 1u);
}

TEST(StringGrid, CountersTellWhatChanged) {
  StringGrid g = Mreza();
  auto pred = g.Spremembe();
  g.SetCell(1, 1, "a");
  EXPECT_GT(g.Spremembe().celice, pred.celice);
  EXPECT_EQ(g.Spremembe().struktura, pred.struktura);
  pred = g.Spremembe();
  g.SetCell(1, 1, "a");
  EXPECT_EQ(g.Spremembe().celice, pred.celice) << "an unchanged text is no change";
  g.SetRowHeight(2, 40);
  EXPECT_GT(g.Spremembe().visine, pred.visine);
  g.Izberi(3, 2);
  EXPECT_GT(g.Spremembe().trenutna, pred.trenutna);
  g.SetRowCount(10);
  EXPECT_GT(g.Spremembe().struktura, pred.struktura);
}

}  // namespace
}  // namespace kelmor
