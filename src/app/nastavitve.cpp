/*
 * Reads the program's settings from a text file into one map and writes them back. Pot picks the
 * path, Beri remembers it and fills the map, and Shrani writes the whole map to that remembered
 * path, so Beri has to run before Shrani. The typed getters and setters for the password hash and
 * the database connection are thin layers over string keys in the same map, so their changes reach
 * the disk only through Shrani.
 */
#include "app/nastavitve.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kelmor {
namespace {

// The hash of the password the institution's workbooks expect (salt "S2Vs…", 100000 rounds).
constexpr const char* kGesloAlgoritem = "SHA-512";
constexpr const char* kGesloHash =
    "24H3ffB5ZuFnUTH93AasSUTB2iI/ST6MVRnxBF4b7RrCpJYyrqqZ/nARydI3N53I5lOWLObE4YFy0vXlkjMlkw==";
constexpr const char* kGesloSol = "S2VsbW9yp8HTDl+KmyxtEQ==";
constexpr int kGesloPonovitve = 100000;

// Strips spaces, tabs and carriage returns at both ends, so a file with CRLF line ends reads the
// same as one with LF. Text of nothing but these gives "".
std::string Obrezi(const std::string& t) {
  const size_t a = t.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const size_t b = t.find_last_not_of(" \t\r");
  return t.substr(a, b - a + 1);
}

// Accepts a number only when it runs to the end of the text and lies in 0 to 1000000000, which
// fits an int: "12" gives 12, while "12x", "-1" and "" give `privzeto`. The empty text needs its
// own test because strtol stops at its terminator just as it does after a good number.
int Celo(const std::string& t, int privzeto) {
  char* konec = nullptr;
  errno = 0;
  const long v = std::strtol(t.c_str(), &konec, 10);
  if (t.empty() || *konec != '\0' || errno != 0 || v < 0 || v > 1'000'000'000) return privzeto;
  return static_cast<int>(v);
}

}  // namespace

std::string Nastavitve::Pot(const std::string& izrecna) {
  if (!izrecna.empty()) return izrecna;
  if (const char* e = std::getenv("KELMOR_NASTAVITVE"); e && *e) return e;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::string(x) + "/kelmor/kelmor.conf";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.config/kelmor/kelmor.conf";
  return "kelmor.conf";
}

std::string Nastavitve::Beri(const std::string& pot) {
  // Kept before any check, so that Shrani can create the file when it does not exist yet.
  m_pot = pot;
  std::error_code ec;
  if (!std::filesystem::exists(pot, ec)) return {};
  if (!std::filesystem::is_regular_file(pot, ec)) return "Nastavitve " + pot + " niso datoteka.";
  std::ifstream in(pot);
  if (!in) return "Nastavitev " + pot + " ni mogoče brati: " + std::strerror(errno);
  std::string vrstica;
  int st = 0;
  while (std::getline(in, vrstica)) {
    ++st;
    const std::string t = Obrezi(vrstica);
    if (t.empty() || t[0] == '#') continue;
    const size_t enako = t.find('=');
    if (enako == std::string::npos || Obrezi(t.substr(0, enako)).empty())
      return "Nastavitve " + pot + ", vrstica " + std::to_string(st) +
             ": pričakujem »ključ = vrednost«.";
    // Only the first "=" splits the line, so a value may itself contain "=", as base64 padding
    // does. A repeated key takes its last value.
    m_vrednosti[Obrezi(t.substr(0, enako))] = Obrezi(t.substr(enako + 1));
  }
  return {};
}

std::string Nastavitve::Shrani() const {
  namespace fs = std::filesystem;
  const fs::path cilj(m_pot);
  std::error_code ec;
  if (cilj.has_parent_path()) fs::create_directories(cilj.parent_path(), ec);
  // The new content goes to a neighbour in the same folder, so the rename stays within one file
  // system and replaces the old file in one step.
  const fs::path zacasna = cilj.string() + ".nova";
  {
    std::ofstream out(zacasna, std::ios::trunc);
    if (!out) return "Nastavitev " + m_pot + " ni mogoče zapisati: " + std::strerror(errno);
    out << "# Kelmor\n";
    for (const auto& [k, v] : m_vrednosti) out << k << " = " << v << "\n";
    // Flushing brings out errors of buffered writes, such as a full disk, while the old file is
    // still untouched.
    out.flush();
    if (!out) {
      fs::remove(zacasna, ec);
      return "Nastavitev " + m_pot + " ni mogoče zapisati.";
    }
  }
  ::chmod(zacasna.c_str(), 0600);
  fs::rename(zacasna, cilj, ec);
  if (ec) {
    fs::remove(zacasna, ec);
    return "Nastavitev " + m_pot + " ni mogoče zapisati: " + ec.message();
  }
  return {};
}

std::string Nastavitve::Vrednost(const std::string& kljuc, const std::string& privzeto) const {
  const auto it = m_vrednosti.find(kljuc);
  return it == m_vrednosti.end() ? privzeto : it->second;
}

void Nastavitve::Nastavi(const std::string& kljuc, const std::string& vrednost) {
  m_vrednosti[kljuc] = vrednost;
}

GesloZascite Nastavitve::Geslo() const {
  // Each field falls back to its built-in value separately, so setting only some of these keys
  // mixes them with the defaults.
  return {Vrednost("zascita.algoritem", kGesloAlgoritem), Vrednost("zascita.hash", kGesloHash),
          Vrednost("zascita.sol", kGesloSol), Celo(Vrednost("zascita.ponovitve"), kGesloPonovitve)};
}

void Nastavitve::NastaviGeslo(const GesloZascite& g) {
  Nastavi("zascita.algoritem", g.Algoritem);
  Nastavi("zascita.hash", g.Hash);
  Nastavi("zascita.sol", g.Sol);
  Nastavi("zascita.ponovitve", std::to_string(g.Ponovitve));
}

PovezavaBaze Nastavitve::Povezava() const {
  // Without "baza.vrata" Celo gets "" and returns 0, the driver's own port.
  return {
      Vrednost("baza.gonilnik", "QSQLITE"), Vrednost("baza.datoteka"), Vrednost("baza.streznik"),
      Celo(Vrednost("baza.vrata"), 0),      Vrednost("baza.ime"),      Vrednost("baza.uporabnik")};
}

void Nastavitve::NastaviPovezavo(const PovezavaBaze& p) {
  Nastavi("baza.gonilnik", p.Gonilnik);
  Nastavi("baza.datoteka", p.Datoteka);
  Nastavi("baza.streznik", p.Streznik);
  Nastavi("baza.vrata", std::to_string(p.Vrata));
  Nastavi("baza.ime", p.Baza);
  Nastavi("baza.uporabnik", p.Uporabnik);
}

}  // namespace kelmor
