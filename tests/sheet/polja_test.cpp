// The field and number text helpers.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

// Grid text is turned into a plain number: blanks and thousands points go and the decimal comma
// becomes a point, so "  1.234,5000" gives "1234.5000". An empty or blank cell gives "?" and 0,
// and field names match in either case.
TEST(IsciPoljeExt, NormalisesGridAndRecordValues) {
  Pola p;
  p.grid().SetCell(12, 7, W("  1.234,5000"));
  p.grid().SetCell(13, 7, "   ");
  struct Primer {
    const char* ime;
    const char* polje;
    const char* besedilo;
    double stevilo;
  } primeri[] = {
      {"price cell", "Cena_EM_ne_DDV", "1234.5000", 1234.5},
      {"blank cell", "Stopnja_DDV", "?", 0},
      {"empty cell", "Stopnja_POP", "?", 0},
      {"name in capitals", "KOL_EM_ZA_LETO", "100", 100},
  };
  for (const auto& c : primeri) {
    std::string t;
    // Starts at -1 so that the expected zeros must have been written by the call.
    double n = -1;
    p.delaj.IsciPoljeExt(c.polje, 7, t, n);
    EXPECT_EQ(t, c.besedilo) << c.ime;
    EXPECT_DOUBLE_EQ(n, c.stevilo) << c.ime;
  }
  EXPECT_TRUE(p.sporocila().empty());
}

TEST(IsciPoljeExt, AFieldNoColumnShowsComesFromTheRowBuffer) {
  test::Vrednosti a = {{"Sklop", "1"}, {"jar_gen_ime", "A-1"}};
  test::Vrednosti b = {{"Sklop", "2"}, {"jar_gen_ime", "B-2"}};
  Pola p({a, b});
  // Loads base row 2 into the buffer. The lookup below asks for row 1 and still gets B-2, so a
  // caller must read the wanted row first when no column shows the field.
  p.vstop.B_ReadRow(1, 2);
  std::string t;
  double n = 0;
  p.delaj.IsciPoljeExt("jar_gen_ime", 1, t, n);
  EXPECT_EQ(t, "B-2") << "the buffered row's value, whatever row is asked";
}

TEST(IsciPoljeExt, AnUnknownFieldBeepsAndReports) {
  Pola p;
  std::string t;
  double n = 1;
  // n starts at 1 to prove that a failed lookup resets it.
  p.delaj.IsciPoljeExt("Nima", 1, t, n);
  EXPECT_EQ(t, "?");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(p.zaslon.piski, 1);
  EXPECT_EQ(p.sporocila(), std::vector<std::string>{"Ni našel polja Nima ???"});
  // An unknown field gives 0, while a known field without a column gives -1; the two must be told
  // apart.
  EXPECT_EQ(p.delaj.PoljeIndex("Nima"), 0);
  EXPECT_EQ(p.delaj.DolociPoljeCol("SKLOP_N"), 4);
  EXPECT_EQ(p.delaj.PoljeIndex("Cena_EM_ne_DDV"), 12);
  EXPECT_EQ(p.delaj.PoljeIndex("jar_gen_ime"), -1) << "a field no column shows";
}

TEST(MenjajString, ReplacesAndSwapsUnderTestProizvajalec) {
  struct Primer {
    const char* ime;
    const char* test;
    const char* t;
    const char* a;
    const char* b;
    const char* pricakovano;
  } primeri[] = {
      {"points removed", "", "1.234,5", ".", "", "1234,5"},
      {"comma to point", "", "1234,5", ",", ".", "1234.5"},
      {"roles swapped", "?????", "1.234,5", ".", "", "1.2345"},
      {"empty search", "", "abc", "", "x", "abc"},
      {"joins make new matches", "", "aabb", "ab", "", ""},
      {"replacement holding the search", "", "a.b", ".", "..", "a..b"},
  };
  for (const auto& c : primeri) {
    // A new fixture for each case, since the setting is read from the ini while the sheet is
    // built.
    Pola p(test::ObicajneVrstice(), Pola::Z(true, "", c.test));
    std::string t = c.t;
    p.delaj.MenjajString_VP(t, c.a, c.b);
    EXPECT_EQ(t, c.pricakovano) << c.ime;
  }
}

TEST(NastaviM, KeepsThePopupInsideTheWindow) {
  Pola p;
  p.delaj.FormActivate(1000, 600);
  p.delaj.NastaviM(950, 40);
  // In a window 1000 wide the popup's left edge stops at 850, leaving 150 for it; 300 is well
  // inside and stays as asked.
  EXPECT_EQ(p.delaj.PopupX, 850);
  EXPECT_EQ(p.delaj.PopupY, 40);
  p.delaj.NastaviM(300, 41);
  EXPECT_EQ(p.delaj.PopupX, 300);
}

}  // namespace
}  // namespace kelmor
