#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/nastavitve.h"
#include "razpis.h"
#include "transfer/baza_jn.h"

namespace kelmor::test {

// The databases the transfer tests run on: the embedded SQLite file, the local PostgreSQL
// server that CTest starts (scripts/pg-test-server.sh), and the same server through ODBC.
enum class ZaledjeJN { SQLite, PostgreSQL, ODBC };
std::string ImeZaledja(ZaledjeJN z);

// The connection settings of the backend; SQLite's file lies in `mapa`. For the server
// backends the password comes from PostgreSQL's password file of the test server.
PovezavaBaze PovezavaTesta(ZaledjeJN z, const std::string& mapa);
// The password of the test server (for the password question's test).
std::string GesloStreznika();

// Reads back what a transfer wrote, over its own connection.
class BralecJN {
 public:
  BralecJN(ZaledjeJN z, const std::string& mapa);
  ~BralecJN();
  BazaJN& baza() { return *m_baza; }
  // Rows as text; NULL as "NULL".
  std::vector<std::vector<std::string>> beri(const std::string& sql,
                                             const std::vector<VrednostJN>& v = {});
  std::string ena(const std::string& sql, const std::vector<VrednostJN>& v = {});
  // A table name quoted for this database.
  std::string tabela(const std::string& ime) const;
  // Drops the two tables of the suffix where they exist.
  void pobrisi(const std::string& pripona);

 private:
  std::unique_ptr<BazaJN> m_baza;
};

// Stamps tags of a base's header (UTF-8 values) as the entry and the closing do.
void Zig(Razpis& r, const std::string& baza,
         const std::vector<std::pair<std::string, std::string>>& oznake);

}  // namespace kelmor::test
