#pragma once

#include <map>
#include <string>

namespace kelmor {

// The protection password of the institution's workbooks, kept only as the salted hash that a
// workbook's sheet protection stores (its algorithm, base64 hash and salt, spin count).
struct GesloZascite {
  std::string Algoritem;
  std::string Hash;
  std::string Sol;
  int Ponovitve = 0;
};

// How the institution reaches its procurement database. No password: it is asked for when
// needed or read by the driver from its own store (PostgreSQL's password file, ODBC's DSN).
struct PovezavaBaze {
  std::string Gonilnik;   // Qt Sql driver: QSQLITE, QPSQL or QODBC
  std::string Datoteka;   // QSQLITE: the database file ("" = in the tender folder)
  std::string Streznik;   // host name
  int Vrata = 0;          // port; 0 = the driver's own
  std::string Baza;       // database name (QODBC: a DSN or a full connection string)
  std::string Uporabnik;  // user; "" = the driver's default
};

// The program's settings: "key = value" lines (UTF-8, "#" starts a comment) in one file. A
// missing file means every setting at its default; keys the program does not know are kept.
class Nastavitve {
 public:
  // The settings file: `izrecna` when given (--nastavitve FILE), else $KELMOR_NASTAVITVE, else
  // $XDG_CONFIG_HOME/kelmor/kelmor.conf (~/.config/kelmor/kelmor.conf).
  static std::string Pot(const std::string& izrecna);

  // Reads the file; returns "" or what is wrong with it (UTF-8). The settings read so far stay.
  std::string Beri(const std::string& pot);
  // Writes every setting to the file it was read from (atomically, readable by the owner only);
  // returns "" or what went wrong (UTF-8).
  std::string Shrani() const;
  const std::string& Datoteka() const { return m_pot; }

  // A setting's value, or `privzeto` when the file does not set it.
  std::string Vrednost(const std::string& kljuc, const std::string& privzeto = "") const;
  void Nastavi(const std::string& kljuc, const std::string& vrednost);

  GesloZascite Geslo() const;
  void NastaviGeslo(const GesloZascite& g);
  PovezavaBaze Povezava() const;
  void NastaviPovezavo(const PovezavaBaze& p);

 private:
  std::string m_pot;
  std::map<std::string, std::string> m_vrednosti;
};

}  // namespace kelmor
