// libFuzzer target for the workbook reader. An input that starts with "PK" is a whole .xlsx
// file. Any other input is a list of parts, each introduced by a line "==> name", packed into a
// valid archive over a minimal workbook; so mutations reach the XML readers instead of dying
// at the zip's checksums. Either way the reader must open the workbook or throw XlsxError, and
// a workbook that opens must survive reading, changing and writing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "xlsx/internal/package.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

using namespace kelmor::xlsx;

namespace {

Package minimalWorkbook() {
  Package pkg;
  pkg.set("[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  pkg.set("_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  pkg.set("xl/workbook.xml",
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  pkg.set(
      "xl/_rels/workbook.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId3\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
      "Target=\"sharedStrings.xml\"/></Relationships>");
  pkg.set("xl/worksheets/sheet1.xml",
          "<worksheet "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></"
          "worksheet>");
  pkg.set("xl/styles.xml",
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
  pkg.set("xl/sharedStrings.xml",
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
  return pkg;
}

std::string packParts(std::string_view text) {
  Package pkg = minimalWorkbook();
  const std::string_view mark = "==> ";
  size_t at = text.find(mark);
  while (at != std::string_view::npos) {
    size_t nameEnd = text.find('\n', at);
    if (nameEnd == std::string_view::npos) break;
    std::string name(text.substr(at + mark.size(), nameEnd - at - mark.size()));
    size_t next = text.find(mark, nameEnd);
    std::string_view body = text.substr(
        nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd - 1);
    if (!name.empty()) pkg.set(name, std::string(body));
    at = next;
  }
  return pkg.toBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadLimits limits;
  limits.maxPartBytes = 8u << 20;  // small enough for fast runs; the same checks as the defaults
  limits.maxTotalBytes = 16u << 20;
  limits.maxSharedStrings = 100000;
  try {
    std::string bytes = input.substr(0, 2) == "PK" ? std::string(input) : packParts(input);
    Workbook wb = Workbook::openBytes(bytes, "fuzz.xlsx", limits);
    int rows = std::min(wb.lastRow(), 50), columns = std::min(wb.lastColumn(), 20);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        wb.value(r, c);
        wb.displayText(r, c);
        wb.format(r, c);
      }
    wb.columnWidth(1);
    wb.protectedRanges();
    wb.isProtected();
    wb.printTitleRows();
    wb.setPrintTitleRows(1, 1);
    wb.insertRow(2);
    wb.deleteColumn(1);
    wb.setValue(1, 1, "12.5");
    wb.autoFitColumns();
    wb.autoFitRows();
    try {
      wb.setPageSetup(wb.pageSetup());  // refused when the file's own values are out of range
    } catch (const XlsxError&) {
    }
    Workbook::openBytes(wb.toBytes(), "again.xlsx", limits);
  } catch (const XlsxError&) {
  }
  return 0;
}
