/*
 * Checks a decimal number type from text to text: reading, exact arithmetic, two kinds of
 * rounding, and rendering with point groups and a decimal comma. Many tests walk a table of named
 * cases and build their numbers through S, so a fault in reading shows up in them as well.
 * Rendering has two entries, Oblikuj and OblikujTocno, and the tests around the 64-bit limits hold
 * both to the same text. The last test goes the other way: text recognised as already rendered
 * must survive being read and rendered again.
 */
#include "sheet/stevilo.h"

#include <gtest/gtest.h>

#include <random>

#include "data/cp1250.h"

namespace kelmor {
namespace {

// The comma is the decimal separator here, so "12.5" would be refused. value() throws on an empty
// result, which makes a mistyped literal fail its test instead of passing as some number.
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
    // A wrongly accepted or refused text is already reported by the line above. The value is
    // compared only where there is one and the row expects it; the 0 in the refused rows is never
    // looked at.
    if (v && p.veljavno) {
      EXPECT_DOUBLE_EQ(v->Vrednost(), p.vrednost) << p.ime;
    }
  }
}

// Rendering rounds ties away from zero, and a negative that rounds to nothing loses its sign.
// Precision counts significant digits and can only shorten the decimals: 123456789,123456 at 11
// digits has nine before the comma, leaving two, and zeros fill up the four decimals as ,1200. In
// 0,00123456 counting starts at the 1, so three digits give 0,00123 and six decimals 0,001230. The
// width pads on the left: "1.234,5000" has 10 characters and gets four blanks to reach 14.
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

// Unlike the rendering, R and ZaokroziNa send a tie to the even neighbour, so 27,5 goes up to 28
// and 26,5 down to 26. ZaokroziNa(4) does the same at the fourth decimal: 0,00005 lies midway
// between 0 and 0,0001 and becomes 0, while 0,00015 becomes 0,0002. 1,23456 is no tie and simply
// goes to the nearer 1,2346.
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
  // 10 × 22 is 220, and Deli10(2) moves the comma two places to 2,2. With one decimal there is
  // nothing left for ZaokroziNa(4) to round.
  EXPECT_EQ((S("10") * S("22")).Deli10(2).ZaokroziNa(4), S("2,2"));
}

// Comparison goes by value, not by how many decimals were written. Nic holds for zero of either
// sign, but not for a small remainder such as 0,0001.
TEST(Stevilo, ComparesAcrossScales) {
  EXPECT_EQ(S("9,50"), S("9,5"));
  EXPECT_TRUE(S("99,999") < S("100"));
  EXPECT_TRUE(S("100") <= S("100,000"));
  EXPECT_FALSE(S("0,0001").Nic());
  EXPECT_TRUE(S("-0,0000").Nic());
}

// The workbook and the database take the grid's numbers through this one conversion.
TEST(StevilkaZaZapis, GridTextBecomesTheExactDecimal) {
  // The result has a point for decimals, no grouping and no trailing zeros. Grouping marks are
  // dropped even where no three digits follow, so "1.2" reads as 12; in the rows that fill `test`
  // the comma and the point exchange roles and "1,2" reads as 12. Blank or unreadable cells must
  // give no value at all, which keeps them apart from a real "0".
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
  // The factor itself can still be read, but its square is far beyond the roughly 1.7 × 10^38 that
  // a signed 128-bit integer holds.
  const Stevilo velik = S("999999999999999999999999999999");
  EXPECT_THROW(velik * velik, std::overflow_error);
}

// The rendering takes a 64-bit path up to 2^64 - 1 and 128 bits beyond; both must give the same
// text, at the switch and wherever the 64-bit arithmetic could wrap or round differently.
TEST(Stevilo, RendersExactlyAtTheSixtyFourBitBoundary) {
  // What decides the path is the number's digits without the comma, so 1844674407,3709551615
  // counts as 2^64 - 1 with ten decimals. In 12345678901234,56785 the 14 integer digits and 4
  // decimals use up exactly the 18 of precision, so both limits cut at the same tie, which goes up
  // to ,5679. 999999,99995 turns every 9 over and gains a digit; its 14 characters then just fill
  // the width.
  struct Primer {
    const char* ime;
    const char* vrednost;
    int natancnost, decimalke, sirina;
    const char* pricakovano;
  } primeri[] = {
      {"2^64 - 1, the last 64-bit value", "18446744073709551615", 20, 0, 0,
       "18.446.744.073.709.551.615"},
      {"2^64, the first 128-bit value", "18446744073709551616", 20, 0, 0,
       "18.446.744.073.709.551.616"},
      {"2^63 - 1 keeps its integer digits", "9223372036854775807", 18, 2, 0,
       "9.223.372.036.854.775.807,00"},
      {"-2^63", "-9223372036854775808", 18, 2, 0, "-9.223.372.036.854.775.808,00"},
      {"10^18", "1000000000000000000", 18, 4, 0, "1.000.000.000.000.000.000,0000"},
      {"10^19 - 1", "9999999999999999999", 18, 0, 0, "9.999.999.999.999.999.999"},
      {"2^64 - 1 with ten decimals", "1844674407,3709551615", 18, 4, 0, "1.844.674.407,3710"},
      {"a round-up that carries through every group", "999999,99995", 18, 4, 14, "1.000.000,0000"},
      {"a carry past 2^64", "999999999999999,99995", 18, 4, 0, "1.000.000.000.000.000,0000"},
      {"tie at four decimals, away from zero", "12345678901234,56785", 18, 4, 0,
       "12.345.678.901.234,5679"},
      {"negative tie at four decimals", "-12345678901234,56785", 18, 4, 0,
       "-12.345.678.901.234,5679"},
      {"a negative tie away from zero", "-0,00005", 18, 4, 0, "-0,0001"},
      {"a negative that rounds to zero", "-0,00004", 18, 4, 0, "0,0000"},
      {"thirty decimals", "0,000000000000000000000000000001", 18, 30, 0,
       "0,000000000000000000000000000001"},
      {"thirty decimals cut to four", "0,000000000000000000000000000001", 18, 4, 0, "0,0000"},
      {"thirty significant digits", "12345678901234,5678901234567890", 18, 4, 0,
       "12.345.678.901.234,5679"},
  };
  for (const auto& p : primeri) {
    const Stevilo v = S(p.vrednost);
    // Each entry is held to the written text and not merely to the other, so a mistake common to
    // both can't pass as agreement.
    EXPECT_EQ(v.Oblikuj(p.natancnost, p.decimalke, p.sirina), p.pricakovano) << p.ime;
    EXPECT_EQ(v.OblikujTocno(p.natancnost, p.decimalke, p.sirina), p.pricakovano) << p.ime;
  }
}

// Ties at four decimals: R's rounding to even, then the sheet's rendering, on either path.
TEST(Stevilo, RoundsTiesToEvenAtFourDecimalsOnEitherPath) {
  struct Primer {
    const char* vrednost;
    const char* zaokrozeno;
  } primeri[] = {
      {"12345678901234,56785", "12.345.678.901.234,5678"},
      {"12345678901234,56775", "12.345.678.901.234,5678"},
      {"-12345678901234,56785", "-12.345.678.901.234,5678"},
      {"922337203685477,58085", "922.337.203.685.477,5808"},  // beyond 64 bits
      {"-922337203685477,58075", "-922.337.203.685.477,5808"},
      {"0,00005", "0,0000"},
      {"0,00015", "0,0002"},
  };
  for (const auto& p : primeri) {
    // Rounding to even has to come first. It leaves no tie for the rendering, which would round
    // away from zero: 12345678901234,56785 ends in ,5678 here, but in ,5679 when rendered
    // directly. Precision 20 is enough for the longest row, 15 integer digits and 4 decimals, so
    // it cuts nothing.
    const Stevilo v = S(p.vrednost).ZaokroziNa(4);
    EXPECT_EQ(v.Oblikuj(20, 4), p.zaokrozeno) << p.vrednost;
    EXPECT_EQ(v.OblikujTocno(20, 4), p.zaokrozeno) << p.vrednost;
  }
}

// Writes a 128-bit integer in decimal, for which std::to_string has no overload. Digits come off
// the low end and go in at the front; the do loop runs at least once, so zero gives "0". The sign
// is taken off first because % on a negative number gives negative digits. The smallest Int128 has
// no positive counterpart and must not be passed; the callers stay near 2^64.
std::string Cifre(Int128 v) {
  const bool minus = v < 0;
  if (minus) v = -v;
  std::string t;
  do {
    t.insert(t.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return minus ? "-" + t : t;
}

// Every mantissa a few steps around 10^18, 2^63, 10^19 and 2^64, at scales from none to the
// largest, with the precisions, decimals and widths the sheet's columns use and their extremes.
TEST(Stevilo, TheSixtyFourBitPathAgreesWithTheExactOneAroundItsLimits) {
  // The limits are widened to Int128 before 1 is added, since the sum would overflow in a signed
  // 64-bit type and wrap to 0 in an unsigned one. Around 1 and 5 the steps also reach zero and
  // small values of both signs.
  const Int128 meje[] = {1,
                         5,
                         Int128(1000000000000000000),
                         Int128(INT64_MAX),
                         Int128(INT64_MAX) + 1,
                         Int128(5000000000000000000),
                         Int128(10000000000000000000ULL),
                         Int128(UINT64_MAX),
                         Int128(UINT64_MAX) + 1};
  int primerjav = 0;
  for (const Int128 meja : meje)
    for (int korak = -3; korak <= 3; ++korak)
      for (const int skala : {0, 1, 4, 5, 9, 18, 19, 20, 30, 38})
        for (const int predznak : {1, -1}) {
          const Int128 m = (meja + korak) * predznak;
          // The exponent sets the scale without placing a comma by hand: mantissa 5 at scale 4 is
          // read from "5E-4", that is 0,0005.
          const auto v = Stevilo::Preberi(Cifre(m) + "E-" + std::to_string(skala), ',');
          ASSERT_TRUE(v) << Cifre(m);
          for (const int natancnost : {0, 1, 4, 14, 18, 19, 20, 40})
            for (const int decimalke : {0, 1, 2, 4, 6, 25})
              for (const int sirina : {0, 30}) {
                ASSERT_EQ(v->Oblikuj(natancnost, decimalke, sirina),
                          v->OblikujTocno(natancnost, decimalke, sirina))
                    << Cifre(m) << "E-" << skala << " (" << natancnost << ", " << decimalke << ", "
                    << sirina << ")";
                ++primerjav;
              }
        }
  // Guards against loops that quietly shrink: 9 limits × 7 steps × 10 scales × 2 signs are 1260
  // numbers, and 8 precisions × 6 decimals × 2 widths make 120960 comparisons.
  EXPECT_GT(primerjav, 100000);
}

// A fill copies number text that is already in the sheet's form. Whenever the check says so,
// reading and rendering the text gives it back; and what the sheet renders passes the check.
TEST(Stevilo, TextAlreadyInTheSheetsFormIsKnownAsSuch) {
  // The fixed seed repeats the same texts on each run of a build, so a failure can be reproduced.
  std::mt19937 nakljucno(7);
  const std::string znaki = "0123456789.,-";
  // Tells whether the check accepted the text. A refusal is no failure here; only accepted text
  // must come back unchanged, with precision and width both set to `natancnost`. The ASSERT macros
  // need a function returning void, hence EXPECT with an early return before `v` is used.
  const auto preveri = [](const std::string& t, int natancnost, int decimalke) {
    if (!JeOblikovano(t, natancnost, decimalke)) return false;
    const auto v = PreberiCelico(t, "");
    EXPECT_TRUE(v) << t;
    if (!v) return true;
    std::string nazaj;
    v->OblikujV(nazaj, natancnost, decimalke, natancnost);
    EXPECT_EQ(cp1250::trim(nazaj), t) << "(" << natancnost << ", " << decimalke << ")";
    // The width pads short text and never cuts long text: "0,50" at 8 comes back as 8 bytes, at 2
    // as its own 4.
    EXPECT_EQ(nazaj.size(), std::max(t.size(), static_cast<size_t>(natancnost))) << t;
    return true;
  };
  // Near misses: each must be refused or come back unchanged.
  for (const char* t : {"0",
                        "-0",
                        "00",
                        "01",
                        "0,50",
                        "-0,00",
                        "-0,01",
                        "1.234",
                        "1.234,5",
                        "1234",
                        "1.23",
                        ".123",
                        "1..234",
                        "1.234.567,0000",
                        "0.123",
                        "-1",
                        "123.456.789.012.345.678,00",
                        "12,",
                        ",5",
                        "1,2,3",
                        "--1",
                        "1-"})
    for (const int natancnost : {0, 2, 4, 8, 20})
      for (const int decimalke : {0, 1, 2, 4}) preveri(t, natancnost, decimalke);
  int sprejetih = 0;
  for (int k = 0; k < 200000; ++k) {
    std::string t(1 + nakljucno() % 12, '0');
    for (char& c : t) c = znaki[nakljucno() % znaki.size()];
    sprejetih += preveri(t, static_cast<int>(nakljucno() % 21), static_cast<int>(nakljucno() % 5));
  }
  // What the sheet itself renders is recognised.
  for (int k = 0; k < 20000; ++k) {
    const int decimalke = static_cast<int>(nakljucno() % 5);
    // A whole number from -50000000 to 49999999 with 0 to 5 decimals, such as "-1234E-2" for
    // -12,34. The cast comes before the subtraction because the generator's values are unsigned
    // and would wrap below zero.
    const std::string vnos =
        std::to_string(static_cast<long long>(nakljucno() % 100000000) - 50000000) + "E-" +
        std::to_string(nakljucno() % 6);
    const auto v = Stevilo::Preberi(vnos, ',');
    ASSERT_TRUE(v) << vnos;
    std::string t;
    v->OblikujV(t, 20, decimalke, 20);
    // Here a refusal does fail the test. At most 8 integer digits and 4 decimals stay well under
    // precision 20, so the text is never cut; the padding to 20 is trimmed off first.
    ASSERT_TRUE(preveri(cp1250::trim(t), 20, decimalke)) << t;
  }
  // Random texts are often refused, and preveri then checks nothing. This makes sure enough were
  // accepted for the round trip to be tested.
  EXPECT_GT(sprejetih, 100);
}

}  // namespace
}  // namespace kelmor
