#pragma once

#include <memory>
#include <string>

#include "app/nastavitve.h"
#include "transfer/baza_jn.h"

namespace kelmor {

// The procurement database through Qt Sql: QSQLITE (the embedded file), QPSQL, or QODBC (SQL
// Server through FreeTDS, or any ODBC source; the dialect follows the server the driver
// reports). Each distinct statement is prepared once and reused. The process must have a
// QCoreApplication (Qt loads its drivers as plugins).
class QtBazaJN : public BazaJN {
 public:
  // Opens the connection; nullptr and the driver's error in `napaka` (UTF-8) when it fails.
  // `geslo` is "" to let the driver find the password itself (PostgreSQL's password file, an
  // ODBC DSN). `privzetaDatoteka` is the SQLite file when the settings name none.
  static std::unique_ptr<QtBazaJN> Odpri(const PovezavaBaze& p, const std::string& geslo,
                                         const std::string& privzetaDatoteka, std::string& napaka);
  ~QtBazaJN() override;
  QtBazaJN(const QtBazaJN&) = delete;
  QtBazaJN& operator=(const QtBazaJN&) = delete;

  // True when a connection error means the server wants a password we did not give.
  static bool ZahtevaGeslo(const std::string& napaka);

  NarecjeJN Narecje() const override;
  void Zacni() override;
  void Potrdi() override;
  void Preklici() noexcept override;
  std::vector<VrsticaJN> Izvedi(const std::string& sql,
                                const std::vector<VrednostJN>& vrednosti) override;
  long long Vstavi(const std::string& sql, const std::vector<VrednostJN>& vrednosti) override;

 private:
  struct Zasebno;
  explicit QtBazaJN(std::unique_ptr<Zasebno> z);
  std::unique_ptr<Zasebno> m;
};

}  // namespace kelmor
