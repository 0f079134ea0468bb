#include "excel/napaka_zvezka.h"

#include <cerrno>
#include <system_error>

#include "data/cp1250.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {
namespace {

using Vrsta = xlsx::XlsxError::Kind;

// Why a file call failed, as the end of a sentence; empty for no errno. The same errno means
// another thing when reading a file and when saving one (ENOENT: the file, or its folder).
std::string Razlog(int napaka, bool pisanje) {
  switch (napaka) {
    case 0:
      return {};
    case ENOENT:
    case ENOTDIR:
      return pisanje ? "mapa ne obstaja" : "datoteka ne obstaja";
    case EACCES:
    case EPERM:
      return pisanje ? "nimate dovoljenja za pisanje v mapo" : "nimate dovoljenja za branje";
    case EISDIR:
      return pisanje ? "na tem mestu je mapa z enakim imenom" : "to je mapa, ne datoteka";
    case ENOSPC:
      return "disk je poln";
    case EDQUOT:
      return "prostor, ki vam je dodeljen na disku, je porabljen";
    case EROFS:
      return "disk je samo za branje";
    case EFBIG:
      return "datoteka bi bila večja, kot jo sistem dovoli";
    case EIO:
      return pisanje ? "napaka pri pisanju na disk" : "napaka pri branju z diska";
    default:
      return std::generic_category().message(napaka);
  }
}

}  // namespace

std::string BesediloNapakeZvezka(const xlsx::XlsxError& e) {
  const std::string ime = e.label().empty() ? "" : " " + e.label();
  const std::string podrobnosti = "\nPodrobnosti: " + e.detail();
  // A failed file call: its reason when there is one, the layer's words when there is none.
  auto dostop = [&](const std::string& uvod, bool pisanje) {
    const std::string razlog = Razlog(e.errorNumber(), pisanje);
    return razlog.empty() ? uvod + "." + podrobnosti : uvod + ": " + razlog + ".";
  };
  switch (e.kind()) {
    case Vrsta::NotAWorkbook:
      return "Datoteka" + ime + " ni delovni zvezek Excel (.xlsx).";
    case Vrsta::Damaged:
      return "Delovni zvezek" + ime + " je poškodovan, zato ga ni mogoče prebrati." + podrobnosti;
    case Vrsta::TooLarge:
      return "Delovni zvezek" + ime + " je prevelik, da bi ga program lahko prebral." + podrobnosti;
    case Vrsta::Encrypted:
      return "Delovni zvezek" + ime +
             " je zaklenjen z geslom za odpiranje: shranite ga brez gesla in poskusite znova.";
    case Vrsta::Unsupported:
      return "Delovni zvezek" + ime + " uporablja možnost, ki je program ne podpira." + podrobnosti;
    case Vrsta::CannotRead:
      return dostop("Datoteke" + ime + " ni mogoče prebrati", false);
    case Vrsta::CannotSave:
      return dostop("Delovnega zvezka" + ime + " ni mogoče shraniti", true);
    case Vrsta::ReadOnly:
      return "Datoteka" + ime + " je samo za branje, zato ni bila prepisana.";
    case Vrsta::Other:
      break;
  }
  return "Pri delu z delovnim zvezkom" + ime + " je prišlo do napake." + podrobnosti;
}

std::string ZaslonskoBesediloZvezka(const xlsx::XlsxError& e) {
  return cp1250::fromUtf8(BesediloNapakeZvezka(e));
}

}  // namespace kelmor
