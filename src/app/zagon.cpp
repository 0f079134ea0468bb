#include "zagon.h"

namespace kelmor {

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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mapa") {
      if (i + 1 >= args.size()) {
        z.Napaka = "--mapa zahteva mapo razpisa.";
        return z;
      }
      mapa = args[++i];
    } else if (a.rfind("--mapa=", 0) == 0) {
      mapa = a.substr(7);
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      continue;  // other long options belong to the caller
    } else if (!imaParameter) {
      z.Parameter = a;
      imaParameter = true;
    }
  }
  if (mapa.empty()) mapa = okoljeMapa;
  if (mapa.empty()) mapa = mapaPrograma;
  z.Mapa = SPosevnico(mapa);
  return z;
}

}  // namespace kelmor
