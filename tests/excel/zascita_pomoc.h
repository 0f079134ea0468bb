#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/nastavitve.h"
#include "data/vstop_podatki.h"
#include "excel/zascita.h"
#include "xlsx/workbook.h"
#include "zaslon_zapis.h"

namespace kelmor::test {

// The password the tests protect with; the settings hold only its hash.
inline constexpr const char* kPreskusnoGeslo = "preskus-Gesla7";

// The hash of kPreskusnoGeslo that the tests' settings hold (one salt for the whole run).
const GesloZascite& PreskusniHash();

// The protection feature over a folder, with a recorder screen and settings of its own.
struct ZascitaPreskus {
  std::string mapa;  // with "/"
  VstopPodatki vstop;
  ZaslonZapis zaslon;
  Nastavitve nastavitve;
  Zascita zascita{vstop, zaslon, nastavitve};
  explicit ZascitaPreskus(const std::string& m);
};

// Runs a shell command; its exit status and standard output.
std::pair<int, std::string> Zazeni(const std::string& ukaz);
// "key<TAB>value" lines.
std::map<std::string, std::string> KljuciVrednosti(const std::string& besedilo);

// The workbook's active sheet, protection and ranges, and the value, fill and lock of `celice`,
// as openpyxl and hashlib read them; "protection.verified" checks `geslo` against the hash.
std::map<std::string, std::string> PreberiZOpenpyxl(const std::string& pot,
                                                    const std::string& geslo,
                                                    const std::vector<std::string>& celice = {});
// Excel's SHA-512 hash of `geslo` computed by hashlib.
std::string HashHashlib(const std::string& geslo, const std::string& sol, int ponovitve);

// A workbook whose rows from row 1 are given ("" = an empty cell), saved at `pot`.
void ZapisiZvezek(const std::string& pot, const std::vector<std::vector<std::string>>& vrstice,
                  const std::string& list = "List1");

std::string Beri(const std::string& pot);

}  // namespace kelmor::test
