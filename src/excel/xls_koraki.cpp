#include "excel/xls_koraki.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "data/zaslon.h"
#include "excel/napaka_zvezka.h"
#include "sheet/kelmor_delaj.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

// The tender's templates and the bidder's own import workbook.
constexpr const char* kZascitene[] = {"Izvoz.xlsx", "abcdef.xlsx", "abcdef_rek.xlsx", "IMPORT.xlsx",
                                      "IMPORT_PONUDNIK.xlsx"};

fs::path Pot(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string ImeVelike(const fs::path& p) {
  const std::u8string ime = p.filename().u8string();
  return cp1250::upper(cp1250::fromUtf8(std::string(ime.begin(), ime.end())));
}

bool IstaDatoteka(const fs::path& a, const fs::path& b) {
  return a.parent_path().lexically_normal() == b.parent_path().lexically_normal() &&
         ImeVelike(a) == ImeVelike(b);
}

void Sporoci(TKELMOR_DELAJ& delaj, Zaslon& zaslon, const std::string& utf8) {
  zaslon.Pisk();
  delaj.SMMoj(cp1250::fromUtf8(utf8));
}

// What FormulaR1C1 reads from a cell: its formula, or its value as text.
std::string Formula(const xlsx::CellValue& v) {
  if (!v.formula.empty()) return "=" + v.formula;
  if (v.kind == xlsx::CellValue::Kind::Text || v.kind == xlsx::CellValue::Kind::Error)
    return v.text;
  return {};
}

}  // namespace

std::string CellRC(int row, int column) { return xlsx::CellRC(row, column); }

std::string BrezSpecChar(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != ',' && c != '.' && c != '/') out += c;
  return out;
}

void DatRun(Zaslon& zaslon, const std::string& mapa, const std::string& datoteka,
            const std::string& /*parametri*/) {
  if (!zaslon.OdpriDatoteko(mapa + datoteka))
    zaslon.SporociloLevoZgoraj(cp1250::fromUtf8("Ne morem odpreti " + datoteka));
}

void PisiCelico(xlsx::Workbook& wb, int vrstica, int stolpec, std::string_view besedilo, int barva,
                double velikost) {
  const xlsx::CellRange celica = xlsx::CellRange::cell(vrstica, stolpec);
  wb.setValue(vrstica, stolpec, cp1250::toUtf8(besedilo));
  wb.setBold(celica);
  if (velikost > 0) wb.setFontSize(celica, velikost);
  if (barva > 0) wb.setFillColorIndex(celica, barva);
  wb.setWrapText(celica, false);
  wb.setVerticalAlignment(celica, xlsx::VAlign::Top);
}

void BrisiIdent(xlsx::Workbook& wb, bool identNacin) {
  if (identNacin) return;
  for (int k = 1; k <= 100; ++k) {
    const std::string t = cp1250::upper(cp1250::trim(cp1250::fromUtf8(Formula(wb.value(1, k)))));
    if (t == "IDENT") {
      wb.deleteColumn(k);
      return;
    }
  }
}

bool JeZascitena(const std::string& potExe, const std::string& datoteka) {
  const fs::path cilj = Pot(datoteka);
  for (const char* ime : kZascitene)
    if (IstaDatoteka(cilj, Pot(potExe) / ime)) return true;
  return false;
}

// "Dostop do … ni mogoČ !" and, on a line of its own, why: a lock file that LibreOffice left
// behind must be found to be removed.
void DostopNiMogoc(TKELMOR_DELAJ& delaj, Zaslon& zaslon, const std::string& cilj,
                   const std::string& zakaj) {
  Sporoci(delaj, zaslon, "Dostop do " + cilj + " ni mogoČ !" + (zakaj.empty() ? "" : "\n" + zakaj));
}

bool PripraviDatoteko(TKELMOR_DELAJ& delaj, Zaslon& zaslon, const std::string& potExe,
                      const std::string& predloga, const std::string& cilj) {
  const fs::path p = Pot(predloga);
  const fs::path c = Pot(cilj);
  std::error_code e;
  bool uspeh = !JeZascitena(potExe, cilj) && !IstaDatoteka(c, p);
  const bool obstaja = fs::exists(fs::symlink_status(c, e));
  // An earlier workbook open in LibreOffice or made read-only stays the user's: the write test
  // would refuse it only after it had been replaced by the template.
  if (const std::string zakaj = uspeh && obstaja ? ZaklenjenaZaPisanje(cilj) : ""; !zakaj.empty()) {
    DostopNiMogoc(delaj, zaslon, cilj, zakaj + ".");
    return false;
  }
  if (uspeh && obstaja) uspeh = fs::remove(c, e) && !e;
  if (uspeh) uspeh = fs::copy_file(p, c, fs::copy_options::none, e) && !e;
  // A read-only template must not make the output read-only.
  if (uspeh) fs::permissions(c, fs::perms::owner_write, fs::perm_options::add, e);
  if (!uspeh) Sporoci(delaj, zaslon, "Datoteka " + cilj + " ni dostopna !");
  return uspeh;
}

std::string ZaklenjenaZaPisanje(const std::string& cilj) {
  const fs::path c = Pot(cilj);
  std::error_code e;
  const std::u8string ime = c.filename().u8string();
  const fs::path zaklep = c.parent_path() / (u8".~lock." + ime + u8"#");
  if (fs::exists(fs::symlink_status(zaklep, e)))
    return "LibreOffice ima datoteko odprto (" + zaklep.string() + ")";
  // The mode bits too: as root access() calls every file writable, and the atomic save would
  // replace a read-only workbook.
  // A target that does not exist yet only needs a writable folder.
  const fs::file_status st = fs::status(c, e);
  if (fs::exists(st)) {
    const bool brezPisanja = (st.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                                  fs::perms::others_write)) == fs::perms::none;
    if (brezPisanja || ::access(c.c_str(), W_OK) != 0) return "datoteka je samo za branje";
  }
  const fs::path mapa = c.parent_path().empty() ? fs::path(".") : c.parent_path();
  if (::access(mapa.c_str(), W_OK) != 0) return "mapa je samo za branje";
  return {};
}

std::optional<xlsx::Workbook> OdpriZaPisanje(TKELMOR_DELAJ& delaj, Zaslon& zaslon,
                                             const std::string& cilj) {
  std::optional<xlsx::Workbook> wb;
  try {
    wb = xlsx::Workbook::open(Pot(cilj));
  } catch (const xlsx::XlsxError& e) {
    delaj.SMMoj(ZaslonskoBesediloZvezka(e));
    return std::nullopt;
  }
  std::string zakaj = ZaklenjenaZaPisanje(cilj);
  if (!zakaj.empty()) {
    zakaj += ".";
  } else {
    try {
      wb->save();
    } catch (const xlsx::XlsxError& e) {
      zakaj = BesediloNapakeZvezka(e);
    }
  }
  if (!zakaj.empty()) {
    DostopNiMogoc(delaj, zaslon, cilj, zakaj);
    return std::nullopt;
  }
  return wb;
}

}  // namespace kelmor
