// Undo of edits and closing the sheet window.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

// The menu opens only while the current row differs from its state before the edits. "C" takes
// back the current cell and "R" the whole row.
TEST(Undo, RestoresTheCellOrTheWholeRow) {
  Pola p;
  ASSERT_TRUE(p.pojdi(12, 7));
  EXPECT_FALSE(p.delaj.PMSGPopup()) << "an unchanged row opens no menu";
  p.vpisi("3");
  EXPECT_TRUE(p.delaj.PMSGPopup());
  p.delaj.Preklici("C");
  EXPECT_EQ(p.celica(12, 7), "        2,0000");
  EXPECT_FALSE(p.delaj.PMSGPopup());

  p.vpisi("3");
  ASSERT_TRUE(p.pojdi(13, 7)) << "the price check recomputes the derived cells";
  // Computed on leaving the price cell: 3,00 + 22 % = 3,66.
  EXPECT_EQ(p.prikazano(15, 7), "3,6600");
  p.delaj.Preklici("R");
  EXPECT_EQ(p.prikazano(12, 7), "2,0000");
  EXPECT_EQ(p.prikazano(15, 7), "2,4400") << "computed cells come back too";
  EXPECT_FALSE(p.delaj.PMSGPopup());
  // SetCell writes straight into the grid; the comparison does not trim, so the trailing blank
  // counts.
  p.grid().SetCell(6, 7, W("Maska M "));
  EXPECT_TRUE(p.delaj.PMSGPopup()) << "a blank more is a change";
}

TEST(Undo, RightClickOnAnotherRowMovesThereAndTheMenuStaysClosed) {
  Pola p;
  ASSERT_TRUE(p.pojdi(6, 7));
  p.vpisi("Maska XL");
  // A press on row 8 moves the cursor there, which checks and saves row 7 on the way; the new row
  // is unchanged, so there is nothing to undo.
  p.delaj.SG_TEMPLATE_POMMouseDown(8);
  EXPECT_EQ(p.grid().Row(), 8);
  EXPECT_FALSE(p.delaj.PMSGPopup());
  EXPECT_EQ(cp1250::trim(p.vBazi(7, "Opis")), "Maska XL");
  p.delaj.SG_TEMPLATE_POMMouseDown(0);
  p.delaj.SG_TEMPLATE_POMMouseDown(-1);
  EXPECT_EQ(p.grid().Row(), 8) << "presses outside the data rows move nothing";
}

// Closing has to leave the current row like any other move. The name alone fails the row's check,
// so the cursor stays and the 80 blanks of Opis are still stored.
TEST(FormClose, ARowThatFailsItsCheckKeepsTheWindowOpen) {
  Pola p;
  p.vnesi(6, 3, "Igla Pro");
  EXPECT_FALSE(p.delaj.FormClose());
  EXPECT_EQ(p.grid().Row(), 3);
  ASSERT_EQ(p.sporocila().size(), 1u);
  EXPECT_EQ(p.vBazi(3, "Opis"), std::string(80, ' '));
}

// Closing saves by moving to a neighbouring row: from 7 down to 8, and from the last row, 11, up
// to 10.
TEST(FormClose, AValidRowIsSavedOnClosing) {
  struct Primer {
    const char* ime;
    int row;
  } primeri[] = {{"moves down", 7}, {"last row moves up", 11}};
  for (const auto& c : primeri) {
    Pola p;
    p.vnesi(6, c.row, "Novo ime");
    EXPECT_TRUE(p.delaj.FormClose()) << c.ime;
    EXPECT_EQ(cp1250::trim(p.vBazi(c.row, "Opis")), "Novo ime") << c.ime;
  }
}

// With a single data row there is no neighbour to move to, so closing must run the check and the
// save itself.
TEST(FormClose, TheOnlyRowOfAViewIsCheckedAndSavedDirectly) {
  // Index 10 is base row 11, the priced item of lot 4, so emptying its name alone makes the row
  // invalid.
  std::vector<test::Vrednosti> ena = {test::ObicajneVrstice()[10]};
  Pola q(ena);
  ASSERT_EQ(q.grid().RowCount(), 2);
  q.vnesi(6, 1, "");
  EXPECT_FALSE(q.delaj.FormClose());
  EXPECT_EQ(q.sporocila(), std::vector<std::string>{"Obvezen opis ponudnika"});
  // Types into the cell that the refused closing left current.
  q.vpisi("Cev D");
  EXPECT_TRUE(q.delaj.FormClose());
  EXPECT_EQ(cp1250::trim(q.vBazi(1, "Opis")), "Cev D");
  EXPECT_EQ(cp1250::trim(q.vBazi(1, "Sklop_total")), "244,00");
}

}  // namespace
}  // namespace kelmor
