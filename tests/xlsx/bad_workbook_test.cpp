/*
 * Feeds the workbook reader damaged, oversized, encrypted and foreign input and checks that each
 * defect ends in an XlsxError with the right kind and text. The helpers start from the parts of a
 * minimal good workbook, change one thing, and have it zipped; some then patch bytes of the
 * finished archive. A table of cases runs through one loop that opens the bytes from memory.
 * Separate tests cover paths that cannot be read, sheet protection that cannot be checked, and
 * disordered rows, which must still be read correctly.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <initializer_list>

#include "fixtures.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Works on its own copy of the list, so one good package can serve many cases. A part that exists
// is replaced in place and keeps its position; an unknown name is added at the end.
Parts withPart(Parts parts, const std::string& name, const std::string& bytes) {
  for (auto& p : parts)
    if (p.first == name) {
      p.second = bytes;
      return parts;
    }
  parts.emplace_back(name, bytes);
  return parts;
}

// Removes the part alone. Whatever refers to it stays, which is how a case gets a reference that
// leads nowhere.
Parts withoutPart(Parts parts, const std::string& name) {
  std::erase_if(parts, [&](const auto& p) { return p.first == name; });
  return parts;
}

// The workbook's relationships: its sheet and one more part of the given type.
std::string relsWith(const std::string& type, const std::string& target) {
  // The type is the last piece of the relationship's address, so "styles" gives
  // ".../relationships/styles". The result replaces the whole relationships part, which is why the
  // sheet has to be listed again as rId1.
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

// The worksheet and sheetData elements are left open: a case adds its rows and the closing tags,
// or omits the tags to get broken XML.
const std::string kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";

// Empty entries keep the table small for its count, so it is the number of strings that goes over
// the limit and not their size.
std::string manyStrings(size_t n) {
  std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  sst.reserve(n * 12 + 100);
  for (size_t i = 0; i < n; ++i) sst += "<si><t/></si>";
  return sst + "</sst>";
}

// The archive with the unpacked size that the central directory states for `part` changed by
// `delta`: a lying size must not make the reader trust it.
std::string withStatedSize(std::string zip, const std::string& part, int64_t delta) {
  // Walks the central directory by its entry signature. In an entry the unpacked size is at offset
  // 24, the length of the name at 28 and the name itself at 46.
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
       at = zip.find("PK\x01\x02", at + 4)) {
    auto u16 = [&](size_t o) {
      return size_t(uint8_t(zip[at + o])) | size_t(uint8_t(zip[at + o + 1])) << 8;
    };
    // Compares the entry's full name, so a part whose name merely begins the same way is not
    // touched.
    if (zip.compare(at + 46, u16(28), part) != 0) continue;
    uint32_t size = 0;
    // The size is little-endian, so it is put together from the highest byte down and written back
    // from the lowest up.
    for (int k = 3; k >= 0; --k) size = size << 8 | uint8_t(zip[at + 24 + size_t(k)]);
    // The sum is made in 64 signed bits so that a negative delta works: a size of 300 with -10
    // becomes 290.
    size = uint32_t(int64_t(size) + delta);
    for (int k = 0; k < 4; ++k) zip[at + 24 + size_t(k)] = char(size >> (8 * k));
  }
  return zip;
}

// The archive with the part marked as encrypted in its local header and the central directory.
std::string withEncryptedPart(std::string zip, const std::string& part) {
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
       at = zip.find("PK\x01\x02", at + 4)) {
    // Reads a little-endian number at an absolute offset, unlike u16 above, which counts from the
    // entry.
    auto u = [&](size_t o, int bytes) {
      size_t v = 0;
      for (int k = bytes - 1; k >= 0; --k) v = v << 8 | uint8_t(zip[o + size_t(k)]);
      return v;
    };
    if (zip.compare(at + 46, u(at + 28, 2), part) != 0) continue;
    // Bit 0 of the flags marks encryption. The data stays as it was, so the reader has to go by
    // the flag.
    zip[at + 8] = char(zip[at + 8] | 1);
    // The entry holds the offset of the part's local header, whose flags are at offset 6. Both
    // copies are set so that they agree.
    const size_t local = u(at + 42, 4);
    zip[local + 6] = char(zip[local + 6] | 1);
  }
  return zip;
}

// An OLE compound file with the named streams in its directory: how a workbook with a password
// to open is stored (EncryptionInfo, EncryptedPackage), and an old binary workbook (Workbook).
std::string compoundFile(std::initializer_list<std::string> streams) {
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // The header fills 512 bytes and each directory entry 128, so three streams give 512 + 3 * 128 =
  // 896 bytes. Apart from the signature and the names everything is zero.
  bytes.resize(512, '\0');
  for (const std::string& name : streams) {
    std::string entry;
    // Names are stored as UTF-16, low byte first. For ASCII that is the letter followed by a zero
    // byte, so "Workbook" takes 16 bytes.
    for (char c : name) entry.append({c, '\0'});
    entry.resize(128, '\0');
    bytes += entry;
  }
  return bytes;
}

// The input is a function and not a string, so a large one, such as the image of 130 MB, exists
// only while its own case runs.
struct BadCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* message;  // a piece of the expected message
  XlsxError::Kind kind;
};

// The lambdas capture good by reference, which holds because the table and the loop live in the
// same scope.
TEST(ExcelBadWorkbook, EachDefectGetsAClearMessageAndItsKind) {
  using test::MinimalParts;
  using test::ZipOf;
  using Kind = XlsxError::Kind;
  const Parts good = MinimalParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  const BadCase cases[] = {
      {"text file", [] { return std::string("Sklop;Opis\n1;gaza\n"); }, "not a zip archive",
       Kind::NotAWorkbook},
      {"empty file", [] { return std::string(); }, "not a zip archive", Kind::NotAWorkbook},
      {"cut-off zip",
       [&] {
         // The central directory stands at the end of a zip, so half of the archive has parts but
         // no directory.
         std::string z = ZipOf(good);
         return z.substr(0, z.size() / 2);
       },
       "bad.xlsx: ", Kind::Damaged},
      {"no content types", [&] { return ZipOf(withoutPart(good, "[Content_Types].xml")); },
       "[Content_Types].xml is missing", Kind::NotAWorkbook},
      {"no package relationships", [&] { return ZipOf(withoutPart(good, "_rels/.rels")); },
       "part _rels/.rels is missing", Kind::Damaged},
      {"no sheet part", [&] { return ZipOf(withoutPart(good, "xl/worksheets/sheet1.xml")); },
       "part xl/worksheets/sheet1.xml of the active sheet is missing", Kind::Damaged},
      {"broken sheet XML",
       [&] { return ZipOf(withPart(good, "xl/worksheets/sheet1.xml", kSheet + "<row r=\"1\">")); },
       "xl/worksheets/sheet1.xml is not well-formed XML", Kind::Damaged},
      {"broken workbook XML",
       [&] { return ZipOf(withPart(good, "xl/workbook.xml", "<workbook><sheets>")); },
       "xl/workbook.xml is not well-formed XML", Kind::Damaged},
      {"broken styles",
       [&] {
         // The styles part must also be named in the relationships, since that is how the workbook
         // points to it.
         Parts p = withPart(good, "xl/styles.xml", "<styleSheet><fonts>");
         p = withPart(p, "xl/_rels/workbook.xml.rels", relsWith("styles", "styles.xml"));
         return ZipOf(p);
       },
       "part styles is not well-formed XML", Kind::Damaged},
      {"no sheets",
       [&] {
         // This XML is well-formed, so the error must come from the empty sheet list and not from
         // the parser.
         return ZipOf(withPart(good, "xl/workbook.xml",
                               "<workbook "
                               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                               "main\"><sheets/></workbook>"));
       },
       "the workbook has no sheets", Kind::Damaged},
      {"cell address beyond the last column",
       [&] {
         // XFD is the last column of a sheet, number 16384, so XFE is the first address outside
         // it.
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet + "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"));
       },
       "cell address \"XFE1\" is outside the sheet", Kind::Damaged},
      {"row number beyond the last row",
       [&] {
         // One above the last row, 1048576.
         return ZipOf(withPart(good, "xl/worksheets/sheet1.xml",
                               kSheet + "<row r=\"1048577\"/></sheetData></worksheet>"));
       },
       "row number \"1048577\" is outside the sheet", Kind::Damaged},
      {"number cell holding text",
       [&] {
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet + "<row r=\"2\"><c r=\"B2\"><v>abc</v></c></row></sheetData></worksheet>"));
       },
       "cell B2 holds \"abc\", which is not a number", Kind::Damaged},
      {"shared string that does not exist",
       [&] {
         // A cell of type "s" holds an index into the shared string table, here one that the table
         // does not have.
         return ZipOf(withPart(
             good, "xl/worksheets/sheet1.xml",
             kSheet +
                 "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData></worksheet>"));
       },
       "refers to shared string \"7\", which the table does not have", Kind::Damaged},
      {"sheet part stated larger than it unpacks",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", 1000); }, "damaged",
       Kind::Damaged},
      {"sheet part stated smaller than it unpacks",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", -10); }, "damaged",
       Kind::Damaged},
      {"sheet part stated beyond what deflate can pack",
       [&] { return withStatedSize(ZipOf(good), "xl/worksheets/sheet1.xml", 100'000'000); },
       "damaged", Kind::Damaged},
      {"zip bomb",
       [&] { return ZipOf(withPart(good, "xl/media/image1.png", std::string(130u << 20, '\0'))); },
       "part xl/media/image1.png unpacks to more than 128 MB", Kind::TooLarge},
      {"huge shared string table",
       [&] {
         // One entry more than the permitted 1000000, so the case sits right at the limit.
         Parts p = withPart(good, "xl/sharedStrings.xml", manyStrings(1'000'001));
         p = withPart(p, "xl/_rels/workbook.xml.rels",
                      relsWith("sharedStrings", "sharedStrings.xml"));
         return ZipOf(p);
       },
       "the shared string table has more than 1000000 entries", Kind::TooLarge},
      {"a part marked as encrypted",
       [&] { return withEncryptedPart(ZipOf(good), "xl/worksheets/sheet1.xml"); },
       "part xl/worksheets/sheet1.xml is encrypted", Kind::Encrypted},
      {"a workbook with a password to open",
       [] {
         // The message is the same as for any file that is no zip. The names of the streams decide
         // the kind: these two give Encrypted, while Workbook in the next case gives NotAWorkbook.
         return compoundFile({"Root Entry", "EncryptionInfo", "EncryptedPackage"});
       },
       "not a zip archive", Kind::Encrypted},
      {"an old binary workbook",
       [] {
         return compoundFile({"Root Entry", "Workbook"});
       },
       "not a zip archive", Kind::NotAWorkbook},
      {"a package whose main part is no workbook",
       [&] { return ZipOf(withPart(good, "xl/workbook.xml", "<document/>")); },
       "part xl/workbook.xml is not a workbook", Kind::NotAWorkbook},
      {"a chart sheet active",
       [&] {
         // The part is present and well-formed, but its root element is chartsheet, so the file
         // counts as unsupported and not as damaged.
         return ZipOf(withPart(good, "xl/worksheets/sheet1.xml",
                               "<chartsheet xmlns=\"http://schemas.openxmlformats.org/"
                               "spreadsheetml/2006/main\"><sheetPr/></chartsheet>"));
       },
       "is not a worksheet", Kind::Unsupported},
  };
  for (const auto& c : cases) {
    // Built outside the try, so that an error caught below can only come from opening.
    std::string bytes = c.bytes();
    try {
      Workbook::openBytes(bytes, "bad.xlsx");
      ADD_FAILURE() << c.name << ": opened without an error";
    } catch (const XlsxError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
      // rfind with position 0 looks at the start of the text alone, so the result is 0 only if the
      // message begins with the label.
      EXPECT_EQ(message.rfind("bad.xlsx: ", 0), 0u)
          << c.name << ": the message names the file: " << message;
      EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << message;
      EXPECT_EQ(e.label(), "bad.xlsx") << c.name;
      // Ties the pieces together: what() must be the label, a colon with a space, and the detail,
      // so a caller can word a message of its own from them.
      EXPECT_EQ("bad.xlsx: " + e.detail(), message) << c.name;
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
    EXPECT_EQ(e.kind(), XlsxError::Kind::CannotRead);
    // The system's error number has to survive in the exception, as it tells a missing file from
    // other reasons.
    EXPECT_EQ(e.errorNumber(), ENOENT);
    EXPECT_EQ(e.label(), "/nonexistent/IMPORT.xlsx");
  }
}

// On Linux a folder can be opened for reading and fails only when it is read, so a check of the
// opening alone would miss it.
TEST(ExcelBadWorkbook, AFolderIsNoFileToRead) {
  test::TempDir dir;
  try {
    Workbook::open(dir.path());
    FAIL() << "opened a folder";
  } catch (const XlsxError& e) {
    EXPECT_EQ(e.kind(), XlsxError::Kind::CannotRead) << e.what();
    EXPECT_EQ(e.errorNumber(), EISDIR) << e.what();
  }
}

TEST(ExcelBadWorkbook, HostileSpinCountIsRefusedInsteadOfHanging) {
  auto parts = test::MinimalParts("");
  // Relies on the sheet being the last part that MinimalParts returns.
  parts.back().second = kSheet +
                        "</sheetData><sheetProtection algorithmName=\"SHA-512\" hashValue=\"AA==\" "
                        "saltValue=\"AA==\" spinCount=\"2000000000\" sheet=\"1\"/></worksheet>";
  // Opening succeeds, because the spin count matters only when a password is checked. It states
  // how many times the hash is repeated, so two thousand million rounds would keep unprotect busy
  // for a very long time.
  auto wb = Workbook::openBytes(test::ZipOf(parts), "bad.xlsx");
  try {
    wb.unprotect("x");
    ADD_FAILURE() << "checked";
  } catch (const XlsxError& e) {
    EXPECT_EQ(e.kind(), XlsxError::Kind::Damaged) << e.what();
  }
  // A refused check must leave the protection on.
  EXPECT_TRUE(wb.isProtected());
}

// The spin count is 1 here, so the refusal is due to the algorithm's name and comes with another
// kind than the case above.
TEST(ExcelBadWorkbook, ProtectionWithAnotherAlgorithmIsUnsupported) {
  auto parts = test::MinimalParts("");
  parts.back().second = kSheet +
                        "</sheetData><sheetProtection algorithmName=\"MD5\" hashValue=\"AA==\" "
                        "saltValue=\"AA==\" spinCount=\"1\" sheet=\"1\"/></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "bad.xlsx");
  try {
    wb.unprotect("x");
    ADD_FAILURE() << "checked";
  } catch (const XlsxError& e) {
    EXPECT_EQ(e.kind(), XlsxError::Kind::Unsupported) << e.what();
  }
  EXPECT_TRUE(wb.isProtected());
}

TEST(ExcelBadWorkbook, DisorderedRowsAndCellsAreReadInOrder) {
  // Row 3 stands before row 1 and B3 before A3. The cells of row 1 have no address, so their
  // position in the row gives it: 5 lands in A1 and 6 in B1.
  auto parts = test::MinimalParts(
      "<row r=\"3\"><c r=\"B3\"><v>2</v></c><c r=\"A3\"><v>1</v></c></row>"
      "<row r=\"1\"><c><v>5</v></c><c><v>6</v></c></row>");
  auto wb = Workbook::openBytes(test::ZipOf(parts), "odd.xlsx");
  EXPECT_EQ(wb.value("A3").number, 1);
  EXPECT_EQ(wb.value("B3").number, 2);
  EXPECT_EQ(wb.value("B1").number, 6) << "a cell without address follows the one before";
  // Saving and reading again shows that the sorted cells are also written under their right
  // addresses.
  auto back = Workbook::openBytes(wb.toBytes(), "again.xlsx");
  EXPECT_EQ(back.value("A3").number, 1);
}

}  // namespace
}  // namespace kelmor::xlsx
