#include "sheet/stevilo.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

Stevilo S(const char* t) { return Stevilo::Preberi(t, ',').value(); }

TEST(Stevilo, ReadsOnlyWholeNumbersWithOneSeparator) {
  struct Primer {
    const char* ime;
    const char* besedilo;
    bool veljavno;
    double vrednost;
  } primeri[] = {
      {"decimal comma", "12,5", true, 12.5},
      {"blanks around", "  7 ", true, 7},
      {"sign", "-3,25", true, -3.25},
      {"leading comma", ",5", true, 0.5},
      {"trailing comma", "5,", true, 5},
      {"exponent", "1,5E3", true, 1500},
      {"letters", "abc", false, 0},
      {"empty", "", false, 0},
      {"two separators", "1,2,3", false, 0},
      {"point is no separator", "12.5", false, 0},
      {"letter after digits", "12a", false, 0},
      {"sign alone", "-", false, 0},
      {"exponent without digits", "1E", false, 0},
      {"too many digits", "1234567890123456789012345678901", false, 0},
  };
  for (const auto& p : primeri) {
    const auto v = Stevilo::Preberi(p.besedilo, ',');
    EXPECT_EQ(v.has_value(), p.veljavno) << p.ime;
    if (v && p.veljavno) {
      EXPECT_DOUBLE_EQ(v->Vrednost(), p.vrednost) << p.ime;
    }
  }
}

TEST(Stevilo, RendersWithGroupsDecimalsPrecisionAndPadding) {
  struct Primer {
    const char* ime;
    const char* vrednost;
    int natancnost, decimalke, sirina;
    const char* pricakovano;
  } primeri[] = {
      {"price column", "1234,5", 14, 4, 14, "    1.234,5000"},
      {"quantity", "1200", 12, 0, 12, "       1.200"},
      {"millions", "1234567,891", 18, 2, 0, "1.234.567,89"},
      {"zero", "0", 18, 2, 0, "0,00"},
      {"small", "0,5", 18, 4, 0, "0,5000"},
      {"negative", "-1234,5", 18, 1, 0, "-1.234,5"},
      {"negative rounds to zero", "-0,001", 18, 2, 0, "0,00"},
      {"half away from zero", "0,125", 18, 2, 0, "0,13"},
      {"half away from zero, negative", "-0,125", 18, 2, 0, "-0,13"},
      {"precision limits decimals", "123456789,123456", 11, 4, 0, "123.456.789,1200"},
      {"precision keeps the integer", "123456789012", 7, 0, 0, "123.456.789.012"},
      {"precision counts from the first digit", "0,00123456", 3, 6, 0, "0,001230"},
      {"no padding when wider", "1234567", 4, 0, 4, "1.234.567"},
  };
  for (const auto& p : primeri)
    EXPECT_EQ(S(p.vrednost).Oblikuj(p.natancnost, p.decimalke, p.sirina), p.pricakovano) << p.ime;
}

TEST(Stevilo, RoundsTiesToEven) {
  struct Primer {
    const char* vrednost;
    const char* R;
  } primeri[] = {{"27,5", "28"},  {"26,5", "26"}, {"-2,5", "-2"}, {"2,4999", "2"},
                 {"2,5001", "3"}, {"-3,5", "-4"}, {"0,5", "0"},   {"1,5", "2"}};
  for (const auto& p : primeri) EXPECT_EQ(S(p.vrednost).R(), S(p.R)) << p.vrednost;
  EXPECT_EQ(S("0,00005").ZaokroziNa(4), S("0"));
  EXPECT_EQ(S("0,00015").ZaokroziNa(4), S("0,0002"));
  EXPECT_EQ(S("1,23456").ZaokroziNa(4), S("1,2346"));
}

// Binary floating point puts these just off their decimal value, so a tie is missed or a
// whole number comes out one below.
TEST(Stevilo, ProductsAreExactDecimals) {
  // 0,0125 × 22 × 100 is the tie 27,5: R gives 28, not 27.
  EXPECT_EQ((S("0,0125") * S("22") * S("100")).R(), S("28"));
  // 1,15 × 100 is 115, not 114,99999999999999.
  EXPECT_EQ((S("1,15") * S("100")).R(), S("115"));
  EXPECT_EQ(S("12,5") * S("22") * S("100"), S("27500"));
  // 0,1 + 0,2 is 0,3.
  EXPECT_EQ(S("0,1") + S("0,2"), S("0,3"));
  EXPECT_EQ((S("10") * S("22")).Deli10(2).ZaokroziNa(4), S("2,2"));
}

TEST(Stevilo, ComparesAcrossScales) {
  EXPECT_EQ(S("9,50"), S("9,5"));
  EXPECT_TRUE(S("99,999") < S("100"));
  EXPECT_TRUE(S("100") <= S("100,000"));
  EXPECT_FALSE(S("0,0001").Nic());
  EXPECT_TRUE(S("-0,0000").Nic());
}

// The workbook and the database take the grid's numbers through this one conversion.
TEST(StevilkaZaZapis, GridTextBecomesTheExactDecimal) {
  struct Primer {
    const char* ime;
    const char* celica;
    const char* test;  // TestProizvajalec
    std::optional<std::string> stevilka;
  } primeri[] = {
      {"price with thousands and trailing zeros", "1.234,5000", "", "1234.5"},
      {"padded as the grid shows it", "        2,4400", "", "2.44"},
      {"whole number", "1.200", "", "1200"},
      {"millions", "1.234.567,0001", "", "1234567.0001"},
      {"zero", "0,0000", "", "0"},
      {"negative below one", "-0,2500", "", "-0.25"},
      {"more digits than a double holds", "12.345.678.901.234,5678", "", "12345678901234.5678"},
      {"roles exchanged", "1,234.5000", "?????", "1234.5"},
      {"a comma is grouping when exchanged", "1,2", "?????", "12"},
      {"a point is grouping otherwise", "1.2", "", "12"},
      {"empty", "   ", "", std::nullopt},
      {"text", "ni podatka", "", std::nullopt},
      {"two decimal separators", "1,2,3", "", std::nullopt},
  };
  for (const auto& c : primeri) EXPECT_EQ(StevilkaZaZapis(c.celica, c.test), c.stevilka) << c.ime;
}

TEST(Stevilo, OverflowIsReportedNotWrapped) {
  const Stevilo velik = S("999999999999999999999999999999");
  EXPECT_THROW(velik * velik, std::overflow_error);
}

}  // namespace
}  // namespace kelmor
