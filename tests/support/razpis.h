#pragma once

#include <string>
#include <vector>

#include "data/base_writer.h"
#include "data/vstop_podatki.h"

namespace kelmor::test {

// A tender folder in a fresh temporary directory, removed again by the destructor. `mapa`
// (UTF-8) names the tender folder inside it, for paths with letters beyond ASCII.
class Razpis {
 public:
  explicit Razpis(const std::string& mapa = {});
  ~Razpis();
  Razpis(const Razpis&) = delete;
  Razpis& operator=(const Razpis&) = delete;

  const std::string& pot() const { return m_dir; }  // with trailing "/"
  std::string baza(const std::string& ime) const { return m_dir + "Baza/" + ime + ".baz"; }

  // Kelmor.ini from UTF-8 text (stored as Windows-1250).
  void ini(const std::string& utf8);
  // A base file under Baza/; values are UTF-8 and converted.
  void baza(const std::string& ime, const std::vector<PoljeOpis>& polja,
            const std::vector<std::vector<std::string>>& vrstice);
  void datoteka(const std::string& rel, const std::string& bytes);
  std::string beri(const std::string& rel) const;
  // The demo tender copied in: Kelmor.ini and Baza/, and these further entries of demo/ (files
  // or folders, e.g. "IMPORT.xlsx", "ponudnik-medilab").
  void demo(const std::vector<std::string>& dodatno = {});
  // Every sample bidder's folder of the demo (demo/ponudnik-*) copied in; their paths, sorted.
  std::vector<std::string> demoPonudniki();

 private:
  std::string m_koren;
  std::string m_dir;
};

// The entry data over the tender in `r`: its folders set, nothing read yet.
struct VstopRazpisa : VstopPodatki {
  explicit VstopRazpisa(const Razpis& r) {
    PotExe = r.pot();
    PotBaza = PotExe + "Baza/";
  }
  std::string napaka() const;  // ZadnjaNapaka, UTF-8
};

// Two fields, a text and a number: the smallest base worth loading.
const std::vector<PoljeOpis>& MalaPolja();

// The demo tender's field list (demo/src/polja.csv).
const std::vector<PoljeOpis>& DemoPolja();

// A sheet row given as (field name, UTF-8 value) pairs, in the order of `polja`.
std::vector<std::string> Vrstica(const std::vector<PoljeOpis>& polja,
                                 const std::vector<std::pair<std::string, std::string>>& vals);

// The bytes of one field of one row of a base file, as stored (not trimmed), UTF-8.
std::string PoljeVDatoteki(const std::string& bazaPath, int row, const std::string& field);
// The value of a header tag of a base file, UTF-8.
std::string OznakaVGlavi(const std::string& bazaPath, const std::string& key);

}  // namespace kelmor::test
