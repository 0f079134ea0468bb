/*
 * Takes a new protection password, hashes it with the workbook layer and puts the hash into the
 * settings file. The overload with one argument picks the manner of reading: on a terminal echo is
 * off and the password is asked for twice, otherwise one line is read without prompts. The
 * settings are loaded before anything is asked, and saving comes only after every check has
 * passed.
 */
#include "excel/nastavi_geslo.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "xlsx/workbook.h"

namespace kelmor {
namespace {

constexpr size_t kNajdaljseGeslo = 255;  // Excel's limit for a sheet password

bool BeriVrstico(std::istream& vhod, std::string& vrstica) {
  if (!std::getline(vhod, vrstica)) return false;
  // Input with Windows line ends would otherwise make the carriage return part of the password.
  if (!vrstica.empty() && vrstica.back() == '\r') vrstica.pop_back();
  return true;
}

// Echo off on the terminal for as long as the object lives.
class BrezOdmeva {
 public:
  BrezOdmeva() {
    if (::tcgetattr(STDIN_FILENO, &m_prej) != 0) return;
    termios t = m_prej;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // Stays false when either terminal call fails, and the destructor then restores nothing.
    m_vklop = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &t) == 0;
  }
  ~BrezOdmeva() {
    if (m_vklop) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_prej);
  }
  BrezOdmeva(const BrezOdmeva&) = delete;
  BrezOdmeva& operator=(const BrezOdmeva&) = delete;

 private:
  termios m_prej{};
  bool m_vklop = false;
};

}  // namespace

GesloZascite ZgostiGeslo(const std::string& geslo) {
  const xlsx::ProtectionHash h = xlsx::Workbook::hashPassword(geslo);
  return {h.algorithm, h.hash, h.salt, static_cast<int>(h.spinCount)};
}

int NastaviGesloUkaz(const std::string& potNastavitev, std::istream& vhod, std::ostream& izhod,
                     bool terminal) {
  Nastavitve n;
  if (std::string napaka = n.Beri(potNastavitev); !napaka.empty()) {
    izhod << napaka << "\n";
    return 1;
  }
  std::string geslo, ponovljeno;
  if (terminal) izhod << "Novo geslo zaščite: " << std::flush;
  const bool prebrano = BeriVrstico(vhod, geslo);
  if (terminal) izhod << "\n";
  if (!prebrano || geslo.empty()) {
    izhod << "Geslo ni vneseno; nastavitve ostanejo, kot so.\n";
    return 1;
  }
  size_t znakov = 0;
  // Counts UTF-8 characters, not bytes, by leaving out continuation bytes (10xxxxxx): "geč" has 4
  // bytes and counts as 3.
  for (unsigned char c : geslo) znakov += (c & 0xC0) != 0x80;
  if (znakov > kNajdaljseGeslo) {
    izhod << "Geslo je daljše od " << kNajdaljseGeslo << " znakov.\n";
    return 1;
  }
  if (terminal) {
    izhod << "Ponovite geslo: " << std::flush;
    // The result needs no check: a failed read leaves the text empty, which cannot equal the
    // non-empty first entry.
    BeriVrstico(vhod, ponovljeno);
    izhod << "\n";
    if (ponovljeno != geslo) {
      izhod << "Gesli se ne ujemata; nastavitve ostanejo, kot so.\n";
      return 1;
    }
  }
  n.NastaviGeslo(ZgostiGeslo(geslo));
  if (std::string napaka = n.Shrani(); !napaka.empty()) {
    izhod << napaka << "\n";
    return 1;
  }
  izhod << "Geslo zaščite je nastavljeno (shranjena je le njegova zgoščena vrednost) v "
        << n.Datoteka() << ".\n";
  return 0;
}

int NastaviGesloUkaz(const std::string& potNastavitev) {
  if (!::isatty(STDIN_FILENO)) return NastaviGesloUkaz(potNastavitev, std::cin, std::cerr, false);
  // Must live until the call below returns, so that both entries are typed without echo.
  BrezOdmeva brez;
  return NastaviGesloUkaz(potNastavitev, std::cin, std::cerr, true);
}

}  // namespace kelmor
