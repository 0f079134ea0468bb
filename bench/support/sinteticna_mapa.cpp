/*
 * Builds a synthetic tender folder on the first request for a name, returns the same path
 * afterwards, and deletes the folders when the static map is destroyed.
 */
#include "sinteticna_mapa.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "baza_orodja.h"

namespace kelmor::bench {
namespace {

struct Mapa {
  std::string dir;
  Mapa(const std::string& ime, int rows) {
    dir = (std::filesystem::temp_directory_path() / ("kelmor-bench-" + ime)).string() + "/";
    std::vector<PoljeOpis> polja;
    auto err = orodja::PreberiPolja(std::string(KELMOR_SOURCE_DIR) + "/demo/src/polja.csv", polja);
    if (err.empty()) err = orodja::SinteticniRazpis(dir, rows, polja);
    if (!err.empty()) throw std::runtime_error(err);
  }
  ~Mapa() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

const std::string& SinteticnaMapa(const std::string& ime, int rows) {
  static std::map<std::string, Mapa> mape;
  auto it = mape.find(ime);
  // Mapa is built in place, since a temporary's destructor would delete the folder. `rows` matters
  // only on the first call for a name.
  if (it == mape.end()) it = mape.try_emplace(ime, ime, rows).first;
  return it->second.dir;
}

}  // namespace kelmor::bench
