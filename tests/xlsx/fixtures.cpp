/*
 * Supplies the workbook tests with input files, scratch space and a way to run other programs. A
 * test can take the parts of a small package, alter them, zip them in memory and open the bytes as
 * a workbook. Tests that call outside tools write into a temporary folder, run the command through
 * the shell and turn its tab-separated output into a map.
 */
#include "fixtures.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "xlsx/internal/package.h"

namespace kelmor::xlsx::test {

// The sheet part comes last, so a caller can replace it through back(). The given text lands
// inside sheetData unescaped and must therefore be well-formed XML already.
std::vector<std::pair<std::string, std::string>> MinimalParts(const std::string& sheetData) {
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
       ">"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "officeDocument\" Target=\"xl/workbook.xml\"/>"
       "</Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
       "<sheets><sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"worksheets/sheet1.xml\"/>"
       "</Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           sheetData + "</sheetData></worksheet>"},
  };
}

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& parts) {
  Package pkg;
  for (const auto& [name, bytes] : parts) pkg.set(name, bytes);
  return pkg.toBytes();
}

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
  // finished name is read from that same string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelmor-excel-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  m_path = tmpl;
}

TempDir::~TempDir() {
  // With an error code remove_all reports a failed removal there instead of throwing, which would
  // end the program when it happens in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::pair<int, std::string> Run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  // A status of -1 covers both a shell that could not be started and, below, a command that did
  // not exit normally, such as one ended by a signal.
  if (!p) return {-1, out};
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // The output is read to its end before pclose waits for the command; a command still writing to
  // a full pipe would otherwise never finish.
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::map<std::string, std::string> KeyValues(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first tab splits, so a value may hold further tabs. Lines without a tab are
    // skipped, and a repeated key keeps its last value.
    size_t tab = line.find('\t');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

}  // namespace kelmor::xlsx::test
