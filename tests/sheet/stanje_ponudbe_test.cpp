#include "sheet/stanje_ponudbe.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor::test {
namespace {

// The fixture sheet with its offer state hooked to the saved rows, as the program's root does.
struct Stanje {
  Pola p;
  StanjePonudbe s{p.delaj, p.zaslon};
  explicit Stanje(const std::vector<Vrednosti>& v = ObicajneVrstice()) : p(v) {
    p.delaj.ObSklopu = [this](int r) { s.VrsticaShranjena(r); };
    s.Zgradi();
  }
  std::string besedilo() const { return cp1250::toUtf8(s.Besedilo()); }
  // A state read afresh from the base, to compare the followed one with.
  std::string znova() {
    StanjePonudbe n(p.delaj, p.zaslon);
    n.Zgradi();
    return cp1250::toUtf8(n.Besedilo());
  }
};

TEST(StanjePonudbe, CountsLotsItemsAndValuesOfTheWholeBase) {
  Stanje st;
  const PovzetekPonudbe& z = st.s.Povzetek();
  // Lot 1 NI, lot 12 DEL, lot 3 (one line "00") NI, lot 4 VSI; headings are no items.
  EXPECT_EQ(z.sklopov, 4);
  EXPECT_EQ(z.vsi, 1);
  EXPECT_EQ(z.del, 1);
  EXPECT_EQ(z.ni, 2);
  EXPECT_EQ(z.postavk, 7);
  EXPECT_EQ(z.zVrednostjo, 2);
  EXPECT_EQ(st.besedilo(),
            "Sklopi: 1 v celoti, 1 delno, 2 brez vnosa (od 4)   Postavke s ceno: 2 od 7   "
            "Vrednost brez DDV: 400,00   z DDV: 488,00");
  // A filtered view changes nothing: the figures are the offer's, not the view's.
  st.p.delaj.RB_SV_POMClick();
  StanjePonudbe filtrirano(st.p.delaj, st.p.zaslon);
  filtrirano.Zgradi();
  EXPECT_EQ(cp1250::toUtf8(filtrirano.Besedilo()), st.besedilo());
}

TEST(StanjePonudbe, FollowsEverySavedRowAsARereadWouldSee) {
  Stanje st;
  Vnesi(st.p, kVeljavna, 3);  // lot 1, item 01: 100 × 10,00 + 22 % VAT
  EXPECT_EQ(st.s.Povzetek().zVrednostjo, 2) << "nothing counts before the row is left";
  ASSERT_TRUE(st.p.pojdi(6, 4));
  EXPECT_EQ(st.besedilo(),
            "Sklopi: 1 v celoti, 2 delno, 1 brez vnosa (od 4)   Postavke s ceno: 3 od 7   "
            "Vrednost brez DDV: 1.400,00   z DDV: 1.708,00");
  EXPECT_EQ(st.besedilo(), st.znova());

  // Emptying lot 12's only priced item leaves the lot without an entry.
  ASSERT_TRUE(st.p.pojdi(6, 7));
  for (int c : {6, 7, 8, 9, 10, 12, 13}) st.p.vnesi(c, 7, "");
  ASSERT_TRUE(st.p.pojdi(6, 8));
  EXPECT_EQ(st.s.Povzetek().del, 1);
  EXPECT_EQ(st.s.Povzetek().ni, 2);
  EXPECT_EQ(st.besedilo(), st.znova());
}

// The import and the export leave many rows with the lot totals put off to the end, where each
// lot is recomputed once: every row saved meanwhile still counts, not only one per lot.
TEST(StanjePonudbe, FollowsRowsSavedWhileTheLotTotalsWait) {
  Stanje st;
  std::vector<int> odlozeni;
  st.p.delaj.OdlozeniSklopi = &odlozeni;
  for (int row : {3, 4}) {
    Vnesi(st.p, kVeljavna, row);
    ASSERT_TRUE(st.p.pojdi(6, row + 1));
  }
  st.p.delaj.OdlozeniSklopi = nullptr;
  std::string napaka;
  st.p.delaj.OdlozeniSklopiTotal(odlozeni, napaka);
  EXPECT_EQ(napaka, "");
  EXPECT_EQ(st.s.Povzetek().zVrednostjo, 4);
  EXPECT_EQ(st.besedilo(), st.znova());
}

TEST(StanjePonudbe, NextPartlyOfferedLotLandsOnItsFirstGapAndWraps) {
  Stanje st;
  EXPECT_EQ(st.s.NaslednjiNepopolni(1), 8);  // lot 12: item 02 has no value
  EXPECT_EQ(st.s.NaslednjiNepopolni(8), 8);  // the only one: round to itself
  Vnesi(st.p, kVeljavna, 3);
  ASSERT_TRUE(st.p.pojdi(6, 4));  // lot 1 is now partly offered too
  EXPECT_EQ(st.s.NaslednjiNepopolni(1), 4);
  EXPECT_EQ(st.s.NaslednjiNepopolni(4), 8);  // the next lot, not the next gap of this one
  EXPECT_EQ(st.s.NaslednjiNepopolni(8), 4);

  st.s.NaslednjiNepopolnSklop();  // from row 4
  EXPECT_EQ(st.p.grid().Row(), 8);
  EXPECT_EQ(st.p.grid().Col(), 6);
  EXPECT_EQ(st.p.sporocila(), std::vector<std::string>{});
}

TEST(StanjePonudbe, TheJumpLeavesTheRowThroughItsCheck) {
  Stanje st;
  st.p.vnesi(6, 3, "Samo ime");
  st.s.NaslednjiNepopolnSklop();
  EXPECT_EQ(st.p.grid().Row(), 3);
  ASSERT_EQ(st.p.sporocila().size(), 1u);
  EXPECT_EQ(st.p.sporocila()[0].rfind("Obvezna kataloška številka", 0), 0u);
}

struct BrezVrzeli {
  const char* ime;
  bool podrocje;  // only area 04 shown (lot 4, fully offered)
  const char* sporocilo;
};

class BrezVrzeliTest : public testing::TestWithParam<BrezVrzeli> {};

TEST_P(BrezVrzeliTest, SaysWhyThereIsNowhereToGo) {
  std::vector<Vrednosti> v = ObicajneVrstice();
  if (!GetParam().podrocje) v.erase(v.begin() + 7);  // lot 12 keeps only its priced item
  Stanje st(v);
  if (GetParam().podrocje) {
    st.p.delaj.SB_ZAVIHEK.ItemIndex = 4;
    st.p.delaj.SB_ZAVIHEKChange();
  }
  const int vrstica = st.p.grid().Row();
  st.s.NaslednjiNepopolnSklop();
  EXPECT_EQ(st.p.grid().Row(), vrstica);
  EXPECT_EQ(st.p.sporocila(), std::vector<std::string>{GetParam().sporocilo});
  EXPECT_EQ(st.p.zaslon.piski, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, BrezVrzeliTest,
    testing::Values(BrezVrzeli{"NoPartlyOfferedLot", false, "Ni delno ponujenega sklopa."},
                    BrezVrzeli{"NoneInTheView", true,
                               "Delno ponujeni sklopi niso med prikazanimi vrsticami (Prikaz "
                               "sklopov ? - Vsi sklopi, VSA PODROČJA)."}),
    [](const auto& i) { return std::string(i.param.ime); });

}  // namespace
}  // namespace kelmor::test
