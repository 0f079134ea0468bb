/*
 * Turns command-line arguments, with fallbacks for the tender folder, into one Zagon and
 * normalizes that folder's ending.
 */
#include "zagon.h"

namespace kelmor {

// "a//" loses both slashes and gains one: "a/"; "/" stays "/", and an empty path becomes "./".
std::string SPosevnico(std::string mapa) {
  while (mapa.size() > 1 && mapa.back() == '/') mapa.pop_back();
  if (mapa.empty()) return "./";
  if (mapa != "/") mapa += '/';
  return mapa;
}

Zagon RazberiZagon(const std::vector<std::string>& args, const std::string& okoljeMapa,
                   const std::string& mapaPrograma) {
  Zagon z;
  std::string mapa;
  bool imaParameter = false;
  // "--name VALUE" or "--name=VALUE" into `cilj`; false when it is not this option.
  auto moznost = [&](size_t& i, const std::string& ime, std::string& cilj) {
    const std::string& a = args[i];
    if (a == ime) {
      if (i + 1 >= args.size()) {
        z.Napaka = ime + (ime == "--mapa" ? " zahteva mapo razpisa." : " zahteva datoteko.");
        return true;
      }
      // The next argument is taken whatever it looks like, even another option; a repeated option
      // overwrites the earlier value.
      cilj = args[++i];
      return true;
    }
    if (a.rfind(ime + "=", 0) != 0) return false;
    cilj = a.substr(ime.size() + 1);
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (moznost(i, "--mapa", mapa) || moznost(i, "--nastavitve", z.Nastavitve)) {
      // Returns before Mapa is set, so callers must check Napaka first.
      if (!z.Napaka.empty()) return z;
    } else if (a == "--nastavi-geslo") {
      z.NastaviGeslo = true;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      continue;  // other long options belong to the caller
    } else if (!imaParameter) {
      z.Parameter = a;
      // A separate flag, because an empty first argument also counts as the parameter.
      imaParameter = true;
    }
  }
  // "--mapa=" with nothing after it also falls through to here.
  if (mapa.empty()) mapa = okoljeMapa;
  if (mapa.empty()) mapa = mapaPrograma;
  z.Mapa = SPosevnico(mapa);
  return z;
}

}  // namespace kelmor
