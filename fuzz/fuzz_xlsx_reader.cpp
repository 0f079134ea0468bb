// libFuzzer target for the workbook reader. An input that starts with "PK" is a whole .xlsx
// file. Any other input is a list of parts, each introduced by a line "==> name", packed into a
// valid archive over a minimal workbook; so mutations reach the XML readers instead of dying
// at the zip's checksums. Either way the reader must open the workbook or throw XlsxError of a
// kind the user can be told, and a workbook that opens must survive reading, changing and writing.
// The password check runs on the sheet protection the input carries (in the parts form, where its
// spin count shows and a large one is skipped for speed), and the hashing helpers run on the
// input's own bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "xlsx/internal/package.h"
#include "xlsx/internal/password_hash.h"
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

// The spin count written in the parts text, or -1 when none shows.
long spinCount(std::string_view text) {
  const size_t p = text.find("spinCount=\"");
  if (p == std::string_view::npos) return -1;
  long v = 0;
  for (size_t i = p + 11; i < text.size() && i < p + 20 && text[i] >= '0' && text[i] <= '9'; ++i)
    v = v * 10 + (text[i] - '0');
  return v;
}

void hashing(std::string_view input) {
  const std::string_view salt = input.substr(0, std::min<size_t>(input.size(), 24));
  const std::vector<uint8_t> bytes = Base64Decode(salt);
  const std::string again = Base64Encode(bytes);
  if (!bytes.empty() && Base64Decode(again) != bytes) __builtin_trap();
  const std::string_view password = input.substr(salt.size(), 40);
  SpinHash(password, bytes, static_cast<uint32_t>(input.size() % 4));
  LegacyPasswordHash(password);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  hashing(input);
  ReadLimits limits;
  limits.maxPartBytes = 8u << 20;  // small enough for fast runs; the same checks as the defaults
  limits.maxTotalBytes = 16u << 20;
  limits.maxSharedStrings = 100000;
  std::optional<Workbook> opened;
  try {
    std::string bytes = input.substr(0, 2) == "PK" ? std::string(input) : packParts(input);
    opened.emplace(Workbook::openBytes(bytes, "fuzz.xlsx", limits));
  } catch (const XlsxError& e) {
    // The user is told why a workbook does not open by the failure's kind; Other is for bad
    // arguments of the caller, which a file cannot cause.
    if (e.kind() == XlsxError::Kind::Other) __builtin_trap();
    return 0;
  }
  try {
    Workbook& wb = *opened;
    int rows = std::min(wb.lastRow(), 50), columns = std::min(wb.lastColumn(), 20);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= columns; ++c) {
        wb.value(r, c);
        wb.displayText(r, c);
        wb.format(r, c);
      }
    wb.columnWidth(1);
    wb.protectedRanges();
    if (input.substr(0, 2) != "PK" && spinCount(input) <= 1000) {
      // The password is the input's last line, the parts form's own last part.
      const size_t nl = input.rfind('\n');
      wb.unprotect(nl == std::string_view::npos ? input : input.substr(nl + 1));
    }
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
