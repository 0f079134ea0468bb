// The rows of a sheet part are read by a scanner of our own, not by pugixml; these cases hold
// it to what an XML reader must make of the text.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

constexpr char kNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook whose sheet part is the given text.
Workbook withSheet(const std::string& sheet) {
  // Index 4 is the place of the sheet part in the list that MinimalParts returns, so this helper
  // depends on the fixture's order of parts. Its text is replaced whole, namespace declaration
  // included.
  auto parts = test::MinimalParts("");
  parts[4].second = sheet;
  return Workbook::openBytes(test::ZipOf(parts), "sheet.xlsx");
}

// The prefix comes with its colon: "x:" gives x:worksheet and x:sheetData, and substr(0, 1) takes
// the "x" for xmlns:x. A prefix must therefore be one letter and a colon; without one the
// namespace is declared as the default. The rows are pasted in unescaped and unchecked, which lets
// the cases below pass broken markup.
std::string sheetOf(const std::string& rows, const std::string& prefix = "") {
  std::string xmlns = prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix.substr(0, 1) + "=\"";
  return "<" + prefix + "worksheet" + xmlns + kNs + "\"><" + prefix + "sheetData>" + rows + "</" +
         prefix + "sheetData></" + prefix + "worksheet>";
}

// Each case opens a whole workbook and compares one cell as it is displayed, so a number goes
// through the display rules too: 12.5 in the CDATA case is expected as 12,5 with a decimal comma.
TEST(ExcelSheetReader, CellsReadAsAnXmlReaderReadsThem) {
  struct Case {
    const char* name;
    std::string sheet;
    const char* cell;
    const char* text;  // the displayed text
  } cases[] = {
      {"named entities in an inline string",
       sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a &lt;b&gt; &amp; "
               "&quot;c&quot; &apos;d&apos;</t></is></c></row>"),
       "A1", "a <b> & \"c\" 'd'"},
      {"character references, decimal and hexadecimal",
       sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&#268;&#x161;&#x1F600;</t></is>"
               "</c></row>"),
       "A1", "Čš😀"},
      {"an unknown entity stays as written",
       sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&xxe; &#;</t></is></c></row>"),
       "A1", "&xxe; &#;"},
      {"a line end CR LF reads as LF",
       sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>"),
       "A1", "a\nb\nc"},
      {"runs of a rich inline string, without the phonetic run",
       sheetOf("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>Ga</t></r>"
               "<r><t>za</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c></row>"),
       "A1", "Gaza"},
      {"a value in a CDATA section",
       sheetOf("<row r=\"1\"><c r=\"A1\"><v><![CDATA[12.5]]></v></c></row>"), "A1", "12,5"},
      {"single quotes, blanks around =, comments and a processing instruction",
       sheetOf("<row r = '2'><!-- <c r=\"A2\"><v>9</v></c> --><?pi x?><c r='B2' ><v>7</v></c>"
               "</row>"),
       "B2", "7"},
      {"the comment's cell is no cell",
       sheetOf("<row r='2'><!-- <c r=\"A2\"><v>9</v></c> --><c r='B2'><v>7</v></c></row>"), "A2",
       ""},
      {"elements with a namespace prefix",
       sheetOf("<x:row r=\"3\"><x:c r=\"C3\" t=\"str\"><x:f>\"a\"&amp;\"b\"</x:f><x:v>ab</x:v>"
               "</x:c></x:row>",
               "x:"),
       "C3", "ab"},
      {"unknown elements in rows and cells are passed over",
       sheetOf("<row r=\"1\"><extLst><ext><c r=\"A1\"><v>5</v></c></ext></extLst>"
               "<c r=\"B1\"><extLst/><v>6</v></c></row>"),
       "B1", "6"},
      {"a self-closing row and cell",
       sheetOf("<row r=\"1\"/><row r=\"2\"><c r=\"A2\"/><c r=\"B2\"><v>3</v></c></row>"), "B2",
       "3"},
      {"a part in UTF-16 with its byte order mark",
       [] {
         std::string utf8 = sheetOf(
             "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Žiga</t>"
             "</is></c></row>");
         // The bytes FF FE mark little-endian UTF-16, so the loop below must write the low byte of
         // each unit first.
         std::string utf16 = "\xFF\xFE";
         for (size_t i = 0; i < utf8.size(); ++i) {
           unsigned char c = utf8[i];
           unsigned cp = c;
           // Handles one-byte and two-byte UTF-8 sequences only, which is enough for this text. Ž
           // is C5 BD: (0x05 << 6) | 0x3D = 0x17D, written as 7D 01. The ++i also consumes the
           // second byte, so the loop does not read it as a character of its own.
           if (c >= 0xC0) cp = ((c & 0x1F) << 6) | (utf8[++i] & 0x3F);
           utf16 += char(cp & 0xFF);
           utf16 += char(cp >> 8);
         }
         return utf16;
       }(),
       "A1", "Žiga"},
  };
  for (const auto& c : cases) {
    try {
      // Opening happens inside the try, so a sheet that is refused is reported under its case's
      // name and the remaining cases still run.
      EXPECT_EQ(withSheet(c.sheet).displayText(c.cell), c.text) << c.name;
    } catch (const XlsxError& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

TEST(ExcelSheetReader, FormulasKeepTheirAttributesAndCachedResults) {
  auto wb = withSheet(sheetOf(
      "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A2\" si=\"0\">B1*2</f><v>4</v></c>"
      "<c r=\"B1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"C1\" t=\"b\"><v>1</v></c></row>"));
  EXPECT_EQ(wb.value("A1").formula, "B1*2");
  EXPECT_EQ(wb.value("A1").number, 4);
  EXPECT_EQ(wb.value("B1").kind, CellValue::Kind::Error);
  EXPECT_EQ(wb.displayText("B1"), "#DIV/0!");
  EXPECT_EQ(wb.displayText("C1"), "TRUE");
  // The second round shows that the formula and the cached error outlast writing, not just the
  // first reading.
  auto back = Workbook::openBytes(wb.toBytes(), "again.xlsx");
  EXPECT_EQ(back.value("A1").formula, "B1*2");
  EXPECT_EQ(back.displayText("B1"), "#DIV/0!");
}

// The last two cases differ in where the text fails: one stops while a row is still open, the
// other goes wrong only after the rows have been read to their end.
TEST(ExcelSheetReader, BrokenMarkupIsNoXml) {
  const struct {
    const char* name;
    std::string sheet;
  } cases[] = {
      {"mismatched end tag", sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>")},
      {"unclosed start tag", sheetOf("<row r=\"1\"><c r=\"A1\"")},
      {"attribute without quotes", sheetOf("<row r=1/>")},
      {"unclosed comment", sheetOf("<row r=\"1\"/><!-- ")},
      {"the part ends inside the rows",
       std::string("<worksheet xmlns=\"") + kNs + "\"><sheetData><row r=\"1\">"},
      {"a broken element after the rows", sheetOf("") + "<pageMargins left=\"0.7\"</worksheet>"},
  };
  for (const auto& c : cases) {
    try {
      // The result is dropped on purpose: opening alone must throw, before any cell is asked for.
      withSheet(c.sheet);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const XlsxError& e) {
      // Only this fragment is compared, so the rest of the message may name the part or the
      // position as it likes.
      EXPECT_NE(std::string(e.what()).find("is not well-formed XML"), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace kelmor::xlsx
