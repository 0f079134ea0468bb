#pragma once

#include <map>
#include <string>
#include <utility>

namespace kelmor::test {

// Runs a shell command; its exit status and standard output.
std::pair<int, std::string> Zazeni(const std::string& ukaz);

// What openpyxl reads from a workbook, as "key" -> "value" (tests/xlsx/read_workbook.py):
// "B8.value", "B8.type", "B8.format", "B8.bold", "B8.size", "B8.fill", "B8.halign", "B8.valign",
// "B8.wrap", "B8.border", "width.C", "freeze", "max_row", ... A cell it does not list is "".
class Zvezek {
 public:
  explicit Zvezek(const std::string& pot);
  std::string operator()(const std::string& kljuc) const;
  const std::string& izpis() const { return m_izpis; }

 private:
  std::map<std::string, std::string> m_vrednosti;
  std::string m_izpis;
};

// The active sheet as LibreOffice exports it to CSV (UTF-8, "," between fields), one string
// per line; empty when LibreOffice fails.
std::string LibreOfficeCsv(const std::string& pot);

// The demo tender's templates (Izvoz.xlsx, abcdef.xlsx, abcdef_rek.xlsx, IMPORT.xlsx) copied
// into `mapa`.
void KopirajPredloge(const std::string& mapa);

}  // namespace kelmor::test
