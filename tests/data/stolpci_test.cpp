/*
 * Binds a one-base tender's columns to its fields and compares the resulting table with fixed
 * numbers, then checks how column captions are broken into lines. Sheet writes the ini and the
 * base, reads them, and keeps every message VsebinaDef reports. Its bind can be repeated on the
 * same slot with the other switch value, so the tests also show that an earlier binding leaves
 * nothing behind. The messages add up over the calls.
 */
#include "data/stolpci.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

struct Sheet {
  // Declared before v, which is constructed from it.
  test::Razpis r;
  test::VstopRazpisa v{r};
  std::vector<std::string> messages;
  explicit Sheet(const std::vector<PoljeOpis>& polja) {
    r.ini("<%BAZA=A%>");
    r.baza("A", polja, {});
    v.CitajIni();
  }
  BazaSlot& bind(bool ident) {
    VsebinaDef(v.Baze[1], ident, [this](const std::string& m) { messages.push_back(m); });
    return v.Baze[1];
  }
};

TEST(VsebinaDef, ColumnTableFollowsTheIdentSwitch) {
  Sheet s(test::DemoPolja());
  struct Case {
    bool ident;
    int sirina8;
    const char* xls8;
    // Without Ident column 8 gets -9 and the later ones move left by one, so column 9 goes from 10
    // to 9 and column 13 from 13 to 12.
    int xls[5];  // XlsStolpec of columns 8, 9, 10, 12, 13
  } cases[] = {{true, 20, "OI", {9, 10, 11, 12, 13}}, {false, 0, "", {-9, 9, 10, 11, 12}}};
  for (const auto& c : cases) {
    BazaSlot& b = s.bind(c.ident);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(b.StSkrit, 3);
    EXPECT_EQ(b.StFix, 6);
    EXPECT_EQ(b.StStolp, 20);
    EXPECT_EQ(b.Stolpec(8).Sirina, c.sirina8);
    EXPECT_EQ(b.Stolpec(8).Xls, c.xls8);
    const int cols[] = {8, 9, 10, 12, 13};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Stolpec(cols[i]).XlsStolpec, c.xls[i]) << cols[i];
  }
  BazaSlot& b = s.bind(true);
  EXPECT_EQ(b.Stolpec(4).Naslov, W("Količina EM&za pogodbeno&obdobje-2leti"));
  EXPECT_EQ(b.Stolpec(22).Naslov, "Vrednost brez DDV&    2 leti");
  EXPECT_EQ(b.Stolpec(6).Polje, s.v.PoljeImeIndex(1, "Opis"));
  EXPECT_EQ(b.Stolpec(3).Polje, s.v.PoljeImeIndex(1, "ArtOpis"));
  // The link works both ways: column -3 names a field, and that field names column -3.
  EXPECT_EQ(b.Polja[static_cast<size_t>(b.Stolpec(-3).Polje)].Stolpec, -3);
  EXPECT_EQ(b.Stolpec(14).Dec, 3);
}

TEST(VsebinaDef, FieldsBindInAnyCaseAndMissingOnesAreReported) {
  Sheet s({{"sklop_n", "varchar", 4, 0, ""}, {"JAR_P_ZAVIHEK", "varchar", 6, 0, ""}});
  BazaSlot& b = s.bind(true);
  // Field numbers count from 1 in the order of the list above, and 0 marks a column whose field
  // was not found.
  EXPECT_EQ(b.Stolpec(1).Polje, 1);
  EXPECT_EQ(b.Stolpec(2).Polje, 2);
  EXPECT_EQ(b.Stolpec(25).Polje, 0);
  EXPECT_EQ(s.messages.size(), 27u);
  EXPECT_EQ(s.messages.back(), "Ni nasel def. polja :SSS");
}

// In "A&B&C&D" the first two ampersands become line breaks and the third stays as a character,
// while NaslovBrezPrelomov drops all three.
TEST(NaslovGlave, TheFirstTwoAmpersandsBreakTheLine) {
  struct Primer {
    const char* naslov;
    const char* glava;
    const char* brezPrelomov;
  } primeri[] = {
      {"A&B&C&D", "A\nB\nC&D", "ABCD"},
      {"Stopnja&DDV", "Stopnja\nDDV", "StopnjaDDV"},
      {"Sklop", "Sklop", "Sklop"},
      {"&&", "\n\n", ""},
  };
  for (const auto& c : primeri) {
    EXPECT_EQ(NaslovGlave(c.naslov), c.glava) << c.naslov;
    EXPECT_EQ(NaslovBrezPrelomov(c.naslov), c.brezPrelomov) << c.naslov;
  }
}

}  // namespace
}  // namespace kelmor
