/*
 * Checks how a number or text is displayed under an Excel format code, and how codes map to
 * built-in ids and to the Slovenian way of writing them. Codes are in the form the file stores,
 * with a point for decimals and a comma for groups, while the displayed text has the two swapped.
 */
#include "xlsx/number_format.h"

#include <gtest/gtest.h>

namespace kelmor::xlsx {
namespace {

struct FormatCase {
  const char* name;
  double value;
  const char* code;
  const char* shown;
};

TEST(ExcelNumberFormat, NumbersShowAsASlovenianExcelShowsThem) {
  // Dates are day counts: 45292 is 1 January 2024 and a fraction of .5 is noon. Day 59 is 28
  // February 1900, just before the 29 February that Excel wrongly counts. 2.675 lies slightly
  // below its decimal value in binary, so it must be rounded to 15 digits first to give 2,68. A
  // trailing comma divides by a thousand: 1500000 shows as 1.500.
  const FormatCase cases[] = {
      {"VAT with one decimal", 22, "0.0", "22,0"},
      {"reduced VAT", 9.5, "0.0", "9,5"},
      {"grouped with decimals", 1234.5, "#,##0.00", "1.234,50"},
      {"grouped millions", 1234567, "#,##0", "1.234.567"},
      {"negative grouped", -1234.5, "#,##0.00", "-1.234,50"},
      {"zero with decimals", 0, "#,##0.00", "0,00"},
      {"half rounds away from zero", 2.5, "0", "3"},
      {"rounding uses 15 digits", 2.675, "0.00", "2,68"},
      {"rounding carries", 9.999, "0.00", "10,00"},
      {"integer only", 1234.56, "0", "1235"},
      {"general integer", 22, "General", "22"},
      {"general decimals", 1234.5, "General", "1234,5"},
      {"general hides float noise", 0.1 + 0.2, "General", "0,3"},
      {"general small", 0.001, "General", "0,001"},
      {"general too wide", 123456789012.0, "General", "1,23457E+11"},
      {"general negative", -7.25, "General", "-7,25"},
      {"percent", 0.25, "0%", "25%"},
      {"scaled by thousand", 1500000, "#,##0,", "1.500"},
      {"literal prefix", 12, "\"kos \"0", "kos 12"},
      {"negative section", -5, "0;(0)", "(5)"},
      {"zero section", 0, "0;-0;\"-\"", "-"},
      {"optional decimals", 1.5, "0.##", "1,5"},
      {"no leading zero", 0.5, "#.00", ",50"},
      {"currency bracket", 1234.5, "[$€-424] #,##0.00", "€ 1.234,50"},
      {"colour bracket", -3, "0;[Red]-0", "-3"},
      {"scientific", 12345.678, "0.00E+00", "1,23E+04"},
      {"date", 45292, "d.m.yyyy", "1.1.2024"},
      {"date and time", 45292.5, "dd.mm.yyyy hh:mm", "01.01.2024 12:00"},
      {"built-in short date", 45658, "d.m.yyyy", "1.1.2025"},
      {"month name", 45337, "d. mmmm yyyy", "15. februar 2024"},
      {"before the phantom leap day", 59, "dd.mm.yyyy", "28.02.1900"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.code), c.shown) << c.name;
}

TEST(ExcelNumberFormat, TextsKeepTheirCharactersUnderTheTextFormat) {
  EXPECT_EQ(FormatText("00123", "@"), "00123");
  EXPECT_EQ(FormatText("abc", "General"), "abc");
  EXPECT_EQ(FormatText("abc", "0.00"), "abc");
  // The fourth section applies to text, with @ standing for the text itself; codes without such a
  // section show it unchanged.
  EXPECT_EQ(FormatText("abc", "0;-0;0;\"<\"@\">\""), "<abc>");
  EXPECT_TRUE(IsTextFormat("@"));
  EXPECT_FALSE(IsTextFormat("0.0"));
}

TEST(ExcelNumberFormat, ANumberUnderTheTextFormatShowsAsUnderGeneral) {
  EXPECT_EQ(FormatNumber(4650004, "@"), "4650004");
  EXPECT_EQ(FormatNumber(-1.5, "@"), "-1,5");
}

TEST(ExcelNumberFormat, BuiltInIdsAndSlovenianCodes) {
  EXPECT_EQ(BuiltinFormatCode(4), "#,##0.00");
  EXPECT_EQ(BuiltinFormatCode(49), "@");
  // An id without a built-in code gives an empty string, and a code without a built-in id gives
  // -1.
  EXPECT_EQ(BuiltinFormatCode(200), "");
  EXPECT_EQ(BuiltinFormatId("#,##0.00"), 4);
  EXPECT_EQ(BuiltinFormatId("0.0"), -1);
  EXPECT_EQ(FormatCodeFromLocal("#.##0,00"), "#,##0.00");
  EXPECT_EQ(FormatCodeFromLocal("#.##0"), "#,##0");
  // Only separators outside quotes are exchanged: the comma becomes a point, but the point in "
  // kg." stays.
  EXPECT_EQ(FormatCodeFromLocal("0,0\" kg.\""), "0.0\" kg.\"");
}

}  // namespace
}  // namespace kelmor::xlsx
