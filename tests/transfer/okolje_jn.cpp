/*
 * Lets the same tests run against SQLite, PostgreSQL and ODBC. PovezavaTesta turns a backend into
 * connection settings, taking the server's details from a file that is read once, and BralecJN
 * opens its own connection with them to look at the stored rows as plain strings. Zig is separate
 * from the databases: it fills in empty header tags of a base file.
 */
#include "okolje_jn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "data/cp1250.h"
#include "transfer/qt_baza_jn.h"
#include "transfer/stolpci_jn.h"

namespace kelmor::test {
namespace {

// STATE/pg.env of the running test server, as key -> value.
const std::map<std::string, std::string>& Streznik() {
  // Runs once, before any settings for a server are handed out, so PGPASSFILE is in place by the
  // first connection. A missing variable, file or key throws.
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> r;
    const char* stanje = std::getenv("KELMOR_PG_STANJE");
    if (!stanje) throw std::runtime_error("KELMOR_PG_STANJE is not set: run through ctest");
    std::ifstream in(std::string(stanje) + "/pg.env");
    if (!in) throw std::runtime_error(std::string("no test server: ") + stanje + "/pg.env");
    std::string l;
    // Only the first "=" divides the line, so "A=b=c" gives A the value "b=c". Lines without one
    // are skipped.
    while (std::getline(in, l))
      if (const size_t e = l.find('='); e != std::string::npos) r[l.substr(0, e)] = l.substr(e + 1);
    // libpq (also under the ODBC driver) reads the password from here.
    ::setenv("PGPASSFILE", r.at("KELMOR_PG_PASSFILE").c_str(), 1);
    return r;
  }();
  return m;
}

}  // namespace

std::string ImeZaledja(ZaledjeJN z) {
  switch (z) {
    case ZaledjeJN::SQLite:
      return "SQLite";
    case ZaledjeJN::PostgreSQL:
      return "PostgreSQL";
    case ZaledjeJN::ODBC:
      return "ODBC";
  }
  return "?";
}

PovezavaBaze PovezavaTesta(ZaledjeJN z, const std::string& mapa) {
  PovezavaBaze p;
  // SQLite returns before Streznik is called and so needs no running server. The file name is
  // appended directly, so `mapa` must end in "/".
  if (z == ZaledjeJN::SQLite) {
    p.Gonilnik = "QSQLITE";
    p.Datoteka = mapa + "KelmorJN.sqlite";
    return p;
  }
  const auto& s = Streznik();
  p.Uporabnik = s.at("KELMOR_PG_USER");
  if (z == ZaledjeJN::PostgreSQL) {
    p.Gonilnik = "QPSQL";
    p.Streznik = s.at("KELMOR_PG_HOST");
    p.Vrata = std::stoi(s.at("KELMOR_PG_PORT"));
    p.Baza = s.at("KELMOR_PG_DB");
  } else {
    // Qt's ODBC driver accepts a whole connection string in place of a database name, so host and
    // port go in there and their own fields stay unset.
    p.Gonilnik = "QODBC";
    p.Baza = "DRIVER={PostgreSQL Unicode};SERVER=" + s.at("KELMOR_PG_HOST") +
             ";PORT=" + s.at("KELMOR_PG_PORT") + ";DATABASE=" + s.at("KELMOR_PG_DB") + ";";
  }
  return p;
}

std::string GesloStreznika() {
  std::ifstream in(Streznik().at("KELMOR_PG_PASSFILE"));
  std::string l;
  std::getline(in, l);
  // In libpq's password file the password is the last of the parts divided by colons. Cutting at
  // the last colon requires a password without one.
  return l.substr(l.rfind(':') + 1);
}

BralecJN::BralecJN(ZaledjeJN z, const std::string& mapa) {
  std::string napaka;
  m_baza = QtBazaJN::Odpri(PovezavaTesta(z, mapa), "", "", napaka);
  if (!m_baza) throw std::runtime_error("cannot open the test database: " + napaka);
}

BralecJN::~BralecJN() = default;

std::vector<std::vector<std::string>> BralecJN::beri(const std::string& sql,
                                                     const std::vector<VrednostJN>& v) {
  std::vector<std::vector<std::string>> r;
  for (const VrsticaJN& vr : m_baza->Izvedi(sql, v)) {
    std::vector<std::string> t;
    // A null becomes the text "NULL", which lets tests compare whole rows as strings.
    for (const auto& c : vr) t.push_back(c ? *c : "NULL");
    r.push_back(t);
  }
  return r;
}

std::string BralecJN::ena(const std::string& sql, const std::vector<VrednostJN>& v) {
  const auto r = beri(sql, v);
  if (r.size() != 1 || r[0].size() != 1)
    throw std::runtime_error("expected one value from: " + sql);
  return r[0][0];
}

std::string BralecJN::tabela(const std::string& ime) const {
  return SqlJN(m_baza->Narecje()).Ime(ime);
}

void BralecJN::pobrisi(const std::string& pripona) {
  // IF EXISTS lets a test clear up before the tables were ever created.
  for (const std::string& t : {TabelaGlaveJN(pripona), TabelaPozicijJN(pripona)})
    m_baza->Izvedi("DROP TABLE IF EXISTS " + tabela(t), {});
}

void Zig(Razpis& r, const std::string& baza,
         const std::vector<std::pair<std::string, std::string>>& oznake) {
  const std::string rel = "Baza/" + baza + ".baz";
  std::string b = r.beri(rel);
  std::string glava = b.substr(0, 500);
  for (const auto& [k, v] : oznake) {
    const std::string prazna = "<%" + k + "=%>";
    const size_t i = glava.find(prazna);
    if (i == std::string::npos) throw std::runtime_error("no empty tag " + k);
    glava.replace(i, prazna.size(), "<%" + k + "=" + cp1250::fromUtf8(v) + "%>");
  }
  // The field blocks start at byte 500, so the header must keep its length. A value of three
  // characters makes it three longer; dropping the blanks at the end and padding again absorbs
  // that, as long as the text still fits. The file is written only after every tag was found and
  // the length checked, so a throw leaves it as it was.
  glava = cp1250::trimRight(glava);
  if (glava.size() > 500) throw std::runtime_error("header too long");
  glava.resize(500, ' ');
  b.replace(0, 500, glava);
  r.datoteka(rel, b);
}

}  // namespace kelmor::test
