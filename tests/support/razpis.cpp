/*
 * Gives tests a tender folder on disk that lives as long as its Razpis object, filled either from
 * values in the test or from the demo tender. Text comes in as UTF-8 and is stored as
 * Windows-1250, while datoteka and beri pass bytes through unchanged. The free functions build
 * rows for a base and read single fields or header tags straight from the file's bytes, so a test
 * can check what was stored without going through the program's own loading.
 */
#include "razpis.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "baza_orodja.h"
#include "data/cp1250.h"
#include "data/tag_text.h"

namespace kelmor::test {

Razpis::Razpis(const std::string& mapa) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelmor-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the six X, in the string itself. That directory is the
  // root the destructor removes; m_dir may lie one level deeper and ends in "/" because the other
  // methods append names to it directly.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_koren = tmpl;
  m_dir = tmpl + "/" + (mapa.empty() ? "" : mapa + "/");
  std::filesystem::create_directories(m_dir + "Baza");
}

Razpis::~Razpis() {
  // With an error code remove_all reports instead of throwing, as an exception leaving a
  // destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(m_koren, ec);
}

void Razpis::ini(const std::string& utf8) { datoteka("Kelmor.ini", cp1250::fromUtf8(utf8)); }

void Razpis::baza(const std::string& ime, const std::vector<PoljeOpis>& polja,
                  const std::vector<std::vector<std::string>>& vrstice) {
  BazaVsebina v;
  v.polja = polja;
  for (const auto& r : vrstice) {
    std::vector<std::string> row;
    for (const auto& x : r) row.push_back(cp1250::fromUtf8(x));
    v.vrstice.push_back(std::move(row));
  }
  // The writer answers with an error text, empty on success. Throwing stops the test here rather
  // than at a later, more puzzling failure.
  const std::string err = ZapisiBazo(baza(ime), v);
  if (!err.empty()) throw std::runtime_error(err);
}

void Razpis::datoteka(const std::string& rel, const std::string& bytes) {
  std::ofstream out(m_dir + rel, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Razpis::beri(const std::string& rel) const {
  std::ifstream in(m_dir + rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Razpis::demo(const std::vector<std::string>& dodatno) {
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  // Neither copy overwrites, and an existing target throws. The demo therefore has to come before
  // a test writes its own Kelmor.ini or a base of the same name.
  fs::copy_file(demo / "Kelmor.ini", m_dir + "Kelmor.ini");
  fs::copy(demo / "Baza", m_dir + "Baza", fs::copy_options::recursive);
  for (const std::string& d : dodatno) fs::copy(demo / d, m_dir + d, fs::copy_options::recursive);
}

std::vector<std::string> Razpis::demoPonudniki() {
  namespace fs = std::filesystem;
  std::vector<std::string> mape;
  for (const auto& e : fs::directory_iterator(fs::path(KELMOR_SOURCE_DIR) / "demo"))
    if (e.path().filename().string().rfind("ponudnik-", 0) == 0) {
      fs::copy(e.path(), m_dir + e.path().filename().string(), fs::copy_options::recursive);
      mape.push_back(m_dir + e.path().filename().string());
    }
  // A directory is listed in no particular order, and tests rely on a fixed one.
  std::sort(mape.begin(), mape.end());
  return mape;
}

std::string VstopRazpisa::napaka() const { return cp1250::toUtf8(ZadnjaNapaka); }

const std::vector<PoljeOpis>& MalaPolja() {
  static const std::vector<PoljeOpis> polja = {
      {"Sklop", "varchar", 8, 0, "sklop"},
      {"Cena", "decimal", 12, 4, "cena"},
  };
  return polja;
}

const std::vector<PoljeOpis>& DemoPolja() {
  // Read once, on first use. If reading throws, the static stays unset and the next call tries
  // again.
  static const std::vector<PoljeOpis> polja = [] {
    std::vector<PoljeOpis> p;
    const std::string err =
        orodja::PreberiPolja(std::string(KELMOR_SOURCE_DIR) + "/demo/src/polja.csv", p);
    if (!err.empty()) throw std::runtime_error(err);
    return p;
  }();
  return polja;
}

std::vector<std::string> Vrstica(const std::vector<PoljeOpis>& polja,
                                 const std::vector<std::pair<std::string, std::string>>& vals) {
  // Fields that `vals` doesn't name stay empty. Names match without regard to case, a later pair
  // replaces an earlier one for the same field, and an unknown name throws so that a typing
  // mistake can't leave a column silently blank.
  std::vector<std::string> row(polja.size());
  for (const auto& [name, value] : vals) {
    bool found = false;
    for (size_t f = 0; f < polja.size(); ++f)
      if (cp1250::equalsNoCase(polja[f].Ime, name)) {
        row[f] = value;
        found = true;
      }
    if (!found) throw std::runtime_error("no field " + name);
  }
  return row;
}

std::string PoljeVDatoteki(const std::string& bazaPath, int row, const std::string& field) {
  std::ifstream in(bazaPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  const std::string header = bytes.substr(0, 500);
  const int dol = NajdiINT(header, "DOL");
  const int col = NajdiINT(header, "COL");
  for (int k = 1; k <= col; ++k) {
    std::string blok = bytes.substr(static_cast<size_t>(k) * 500, 500);
    std::string pol = NajdiSTRING(blok, "POL");
    // Each NajdiDel call takes the next part off `pol`, so the order matters: name, a part not
    // needed here, start, width.
    const std::string ime = NajdiDel(pol);
    NajdiDel(pol);
    const int zac = DelINT(NajdiDel(pol));
    const int w = DelINT(NajdiDel(pol));
    if (!cp1250::equalsNoCase(ime, field)) continue;
    // The header and one block per field take 500 bytes each, then come rows of `dol` bytes; rows
    // and start positions count from 1. With 2 fields, rows of 20 bytes, row 3 and start 9, the
    // value begins at 1500 + 40 + 8 = 1548.
    const size_t pos = static_cast<size_t>(col + 1) * 500 + static_cast<size_t>(dol) * (row - 1) +
                       static_cast<size_t>(zac - 1);
    return cp1250::toUtf8(bytes.substr(pos, static_cast<size_t>(w)));
  }
  throw std::runtime_error("no field " + field + " in " + bazaPath);
}

std::string OznakaVGlavi(const std::string& bazaPath, const std::string& key) {
  std::ifstream in(bazaPath, std::ios::binary);
  std::string header(500, '\0');
  in.read(header.data(), 500);
  return cp1250::toUtf8(NajdiSTRINGV1V2(header, key));
}

}  // namespace kelmor::test
