/*
 * Gives the protection tests an outside view of a workbook: Python scripts read it or compute a
 * hash, and their output comes back as strings or a key-value map. PreberiZOpenpyxl and
 * HashHashlib build a command, run it through Zazeni and fold stderr into the output, so a
 * script's error text reaches the failing test. Paths, passwords and salts are put between single
 * quotes as they are and must not contain one.
 */
#include "zascita_pomoc.h"

#include <stdio.h>

#include <array>
#include <fstream>
#include <sstream>

#include "excel/nastavi_geslo.h"

namespace kelmor::test {

const GesloZascite& PreskusniHash() {
  // Hashed on the first call and then reused, so a workbook protected with this hash matches the
  // settings of a later ZascitaPreskus, salt included.
  static const GesloZascite h = ZgostiGeslo(kPreskusnoGeslo);
  return h;
}

ZascitaPreskus::ZascitaPreskus(const std::string& m) : mapa(m) {
  vstop.PotExe = m;
  nastavitve.NastaviGeslo(PreskusniHash());
}

std::pair<int, std::string> Zazeni(const std::string& ukaz) {
  std::string izhod;
  FILE* p = ::popen(ukaz.c_str(), "r");
  if (!p) return {-1, {}};
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) izhod.append(buf.data(), n);
  const int status = ::pclose(p);
  // pclose returns a wait status that has to be decoded; a command ended by a signal gives -1, the
  // same as a failed popen.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, izhod};
}

std::map<std::string, std::string> KljuciVrednosti(const std::string& besedilo) {
  std::map<std::string, std::string> kv;
  std::istringstream in(besedilo);
  std::string vrstica;
  while (std::getline(in, vrstica)) {
    const size_t tab = vrstica.find('\t');
    // Splits at the first tab, so later tabs stay in the value. Lines without a tab are dropped
    // and a repeated key keeps its last value.
    if (tab != std::string::npos) kv[vrstica.substr(0, tab)] = vrstica.substr(tab + 1);
  }
  return kv;
}

std::map<std::string, std::string> PreberiZOpenpyxl(const std::string& pot,
                                                    const std::string& geslo,
                                                    const std::vector<std::string>& celice) {
  std::string ukaz =
      "/usr/bin/python3 " KELMOR_EXCEL_TEST_DIR "/zascita_preberi.py '" + pot + "' '" + geslo + "'";
  for (const auto& c : celice) ukaz += " " + c;
  auto [status, izhod] = Zazeni(ukaz + " 2>&1");
  // On failure the map holds just "error", which tests look for before they trust other keys.
  if (status != 0) return {{"error", izhod}};
  return KljuciVrednosti(izhod);
}

std::string HashHashlib(const std::string& geslo, const std::string& sol, int ponovitve) {
  auto [status, izhod] =
      Zazeni("/usr/bin/python3 " KELMOR_EXCEL_TEST_DIR "/zascita_preberi.py --hash '" + geslo +
             "' '" + sol + "' " + std::to_string(ponovitve) + " 2>&1");
  while (!izhod.empty() && izhod.back() == '\n') izhod.pop_back();
  return status == 0 ? izhod : "error: " + izhod;
}

void ZapisiZvezek(const std::string& pot, const std::vector<std::vector<std::string>>& vrstice,
                  const std::string& list) {
  auto wb = xlsx::Workbook::create(list);
  for (size_t r = 0; r < vrstice.size(); ++r)
    for (size_t c = 0; c < vrstice[r].size(); ++c)
      if (!vrstice[r][c].empty()) wb.setValue(int(r) + 1, int(c) + 1, vrstice[r][c]);
  wb.saveAs(pot);
}

std::string Beri(const std::string& pot) {
  std::ifstream in(pot, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kelmor::test
