#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

Parts withPart(Parts parts, const std::string& name, const std::string& bytes) {
  for (auto& p : parts)
    if (p.first == name) {
      p.second = bytes;
      return parts;
    }
  parts.emplace_back(name, bytes);
  return parts;
}

Parts withoutPart(Parts parts, const std::string& name) {
  std::erase_if(parts, [&](const auto& p) { return p.first == name; });
  return parts;
}

// The workbook's relationships: its sheet and one more part of the given type.
std::string relsWith(const std::string& type, const std::string& target) {
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         ns +
         "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" +
         ns + type + "\" Target=\"" + target +
         "\"/>"
         "</Relationships>";
}

const std::string kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";

std::string manyStrings(size_t n) {
  std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  sst.reserve(n * 12 + 100);
  for (size_t i = 0; i < n; ++i) sst += "<si><t/></si>";
  return sst + "</sst>";
}

// The archive with the unpacked size that the central directory states for `part` changed by
// `delta`: a lying size must not make the reader trust it.
std::string withStatedSize(std::string zip, const std::string& part, int64_t delta) {
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
       at = zip.find("PK\x01\x02", at + 4)) {
    auto u16 = [&](size_t o) {
      return size_t(uint8_t(zip[at + o])) | size_t(uint8_t(zip[at + o + 1])) << 8;
    };
    if (zip.compare(at + 46, u16(28), part) != 0) continue;
    uint32_t size = 0;
    for (int k = 3; k >= 0; --k) size = size << 8 | uint8_t(zip[at + 24 + size_t(k)]);
    size = uint32_t(int64_t(size) + delta);
    for (int k = 0; k < 4; ++k) zip[at + 24 + size_t(k)] = char(size >> (8 * k));
  }
  return zip;
}

struct BadCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* message;  // a piece of the expected message
};

TEST(ExcelBadWorkbook, EachDefectGetsAClearMessage) {
  using test::MinimalParts;
  using test::ZipOf;
  const Parts good = MinimalParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  const BadCase cases[] = {
      {"text file", [] { return std::string("Sklop;Opis\n1;gaza\n"); }, "not a zip archive"},
      {"empty file", [] { return std::string(); }, "not a zip archive"},
      {"cut-off zip",
       [&] {
         std::string z = ZipOf(good);
         return z.substr(0, z.size() / 2);
       },
       "bad.xlsx: "},
      {"no content types", [&] { return ZipOf(withoutPart(good, "[Content_Types].xml")); },
       "[Content_Types].xml is missing"},
      {"no package relationships", [&] { return ZipOf(withoutPart(good, "_rels/.rels")); },
       "part _rels/.rels is missing"},
      {"no sheet part", [&] { return ZipOf(withoutPart(good, "xl/worksheets/sheet1.xml")); },
       "part xl/worksheets/sheet1.xml of the active sheet is missing"},
      {"broken sheet XML",
       [&] { return ZipOf(withPart(good, "xl/worksheets/sheet1.xml", kSheet + "<row r=\"1\">")); },
       "xl/worksheets/sheet1.xml is not well-formed XML"},
      {"broken workbook XML",
       [&] { return ZipOf(withPart(good, "xl/workbook.xml", "<workbook><sheets>")); },
       "xl/workbook.xml is not well-formed XML"},
      {"broken styles",
       [&] {
         Parts p = withPart(good, "xl/styles.xml", "<styleSheet><fonts>");
         p = withPart(p, "xl/_rels/workbook.xml.rels", relsWith("styles", "styles.xml"));
         return ZipOf(p);
       },
       "part styles is not well-formed XML"},
      {"no sheets",
       [&] {
         return ZipOf(withPart(good, "xl/workbook.xml",
                               "<workbook "
                               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main\"><sheets/></workbook>"));
       },
       "the workbook has no sheets"},
      {"cell address beyond the last column",
       [&] {
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"));
       },
       "cell address \"XFE1\" is outside the sheet"},
      {"row number beyond the last row",
       [&] {
         return ZipOf(withPart(good, "xl/worksheets/sheet1.xml",
                               kSheet + "<row r=\"1048577\"/></sheetData></worksheet>"));
       },
       "row number \"1048577\" is outside the sheet"},
      {"number cell holding text",
       [&] {
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet + "<row r=\"2\"><c r=\"B2\"><v>abc</v></c></row></sheetData></worksheet>"));
       },
       "cell B2 holds \"abc\", which is not a number"},
      {"shared string that does not exist",
       [&] {
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet +
                 "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData></worksheet>"));
       },
       "refers to shared string \"7\", which the table does not have"},
      {"sheet part stated larger than it unpacks",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", 1000); }, "damaged"},
      {"sheet part stated smaller than it unpacks",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", -10); }, "damaged"},
      {"sheet part stated beyond what deflate can pack",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", 100'000'000); },
       "damaged"},
      {"zip bomb",
       [&] { return ZipOf(withPart(good, "xl/media/image1.png", std::string(130u << 20, '\0'))); },
       "part xl/media/image1.png unpacks to more than 128 MB"},
      {"huge shared string table",
       [&] {
         Parts p = withPart(good, "xl/sharedStrings.xml", manyStrings(1'000'001));
         p = withPart(p, "xl/_rels/workbook.xml.rels",
                      relsWith("sharedStrings", "sharedStrings.xml"));
         return ZipOf(p);
       },
       "the shared string table has more than 1000000 entries"},
  };
  for (const auto& c : cases) {
    std::string bytes = c.bytes();
    try {
      Workbook::openBytes(bytes, "bad.xlsx");
      ADD_FAILURE() << c.name << ": opened without an error";
    } catch (const XlsxError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
      EXPECT_EQ(message.rfind("bad.xlsx: ", 0), 0u)
          << c.name << ": the message names the file: " << message;
    }
  }
}

TEST(ExcelBadWorkbook, MissingFileIsNamed) {
  try {
    Workbook::open("/nonexistent/IMPORT.xlsx");
    FAIL() << "opened a missing file";
  } catch (const XlsxError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/IMPORT.xlsx: cannot open"),
              std::string::npos)
        << e.what();
  }
}

TEST(ExcelBadWorkbook, HostileSpinCountIsRefusedInsteadOfHanging) {
  auto parts = test::MinimalParts("");
  parts.back().second = kSheet +
                        "</sheetData><sheetProtection algorithmName=\"SHA-512\" hashValue=\"AA==\" "
                        "saltValue=\"AA==\" spinCount=\"2000000000\" sheet=\"1\"/></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "bad.xlsx");
  EXPECT_THROW(wb.unprotect("x"), XlsxError);
  EXPECT_TRUE(wb.isProtected());
}

TEST(ExcelBadWorkbook, DisorderedRowsAndCellsAreReadInOrder) {
  auto parts = test::MinimalParts(
      "<row r=\"3\"><c r=\"B3\"><v>2</v></c><c r=\"A3\"><v>1</v></c></row>"
      "<row r=\"1\"><c><v>5</v></c><c><v>6</v></c></row>");
  auto wb = Workbook::openBytes(test::ZipOf(parts), "odd.xlsx");
  EXPECT_EQ(wb.value("A3").number, 1);
  EXPECT_EQ(wb.value("B3").number, 2);
  EXPECT_EQ(wb.value("B1").number, 6) << "a cell without address follows the one before";
  auto back = Workbook::openBytes(wb.toBytes(), "again.xlsx");
  EXPECT_EQ(back.value("A3").number, 1);
}

}  // namespace
}  // namespace kelmor::xlsx
