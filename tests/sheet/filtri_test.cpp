// Areas, display filters and the long description.
#include <gtest/gtest.h>

#include <map>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;
using V = std::vector<int>;

// Lot states of the fixture: 1 NI, 12 DEL (one of two priced), 3 NI (own line), 4 VSI.
// A lot is shown only when it is listed exactly (an entry 12 does not admit lot 1); rows without
// a lot number go with any entry.
TEST(Filtri, ShowTheRowsOfTheListedLots) {
  // One loop drives all filters through a pointer to the click handler. prikazane lists the base
  // row behind each grid row from row 1 on; {0} stands for the single row an empty view keeps.
  struct Primer {
    const char* ime;
    void (TKELMOR_DELAJ::*gumb)();
    int podrocje;
    V prikazane;
    // A lot can be listed more than once: NI Vnosa lists lot 1 three times, yet its rows are shown
    // once. The repeats are part of the expected list, so removing duplicates in the filter would
    // fail here.
    std::vector<std::string> izbor;
  } primeri[] = {
      {"Vsi sklopi", &TKELMOR_DELAJ::RadioButton1Click, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}},
      {"Samo sklopi z vnosom",
       &TKELMOR_DELAJ::RB_SV_POMClick,
       0,
       {1, 6, 7, 8, 10, 11},
       {"12", "4"}},
      {"Napake pod-sklopi", &TKELMOR_DELAJ::RadioButton11Click, 0, {1, 6, 7, 8}, {"12"}},
      {"NI Vnosa", &TKELMOR_DELAJ::RadioButton13Click, 0, {1, 2, 3, 4, 5, 9}, {"1", "1", "1", "3"}},
      {"Vsi sklopi, area 02", &TKELMOR_DELAJ::RadioButton1Click, 2, {6, 7, 8}, {}},
      {"Samo sklopi z vnosom, area 01", &TKELMOR_DELAJ::RB_SV_POMClick, 1, {1}, {"12", "4"}},
      {"Napake pod-sklopi, area 02: lots over all areas",
       &TKELMOR_DELAJ::RadioButton11Click,
       2,
       {6, 7, 8},
       {"12"}},
      {"NI Vnosa, area 04: nothing",
       &TKELMOR_DELAJ::RadioButton13Click,
       4,
       {0},
       {"1", "1", "1", "3"}},
  };
  for (const auto& c : primeri) {
    Pola p;
    p.delaj.SpeedButton7Click();
    ASSERT_TRUE(p.delaj.PanelNapolni_POMViden);
    // Only the index is set and the change handler is not called, so the one refill in each case
    // is the button's own.
    p.delaj.SB_ZAVIHEK.ItemIndex = c.podrocje;
    (p.delaj.*c.gumb)();
    EXPECT_EQ(p.baznePrikazanih(), c.prikazane) << c.ime;
    std::vector<std::string> izbor;
    for (const auto& e : p.delaj.IzborList) izbor.push_back(cp1250::trim(e));
    // The empty izbor in the Vsi sklopi cases is only a placeholder: what that button leaves in
    // the list is not checked.
    if (c.gumb != &TKELMOR_DELAJ::RadioButton1Click) {
      EXPECT_EQ(izbor, c.izbor) << c.ime;
    }
    // The count is that of the grid's data rows, so an empty view gives "1" for its kept row, not
    // "0".
    EXPECT_EQ(p.delaj.EditVseh_POM, std::to_string(c.prikazane.size())) << c.ime;
    EXPECT_FALSE(p.delaj.PanelNapolni_POMViden) << c.ime;
    EXPECT_EQ(p.grid().Row(), 1) << c.ime;
  }
}

// A lot whose number begins another lot's number is no member of that lot's list.
TEST(Filtri, ALotIsNotShownForAListedLotWithTheSameLeadingDigits) {
  struct Primer {
    const char* ime;
    // In the first case the two numbers are swapped, so the unpriced rows 2 to 5 carry lot 12 and
    // the priced rows 6 to 8 lot 1. A comparison by leading digits would let the listed 12 admit
    // lot 1 and show 6 to 8 as well.
    std::map<std::string, std::string> sklopi;  // fixture lot -> lot number here
    void (TKELMOR_DELAJ::*gumb)();
    V prikazane;
  } primeri[] = {
      {"NI Vnosa: unpriced lot 12 does not show priced lot 1",
       {{"1", "12"}, {"12", "1"}},
       &TKELMOR_DELAJ::RadioButton13Click,
       {1, 2, 3, 4, 5, 9}},
      {"Napake pod-sklopi: partial lot 41 does not show fully priced lot 4",
       {{"12", "41"}},
       &TKELMOR_DELAJ::RadioButton11Click,
       {1, 6, 7, 8}},
  };
  for (const auto& c : primeri) {
    auto vrstice = test::ObicajneVrstice();
    // Each value is looked up once and replaced in place, so the swap of 1 and 12 does not undo
    // itself. The rows must be changed before Pola is built from them.
    for (auto& v : vrstice)
      for (auto& [k, t] : v)
        if (k == "Sklop" && c.sklopi.count(t)) t = c.sklopi.at(t);
    Pola p(vrstice);
    (p.delaj.*c.gumb)();
    EXPECT_EQ(p.baznePrikazanih(), c.prikazane) << c.ime;
  }
}

// Every change of the current cell, a refill's included, leaves the editing switch right for
// the cell it lands on.
TEST(Filtri, ARefillSwitchesEditingForTheRowItLandsOn) {
  struct Primer {
    const char* ime;
    int odVrstice;  // the bidder stands here before choosing the area
    int podrocje;
    bool urejanje;
  } primeri[] = {
      {"from an item row onto a heading", 3, 2, false},
      {"from a heading onto a lot line", 2, 3, true},
  };
  for (const auto& c : primeri) {
    Pola p;
    ASSERT_TRUE(p.pojdi(6, c.odVrstice)) << c.ime;
    // The switch must start in the opposite state; otherwise the last check would also pass if the
    // refill never touched it.
    ASSERT_EQ(p.grid().Editing, !c.urejanje) << c.ime;
    p.delaj.SB_ZAVIHEK.ItemIndex = c.podrocje;
    // Setting ItemIndex does not refill the grid by itself; the test calls the handler as the
    // selector would.
    p.delaj.SB_ZAVIHEKChange();
    EXPECT_EQ(p.grid().Row(), 1) << c.ime;
    EXPECT_EQ(p.grid().Editing, c.urejanje) << c.ime;
  }
}

TEST(Filtri, AnAreaChangeReappliesTheCheckedFilter) {
  Pola p;
  p.delaj.RB_SV_POMClick();
  p.delaj.SB_ZAVIHEK.ItemIndex = 2;
  p.delaj.SB_ZAVIHEKChange();
  EXPECT_TRUE(p.delaj.RB_SV_POMChecked);
  EXPECT_FALSE(p.delaj.RadioButton1Checked);
  // The filter's button is not clicked again: the area handler has to find the checked filter and
  // run it for the new area. Area 2 narrows {1, 6, 7, 8, 10, 11} to {6, 7, 8}, and index 0 brings
  // the full list back.
  EXPECT_EQ(p.baznePrikazanih(), (V{6, 7, 8}));
  p.delaj.SB_ZAVIHEK.ItemIndex = 0;
  p.delaj.SB_ZAVIHEKChange();
  EXPECT_EQ(p.baznePrikazanih(), (V{1, 6, 7, 8, 10, 11}));
  // SeZavihek is worked out from the selector's index: 0 gives an empty string, meaning no
  // restriction by area, and 4 gives the two-digit form 04.
  EXPECT_EQ(p.delaj.SeZavihek(), "");
  p.delaj.SB_ZAVIHEK.ItemIndex = 4;
  EXPECT_EQ(p.delaj.SeZavihek(), "ZAVIHEK-04");
}

// A refill replaces the grid rows; what the bidder typed into the current row must not vanish.
TEST(Filtri, TheCurrentRowIsSavedBeforeARefill) {
  Pola p;
  // No move follows the typing, so only the filter's click can have brought the text into the
  // base.
  p.vnesi(6, 7, "Nova maska");
  p.delaj.RB_SV_POMClick();
  EXPECT_TRUE(p.sporocila().empty());
  EXPECT_EQ(cp1250::trim(p.vBazi(7, "Opis")), "Nova maska");
  EXPECT_TRUE(p.delaj.RB_SV_POMChecked);

  Pola q;
  const std::string prej = q.datoteka();
  // A trade name alone does not pass the row check, so both refills below must be refused. A
  // refusal has to put back the control that asked for it: first the area selector, then the
  // checked button.
  q.vnesi(6, 3, "Igla Pro");
  q.delaj.SB_ZAVIHEK.ItemIndex = 2;
  q.delaj.SB_ZAVIHEKChange();
  ASSERT_EQ(q.sporocila().size(), 1u) << "the row check's message";
  EXPECT_EQ(q.delaj.SB_ZAVIHEK.ItemIndex, 0) << "the selector goes back to the view shown";
  q.delaj.RadioButton13Click();
  EXPECT_TRUE(q.delaj.RadioButton1Checked);
  EXPECT_FALSE(q.delaj.RadioButton13Checked);
  // The header row and the fixture's 11 base rows make 12.
  EXPECT_EQ(q.grid().RowCount(), 12) << "the view stays";
  EXPECT_EQ(q.prikazano(6, 3), "Igla Pro") << "and so does the typed text";
  EXPECT_EQ(q.datoteka(), prej);
}

TEST(Filtri, TheFirstShownRowBecomesCurrentWithItsUndoCopy) {
  Pola p;
  p.delaj.SB_ZAVIHEK.ItemIndex = 2;
  p.delaj.RadioButton1Click();
  // VrsticaMap leads from a grid row to its base row. With area 2 chosen, grid row 1 shows base
  // row 6, and the undo copy must come from that row and not from base row 1.
  EXPECT_EQ(p.vstop.Baze[1].VrsticaMap[1], 6);
  EXPECT_EQ(p.grid().Row(), 1);
  EXPECT_EQ(cp1250::toUtf8(p.vstop.Baze[1].Stolpec(3).Undo), "SKLOP 12: MASKE");
}

// An empty view keeps one row; it must show nothing and never reach base row 1.
TEST(Filtri, TheRowOfAnEmptyViewIsEmptyAndNeverWritten) {
  Pola p;
  const std::string prej = p.datoteka();
  p.delaj.SB_ZAVIHEK.ItemIndex = 4;
  p.delaj.RadioButton13Click();
  ASSERT_EQ(p.grid().RowCount(), 2);
  for (int c = 0; c < p.grid().ColCount(); ++c) EXPECT_EQ(p.celica(c, 1), "") << c;
  EXPECT_FALSE(p.grid().Editing);
  // The texts are put straight into the cells, past the editor, and "abc" is no number. Each call
  // below checks, writes or totals the row, or reads its description, and must neither report
  // anything nor change the file.
  p.grid().SetCell(6, 1, "x");
  p.grid().SetCell(12, 1, "abc");
  EXPECT_TRUE(p.delaj.POM_Celica(1, 0, "D"));
  EXPECT_EQ(p.delaj.POM_ZapisiPolje(1, 100, 1), "");
  EXPECT_EQ(p.delaj.SklopTotal(1, ""), "");
  EXPECT_TRUE(p.delaj.FormClose());
  EXPECT_EQ(p.delaj.DolgiOpis(1), "");
  EXPECT_EQ(p.datoteka(), prej);
  EXPECT_TRUE(p.sporocila().empty());
}

TEST(Filtri, TheLotListGrowsBeyondItsOldCapacity) {
  std::vector<test::Vrednosti> vrstice = {{{"Sklop", "7"}, {"ArtOpis", "SKLOP 7"}}};
  // The list gets one entry for each priced row, hence 4100 entries for a single lot. The grid
  // then has the header, the heading of lot 7 and its 4100 rows, 4102 in all; the heading of lot 8
  // stays out.
  for (int i = 0; i < 4100; ++i)
    vrstice.push_back({{"Sklop", "7"}, {"Sklop_N", "01"}, {"Cena_EM_ne_DDV_pop", "1,0000"}});
  vrstice.push_back({{"Sklop", "8"}, {"ArtOpis", "SKLOP 8"}});
  Pola p(vrstice);
  p.delaj.RB_SV_POMClick();
  EXPECT_EQ(p.delaj.IzborList.size(), 4100u);
  EXPECT_EQ(p.grid().RowCount(), 4102);
}

// A two-pass filter reads its lot list without writing the grid that its second pass replaces;
// the sheet must end exactly as after both passes run as fills.
TEST(Filtri, TheFirstPassLeavesTheSheetAsAFullFillWould) {
  struct Primer {
    const char* ime;
    void (TKELMOR_DELAJ::*gumb)();
    const char* prvi;
    const char* drugi;
    int podrocje;
  } primeri[] = {
      {"Samo sklopi z vnosom", &TKELMOR_DELAJ::RB_SV_POMClick, "VSE_VNOS_IZBOR", "VSE_VNOS", 0},
      {"Napake pod-sklopi", &TKELMOR_DELAJ::RadioButton11Click, "VSE_NAPSKLOP_IZBOR",
       "VSE_NAPSKLOP", 0},
      {"NI Vnosa", &TKELMOR_DELAJ::RadioButton13Click, "VSE_NIVNOS_IZBOR", "VSE_NIVNOS", 0},
      {"Samo sklopi z vnosom, area 02", &TKELMOR_DELAJ::RB_SV_POMClick, "VSE_VNOS_IZBOR",
       "VSE_VNOS", 2},
      {"NI Vnosa, area 04: nothing", &TKELMOR_DELAJ::RadioButton13Click, "VSE_NIVNOS_IZBOR",
       "VSE_NIVNOS", 4},
  };
  // Flattens what a fill can change into labelled strings: row heights, cells, the row map, the
  // lots of the base rows, the lot list, the undo copies and the cursor. A new piece of state that
  // a fill touches has to be added here to be compared.
  const auto stanje = [](Pola& p) {
    std::vector<std::string> s;
    const StringGrid& g = p.grid();
    for (int r = 0; r < g.RowCount(); ++r) {
      s.push_back("height " + std::to_string(g.RowHeight(r)));
      for (int c = 0; c < g.ColCount(); ++c) s.push_back(g.Cell(c, r));
    }
    const BazaSlot& b = p.vstop.Baze[1];
    for (const int k : b.VrsticaMap) s.push_back("map " + std::to_string(k));
    for (int i = 1; i <= b.StVrstic; ++i)
      s.push_back(b.Vrstice[static_cast<size_t>(i)].Sklop + "/" +
                  b.Vrstice[static_cast<size_t>(i)].Sklop_N);
    for (const auto& e : p.delaj.IzborList) s.push_back("lot " + e);
    for (int c = 0; c < g.ColCount(); ++c) s.push_back("undo " + b.Stolpec(c).Undo);
    s.push_back(p.delaj.EditVseh_POM + " at " + std::to_string(g.Col()) + "," +
                std::to_string(g.Row()) + " top " + std::to_string(g.TopRow()));
    return s;
  };
  for (const auto& c : primeri) {
    Pola filter, fill;
    for (Pola* p : {&filter, &fill}) {
      // Both sheets start with the same enlarged row, so a filter that treated old heights
      // differently from a full fill would show up in the comparison.
      p->grid().SetRowHeight(3, 60);  // a row grown by its wrapped text
      p->delaj.SB_ZAVIHEK.ItemIndex = c.podrocje;
    }
    (filter.delaj.*c.gumb)();
    // These calls go past the click handler, so the list is emptied by hand. The first pass gets
    // an empty area and collects lots over all areas; only the second is limited to the chosen
    // one.
    fill.delaj.IzborList.clear();
    fill.delaj.NapolniSG(c.prvi, "");
    fill.delaj.NapolniSG(c.drugi, fill.delaj.SeZavihek());
    EXPECT_EQ(stanje(filter), stanje(fill)) << c.ime;
  }
}

TEST(DolgiOpis, FollowsTheCheckBoxAndTheRow) {
  Pola p(test::ObicajneVrstice(), Pola::Z(true, "DN"));
  EXPECT_TRUE(p.delaj.CBDO.Viden);
  EXPECT_FALSE(p.delaj.PanelDOViden);
  ASSERT_TRUE(p.pojdi(6, 3));
  EXPECT_EQ(p.delaj.MemoDO, "") << "the box is unchecked";
  p.delaj.CBDO.Checked = true;
  // The cursor already stands on row 3, so the click itself must load that row's description
  // without waiting for a move.
  p.delaj.CBDOClick();
  EXPECT_TRUE(p.delaj.PanelDOViden);
  EXPECT_EQ(cp1250::toUtf8(p.delaj.MemoDO), "Sterilno, posamično pakirano");
  ASSERT_TRUE(p.pojdi(6, 2));
  EXPECT_EQ(p.delaj.MemoDO, "Zahteve sklopa 1");
  ASSERT_TRUE(p.pojdi(6, 4));
  EXPECT_EQ(p.delaj.MemoDO, "") << "an empty description empties a visible panel";
  p.delaj.CBDO.Checked = false;
  p.delaj.CBDOClick();
  EXPECT_FALSE(p.delaj.PanelDOViden);
}

TEST(DolgiOpis, HiddenPanelOpensOnlyForADescription) {
  Pola p(test::ObicajneVrstice(), Pola::Z(true, "DD"));
  // The panel is hidden by hand, whatever the settings made of it. Row 4 has no description and
  // leaves it hidden; row 3 has one and opens it. A panel already open is emptied instead, as the
  // test above shows.
  p.delaj.PanelDOViden = false;
  ASSERT_TRUE(p.pojdi(6, 4));
  EXPECT_FALSE(p.delaj.PanelDOViden);
  ASSERT_TRUE(p.pojdi(6, 3));
  EXPECT_TRUE(p.delaj.PanelDOViden);
}

TEST(POM_JeSklop, EditingOnlyInItemRowsOfAnOpenEntry) {
  struct Primer {
    const char* ime;
    bool zakljucen;
    int row, col;
    bool urejanje;
  } primeri[] = {
      {"item row, entered column", false, 3, 12, true},
      {"item row, column 14", false, 3, 14, true},
      {"item row, computed column", false, 3, 15, false},
      {"heading row", false, 2, 6, false},
      {"lot line 00", false, 9, 6, true},
      {"closed entry", true, 3, 6, false},
      {"closed entry, heading row", true, 2, 6, false},
  };
  for (const auto& c : primeri) {
    Pola p(test::ObicajneVrstice(), Pola::Z(true, "", "", c.zakljucen));
    ASSERT_TRUE(p.pojdi(6, c.row)) << c.ime;
    // The column is passed directly while the cursor stays in column 6, so the hidden column 14
    // can be asked about too; a move there would be refused.
    p.delaj.POM_JeSklop(c.col);
    EXPECT_EQ(p.grid().Editing, c.urejanje) << c.ime;
  }
}

}  // namespace
}  // namespace kelmor
