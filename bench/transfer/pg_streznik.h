#pragma once
// The local PostgreSQL server of a transfer benchmark (scripts/pg-test-server.sh), started on
// first use and stopped at the end of the process.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "app/nastavitve.h"

namespace kelmor::bench {

class PgStreznik {
 public:
  // `ime` names the server's state folder, so that two benchmarks never share one.
  explicit PgStreznik(const std::string& ime)
      : m_stanje((std::filesystem::temp_directory_path() / ime).string()) {
    if (std::system((Skripta() + " start " + m_stanje).c_str()) != 0)
      throw std::runtime_error("the PostgreSQL test server did not start");
    std::ifstream in(m_stanje + "/pg.env");
    for (std::string l; std::getline(in, l);)
      if (const size_t e = l.find('='); e != std::string::npos)
        m_env[l.substr(0, e)] = l.substr(e + 1);
    ::setenv("PGPASSFILE", m_env["KELMOR_PG_PASSFILE"].c_str(), 1);
  }
  ~PgStreznik() {
    [[maybe_unused]] const int r = std::system((Skripta() + " stop " + m_stanje).c_str());
  }
  PgStreznik(const PgStreznik&) = delete;
  PgStreznik& operator=(const PgStreznik&) = delete;

  PovezavaBaze Povezava() const {
    PovezavaBaze p;
    p.Gonilnik = "QPSQL";
    p.Streznik = m_env.at("KELMOR_PG_HOST");
    p.Vrata = std::stoi(m_env.at("KELMOR_PG_PORT"));
    p.Baza = m_env.at("KELMOR_PG_DB");
    p.Uporabnik = m_env.at("KELMOR_PG_USER");
    return p;
  }

 private:
  static std::string Skripta() {
    return std::string(KELMOR_SOURCE_DIR) + "/scripts/pg-test-server.sh";
  }
  std::string m_stanje;
  std::map<std::string, std::string> m_env;
};

}  // namespace kelmor::bench
