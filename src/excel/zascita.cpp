/*
 * Puts sheet protection on xlsx workbooks and takes it off again, using the password hash kept in
 * the settings. The commands get a path from the file dialog or take the tender folder's fixed
 * workbook, pass it to a worker method and show the reason it returns, where an empty text means
 * success. A worker opens the file, looks at its present protection, changes it in memory, tests
 * that the file can be written and only then saves. Reasons travel as UTF-8 and become
 * Windows-1250 only when shown.
 */
#include "excel/zascita.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "app/nastavitve.h"
#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "excel/napaka_zvezka.h"
#include "excel/xls_koraki.h"
#include "excel/zascita_lista.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {
namespace {

// "" or why `pot` cannot be opened as a workbook file.
std::string Obstaja(const std::string& pot) {
  // The error_code overloads report failure as false instead of throwing, so a path that cannot be
  // examined also ends in a reason.
  std::error_code ec;
  if (!std::filesystem::exists(pot, ec)) return "Datoteke ni.";
  if (!std::filesystem::is_regular_file(pot, ec)) return "To ni datoteka.";
  return {};
}

// "" or why the workbook cannot be saved over now. The atomic save replaces the file by
// renaming, which a file without write permission would not stop (nor would root's rights,
// which the shared write test trusts); a read-only workbook is refused as Excel refuses it.
std::string NiZapisljiva(const std::string& pot) {
  std::string razlog = ZaklenjenaZaPisanje(pot);
  struct stat st {};
  // 0222 covers the write bits of owner, group and others: mode 0444 leaves 0 and is refused, 0644
  // leaves 0200 and passes.
  if (razlog.empty() && ::stat(pot.c_str(), &st) == 0 && (st.st_mode & 0222) == 0)
    razlog = "datoteka je samo za branje";
  if (razlog.empty()) return razlog;
  // Makes a sentence of the reason: "mapa je samo za branje" becomes "Mapa je samo za branje.";
  // the return above guarantees a first character.
  razlog[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(razlog[0])));
  return razlog + ".";
}
constexpr const char* kDrugoGeslo = "Zaščite lista ni mogoče preveriti z geslom iz nastavitev.";

}  // namespace

Zascita::Zascita(const VstopPodatki& vstop, Zaslon& zaslon, const Nastavitve& nastavitve)
    : m_vstop(vstop), m_zaslon(zaslon), m_nastavitve(nastavitve) {}

xlsx::ProtectionHash Zascita::Geslo() const {
  const GesloZascite g = m_nastavitve.Geslo();
  return {g.Algoritem, g.Hash, g.Sol, static_cast<uint32_t>(g.Ponovitve)};
}

void Zascita::Napaka(const std::string& dejanje, const std::string& pot,
                     const std::string& razlog) {
  m_zaslon.Sporocilo(cp1250::fromUtf8(dejanje + " " + pot + ".\n" + razlog));
}

void Zascita::XlsZasciti() {
  const std::string pot = m_zaslon.IzberiDatoteko(kFilterXlsx, m_vstop.PotExe, "IMPORT.xlsx");
  if (pot.empty()) return;
  if (const std::string razlog = Zasciti(pot); !razlog.empty())
    return Napaka("Ne morem zaščititi", pot, razlog);
  m_zaslon.Obvestilo("OK");
}

// Unlike Zakleni, refuses any sheet already protected, even with the same hash.
std::string Zascita::Zasciti(const std::string& pot) const {
  if (std::string razlog = Obstaja(pot); !razlog.empty()) return razlog;
  try {
    Zaposlenost z(m_zaslon);
    xlsx::Workbook wb = xlsx::Workbook::open(pot);
    if (wb.isProtected()) return "List je že zaščiten; najprej ga odklenite (Odkleni XLS).";
    ZasciziList(wb, Geslo());
    // Until save() the change exists only in memory, so returning here leaves the file as it was.
    if (std::string razlog = NiZapisljiva(pot); !razlog.empty()) return razlog;
    wb.save();
  } catch (const xlsx::XlsxError& e) {
    return BesediloNapakeZvezka(e);
  }
  return {};
}

std::string Zascita::Odkleni(const std::string& pot) const {
  if (std::string razlog = Obstaja(pot); !razlog.empty()) return razlog;
  try {
    Zaposlenost z(m_zaslon);
    xlsx::Workbook wb = xlsx::Workbook::open(pot);
    // An unprotected sheet already counts as success, before the write test, so a read-only file
    // passes too.
    if (!wb.isProtected()) return {};
    if (!wb.unprotectWithHash(Geslo())) return kDrugoGeslo;
    if (std::string razlog = NiZapisljiva(pot); !razlog.empty()) return razlog;
    wb.save();
  } catch (const xlsx::XlsxError& e) {
    return BesediloNapakeZvezka(e);
  }
  return {};
}

std::string Zascita::Zakleni(const std::string& pot) const {
  if (std::string razlog = Obstaja(pot); !razlog.empty()) return razlog;
  try {
    Zaposlenost z(m_zaslon);
    xlsx::Workbook wb = xlsx::Workbook::open(pot);
    const xlsx::ProtectionHash geslo = Geslo();
    // The same hash means nothing is left to do; a different one is refused rather than replaced.
    if (wb.isProtected()) return wb.protectionHash() == geslo ? "" : kDrugoGeslo;
    wb.protectWithHash(geslo);
    if (std::string razlog = NiZapisljiva(pot); !razlog.empty()) return razlog;
    wb.save();
  } catch (const xlsx::XlsxError& e) {
    return BesediloNapakeZvezka(e);
  }
  return {};
}

// Only "O" unlocks; every other value, "o" and the empty text included, locks. PotExe must end
// with a separator, as the name is appended directly.
void Zascita::ABCDEF(const std::string& nacin) {
  const std::string pot = m_vstop.PotExe + "abcdef.xlsx";
  const bool odpri = nacin == "O";
  const std::string razlog = odpri ? Odkleni(pot) : Zakleni(pot);
  if (!razlog.empty()) Napaka(odpri ? "Ne morem odkleniti" : "Ne morem zakleniti", pot, razlog);
}

// Success is silent here, also when the chosen workbook had no protection.
void Zascita::N3Click() {
  const std::string pot = m_zaslon.IzberiDatoteko("", m_vstop.PotExe, "");
  if (pot.empty()) return;
  if (const std::string razlog = Odkleni(pot); !razlog.empty())
    Napaka("Ne morem odkleniti", pot, razlog);
}

}  // namespace kelmor
