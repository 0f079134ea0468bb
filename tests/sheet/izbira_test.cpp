// Moving in the grid: hidden columns, undo, closing, the mouse, the lot search and drawing.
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
    const bool sprejeto = p.pojdi(c.cilj, 11);
    EXPECT_FALSE(sprejeto) << c.ime << ": the hidden target itself is refused";
    EXPECT_EQ(p.grid().Col(), c.pristane) << c.ime;
    EXPECT_EQ(p.grid().Row(), 11) << c.ime;
    EXPECT_TRUE(p.sporocila().empty()) << c.ime;
  }
}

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
  EXPECT_EQ(p.prikazano(15, 7), "3,6600");
  p.delaj.Preklici("R");
  EXPECT_EQ(p.prikazano(12, 7), "2,0000");
  EXPECT_EQ(p.prikazano(15, 7), "2,4400") << "computed cells come back too";
  EXPECT_FALSE(p.delaj.PMSGPopup());
  p.grid().SetCell(6, 7, W("Maska M "));
  EXPECT_TRUE(p.delaj.PMSGPopup()) << "a blank more is a change";
}

TEST(Undo, RightClickOnAnotherRowMovesThereAndTheMenuStaysClosed) {
  Pola p;
  ASSERT_TRUE(p.pojdi(6, 7));
  p.vpisi("Maska XL");
  p.delaj.SG_TEMPLATE_POMMouseDown(8);
  EXPECT_EQ(p.grid().Row(), 8);
  EXPECT_FALSE(p.delaj.PMSGPopup());
  EXPECT_EQ(cp1250::trim(p.vBazi(7, "Opis")), "Maska XL");
  p.delaj.SG_TEMPLATE_POMMouseDown(0);
  p.delaj.SG_TEMPLATE_POMMouseDown(-1);
  EXPECT_EQ(p.grid().Row(), 8) << "presses outside the data rows move nothing";
}

TEST(FormClose, ARowThatFailsItsCheckKeepsTheWindowOpen) {
  Pola p;
  p.vnesi(6, 3, "Igla Pro");
  EXPECT_FALSE(p.delaj.FormClose());
  EXPECT_EQ(p.grid().Row(), 3);
  ASSERT_EQ(p.sporocila().size(), 1u);
  EXPECT_EQ(p.vBazi(3, "Opis"), std::string(80, ' '));
}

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

TEST(FormClose, TheOnlyRowOfAViewIsCheckedAndSavedDirectly) {
  std::vector<test::Vrednosti> ena = {test::ObicajneVrstice()[10]};
  Pola q(ena);
  ASSERT_EQ(q.grid().RowCount(), 2);
  q.vnesi(6, 1, "");
  EXPECT_FALSE(q.delaj.FormClose());
  EXPECT_EQ(q.sporocila(), std::vector<std::string>{"Obvezen opis ponudnika"});
  q.vpisi("Cev D");
  EXPECT_TRUE(q.delaj.FormClose());
  EXPECT_EQ(cp1250::trim(q.vBazi(1, "Opis")), "Cev D");
  EXPECT_EQ(cp1250::trim(q.vBazi(1, "Sklop_total")), "244,00");
}

TEST(Zakljucen, MovesOnlyMoveAndNothingIsStored) {
  Pola p(test::ObicajneVrstice(), Pola::Z(true, "DD", "", true));
  const std::string prej = p.datoteka();
  EXPECT_FALSE(p.grid().Urejanje);
  p.grid().SetCell(12, 7, "abc");
  ASSERT_TRUE(p.pojdi(12, 7));
  ASSERT_TRUE(p.pojdi(13, 7));
  ASSERT_TRUE(p.pojdi(13, 3));
  EXPECT_FALSE(p.grid().Urejanje);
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

TEST(IsciSklop, ALotTwelveBeforeLotOneIsFoundFirst) {
  Pola p({{{"Sklop", "12"}, {"ArtOpis", "SKLOP 12"}}, {{"Sklop", "1"}, {"ArtOpis", "SKLOP 1"}}});
  p.delaj.PostaviSeNaSklop_POM("1");
  EXPECT_EQ(p.grid().Row(), 1);
  EXPECT_EQ(p.vstop.Baze[1].VrsticaMap[1], 1);
}

TEST(Risanje, ColoursFollowTheFirstRuleThatApplies) {
  Pola p;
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

std::vector<std::string> Kosi(const RisanjeCelice& d) {
  std::vector<std::string> out;
  for (const auto& k : d.Kosi)
    out.push_back(cp1250::toUtf8(k.Besedilo) + "@" + std::to_string(k.Vrstica));
  return out;
}

TEST(Risanje, TextPiecesAndLines) {
  Pola p;
  p.grid().SetCell(2, 4, "01 & B2");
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

TEST(Risanje, SubLotTwelveShowsTwelve) {
  Pola p(
      {{{"Sklop", "1"}}, {{"Sklop", "1"}, {"Sklop_N", "12"}}, {{"Sklop", "1"}, {"Sklop_N", "07"}}});
  EXPECT_EQ(Kosi(p.delaj.SG_TEMPLATE_POMDrawCell(1, 2)), std::vector<std::string>{"12@0"});
  EXPECT_EQ(Kosi(p.delaj.SG_TEMPLATE_POMDrawCell(1, 3)), std::vector<std::string>{"7@0"});
}

TEST(Risanje, RowsGrowForWrappedTextAndTheNextFillShrinksThem) {
  Pola p;
  p.grid().SetCell(6, 5, std::string(100, 'x'));
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(6, 5).VisinaVrstice, 60);
  EXPECT_EQ(p.grid().RowHeight(5), 60);
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(7, 5).VisinaVrstice, 60) << "rows only grow here";
  EXPECT_EQ(p.delaj.SG_TEMPLATE_POMDrawCell(6, 0).VisinaVrstice, 60) << "header: three lines";
  p.delaj.RadioButton1Click();
  EXPECT_EQ(p.grid().RowHeight(5), 20);
}

}  // namespace
}  // namespace kelmor
