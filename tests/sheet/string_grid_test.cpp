/*
 * Drives a text grid through its public calls: resizing, moving the current cell, editing and the
 * change counters. Each test builds its own grid with Mreza, whose fixed row and column make (1,
 * 1) the first cell that can become current. SetCell writes to any cell inside the grid, while the
 * editor's calls reach only the current cell and only while Editing is on.
 */
#include "sheet/string_grid.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

// A grid of `cols` × `rows` with one fixed row and one fixed column.
void Mreza(StringGrid& g, int cols = 5, int rows = 4) {
  g.SetColCount(cols);
  g.SetRowCount(rows);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
}

TEST(StringGrid, ResizingKeepsCellsAndClampsTheCurrentCell) {
  StringGrid g;
  Mreza(g);
  g.SetCell(2, 3, "x");
  g.SetCell(4, 1, "y");
  ASSERT_TRUE(g.MoveTo(4, 3));
  // Three columns drop cell (4, 1) and pull the current column from 4 back to 2, the last one
  // left. Cell (2, 3) survives this cut but not the next, to two rows, which also pulls the
  // current row from 3 to 1.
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
  StringGrid g;
  Mreza(g);
  std::vector<std::pair<int, int>> vprasano;
  bool dovoli = true;
  g.OnSelectCell = [&](int c, int r) {
    vprasano.emplace_back(c, r);
    return dovoli;
  };
  EXPECT_TRUE(g.MoveTo(2, 2));
  dovoli = false;
  EXPECT_FALSE(g.MoveTo(3, 2));
  EXPECT_EQ(g.Col(), 2);
  EXPECT_TRUE(g.MoveTo(2, 2)) << "the current cell is accepted without asking";
  EXPECT_FALSE(g.MoveTo(0, 2)) << "fixed column";
  EXPECT_FALSE(g.MoveTo(2, 0)) << "fixed row";
  EXPECT_FALSE(g.MoveTo(2, 9)) << "outside";
  // Six moves, two questions: fixed and outside cells are refused before the hook is reached.
  EXPECT_EQ(vprasano, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
}

TEST(StringGrid, ANestedMoveTakesPlaceBeforeTheOuterAnswer) {
  StringGrid g;
  Mreza(g, 6, 3);
  // Column 3 refuses and sends the move on to column 4, as a hidden column does.
  g.OnSelectCell = [&](int c, int) {
    if (c == 3) {
      g.MoveToCol(4);
      return false;
    }
    return true;
  };
  // The answer is false although the current cell has changed. The hook's inner move to column 4
  // is complete before the refusal returns, and the outer call must not put the old column back.
  EXPECT_FALSE(g.MoveTo(3, 1));
  EXPECT_EQ(g.Col(), 4);
}

TEST(StringGrid, EditingWritesOnlyTheCurrentCellWhileSwitchedOn) {
  StringGrid g;
  Mreza(g);
  g.MoveTo(2, 1);
  EXPECT_FALSE(g.SetEditText(2, 1, "a"));
  g.Editing = true;
  EXPECT_FALSE(g.SetEditText(3, 1, "b"));
  EXPECT_TRUE(g.SetEditText(2, 1, "c"));
  EXPECT_EQ(g.Cell(2, 1), "c");
  EXPECT_EQ(g.Cell(3, 1), "");
}

// A character the files cannot hold must not reach the cell as "?", the sheet's empty value.
TEST(StringGrid, TheEditorsUtf8TextIsCheckedBeforeItIsWritten) {
  StringGrid g;
  Mreza(g);
  std::vector<std::string> zavrnjeno;
  g.OnEditRefused = [&](const std::string& m) { zavrnjeno.push_back(m); };
  g.MoveTo(2, 1);
  g.Editing = true;
  EXPECT_TRUE(g.SetEditTextUtf8(2, 1, "Čaša"));
  // The literal is split because a hex escape takes in every hex digit after it: "\xC8a" would be
  // read as one escape. C8 and 9A are Č and š in Windows-1250.
  EXPECT_EQ(g.Cell(2, 1),
            "\xC8"
            "a\x9A"
            "a");
  // The snowman has no place in Windows-1250. The whole text is refused, not just that character,
  // and the message names its code point.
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
  StringGrid g;
  Mreza(g);
  // `auto` makes a copy, so the earlier counts stay put while the grid goes on changing.
  auto pred = g.Changes();
  g.SetCell(1, 1, "a");
  EXPECT_GT(g.Changes().cells, pred.cells);
  EXPECT_EQ(g.Changes().structure, pred.structure);
  pred = g.Changes();
  g.SetCell(1, 1, "a");
  EXPECT_EQ(g.Changes().cells, pred.cells) << "an unchanged text is no change";
  g.SetRowHeight(2, 40);
  EXPECT_GT(g.Changes().heights, pred.heights);
  g.MoveTo(3, 2);
  EXPECT_GT(g.Changes().current, pred.current);
  g.SetRowCount(10);
  EXPECT_GT(g.Changes().structure, pred.structure);
}

}  // namespace
}  // namespace kelmor
