// Kelmor.ini and tag text from outside: whatever the bytes, reading the configuration gives a
// message or slots that stay inside the tender's Baza folder, and the tag lookups never fail.
// A header value written back never costs the header a tag or forges one.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/base_writer.h"
#include "data/tag_text.h"
#include "data/vstop_podatki.h"

namespace {

using namespace kelmor;

void zapisi(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::string& mapa() {
  static const std::string dir = [] {
    const std::string d = "/tmp/kelmor-fuzz-ini-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(d + "Baza");
    return d;
  }();
  return dir;
}

std::string malaBaza() {
  static const std::string bytes = [] {
    BazaVsebina v;
    v.polja = {{"Sklop", "varchar", 8, 0, "sklop"}, {"Cena", "decimal", 12, 4, "cena"}};
    v.vrstice = {{"1", "1,5000"}};
    std::string b;
    SestaviBazo(v, b);
    return b;
  }();
  return bytes;
}

void lookups(std::string_view input) {
  std::string t(input);
  int v1 = 0, v2 = 0;
  for (const char* key : {"BAZA", "Naziv", "", "%", "<%", "="}) {
    std::string c = t;
    for (int i = 0; i < 4 && !NajdiSTRING(c, key, v1, v2).empty(); ++i) {
    }
    NajdiSTRINGV1V2(input, key, v1, v2);
    if (v1 && (v1 < 1 || v2 <= v1 || static_cast<size_t>(v2) > input.size())) __builtin_trap();
    NajdiINT(input, key);
  }
  std::string d = t;
  for (int i = 0; i < 16 && !d.empty(); ++i) DelINT(NajdiDel(d));
  BeriCelo(input);
  NezaprtaOznaka(input);
}

// Writes `value` into FIRMA of a fresh base and checks that every other tag reads as before.
void glava(VstopPodatki& v, const std::string& value) {
  const std::string before = v.BR(v.Baze[1], 0, kDolBloka);
  if (!v.PopraviPolje(1, 0, value, "FIRMA").empty()) return;
  const std::string after = v.BR(v.Baze[1], 0, kDolBloka);
  for (const char* key : {"DOL", "COL", "ROW", "DS", "KONTAKT", "DAT_INI", "DAT_ZAK", "VERZIJA"})
    if (NajdiSTRINGV1V2(before, key) != NajdiSTRINGV1V2(after, key)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  lookups(input);

  const std::string& dir = mapa();
  zapisi(dir + "Kelmor.ini", input);
  zapisi(dir + "Baza/A.baz", malaBaza());
  zapisi(dir + "Baza/CBZ.baz", malaBaza());
  VstopPodatki v;
  v.PotExe = dir;
  v.PotBaza = dir + "Baza/";
  v.CitajIni();
  for (int a = 1; a <= v.StBaz; ++a) {
    const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
    const std::string pot = s.PolnaPot();
    if (pot.rfind(v.PotBaza, 0) != 0 || pot.find('/', v.PotBaza.size()) != std::string::npos ||
        pot.find('\0') != std::string::npos)
      __builtin_trap();  // a slot outside Baza/
  }
  if (v.BazeOK && v.StBaz >= 1 && v.Baze[1].Ime == "A.baz") glava(v, input.substr(0, 400));
  return 0;
}
