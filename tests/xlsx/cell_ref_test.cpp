/*
 * Checks the translation between row and column numbers and A1 addresses, and the parsing of
 * ranges. Valid addresses go through both directions, so the writer and the parser must agree with
 * the table and with each other. Bad numbers throw from CellRC, while bad text gives an empty
 * result from ParseCell but an exception from CellRange::parse.
 */
#include "xlsx/cell_ref.h"

#include <gtest/gtest.h>

#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

struct AddressCase {
  const char* name;
  int row;
  int column;
  const char* address;
};

TEST(ExcelCellRef, CellRCWritesRowAndColumnAsA1) {
  // Column letters count in base 26 without a zero digit: ZZ is 26*26+26 = 702, so 703 needs a
  // third letter, and XFD is 24*676+6*26+4 = 16384, the last column.
  const AddressCase cases[] = {
      {"first cell", 1, 1, "A1"},
      {"last single letter", 1, 26, "Z1"},
      {"first two letters", 1, 27, "AA1"},
      {"AZ", 1, 52, "AZ1"},
      {"BA", 1, 53, "BA1"},
      {"last two letters", 1, 702, "ZZ1"},
      {"three letters", 1, 703, "AAA1"},
      {"bottom right", 1048576, 16384, "XFD1048576"},
      {"row in the middle", 5000, 13, "M5000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellRC(c.row, c.column), c.address) << c.name;
    auto back = ParseCell(c.address);
    // The assertion stops the test here because the next lines dereference the result.
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(back->row, c.row) << c.name;
    EXPECT_EQ(back->column, c.column) << c.name;
  }
}

TEST(ExcelCellRef, AddressesOutsideTheSheetAreRefused) {
  EXPECT_THROW(CellRC(0, 1), XlsxError);
  EXPECT_THROW(CellRC(1, 0), XlsxError);
  EXPECT_THROW(CellRC(1048577, 1), XlsxError);
  EXPECT_THROW(CellRC(1, 16385), XlsxError);
  // Each text breaks one rule: row or column out of bounds, parts swapped or absent, a leading
  // zero, too many letters, a trailing space.
  for (const char* bad : {"A0", "XFE1", "A1048577", "1A", "A", "", "A01", "AAAA1", "A1 "})
    EXPECT_FALSE(ParseCell(bad)) << bad;
  EXPECT_EQ(ParseCell("$C$7"), (CellPos{7, 3}));
}

TEST(ExcelCellRef, RangesOfEveryKindParse) {
  // The expected ranges are first row, first column, last row, last column, so "D9:B2" must come
  // out with its corners put in order.
  struct Case {
    const char* text;
    CellRange range;
  } cases[] = {
      {"B2:D9", {2, 2, 9, 4}},
      {"D9:B2", {2, 2, 9, 4}},
      {"C5", {5, 3, 5, 3}},
      {"$G$5:$M$20", {5, 7, 20, 13}},
      {"C:E", CellRange::columns(3, 5)},
      {"3:5", CellRange::rows(3, 5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellRange::parse(c.text), c.range) << c.text;
  }
  EXPECT_EQ(CellRange::columns(3, 5).toString(), "C:E");
  EXPECT_EQ(CellRange::parse("G5:M20").toString(), "G5:M20");
  for (const char* bad : {"A1:B", "1:B", "A:1", "", ":", "A1:", "ZZZZ:A"})
    EXPECT_THROW(CellRange::parse(bad), XlsxError) << bad;
}

}  // namespace
}  // namespace kelmor::xlsx
