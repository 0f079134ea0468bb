/*
 * Lets tests look at a workbook through programs other than the one that wrote it. Zvezek runs a
 * Python script once, when it is constructed, and answers later lookups from the parsed map;
 * LibreOfficeCsv converts the file in a temporary folder and returns the text. Both start their
 * program through Zazeni, but a failed read throws while a failed conversion gives an empty
 * string.
 */
#include "zvezek.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelmor::test {

namespace fs = std::filesystem;

// The status is the one pclose returns, not a decoded exit code: on Linux exit code 1 arrives as
// 256. Compare it with zero and nothing else.
std::pair<int, std::string> Zazeni(const std::string& ukaz) {
  FILE* p = ::popen(ukaz.c_str(), "r");
  if (p == nullptr) return {-1, {}};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  return {status, out};
}

Zvezek::Zvezek(const std::string& pot) {
  auto [status, out] = Zazeni(
      "/usr/bin/python3 '" KELMOR_SOURCE_DIR "/tests/xlsx/read_workbook.py' '" + pot + "' 2>&1");
  m_izpis = out;
  // The script's stderr is part of `out`, so the exception carries the Python error.
  if (status != 0) throw std::runtime_error("openpyxl cannot read " + pot + ": " + out);
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) m_vrednosti[line.substr(0, tab)] = line.substr(tab + 1);
  }
}

std::string Zvezek::operator()(const std::string& kljuc) const {
  auto it = m_vrednosti.find(kljuc);
  // A missing key and an empty value both give "".
  return it == m_vrednosti.end() ? std::string() : it->second;
}

std::string LibreOfficeCsv(const std::string& pot) {
  const fs::path vir(pot);
  // The process number keeps test programs that run at the same time out of each other's folder.
  const fs::path mapa = fs::temp_directory_path() / ("kelmor-csv-" + std::to_string(::getpid()));
  fs::create_directories(mapa);
  // A profile of its own, so that a LibreOffice the user has open does not take the job.
  const std::string ukaz = "cd '" + mapa.string() + "' && LC_ALL=C.UTF-8 soffice -env:UserInstallation=file://" +
                           mapa.string() +
                           "/profil --headless --convert-to csv:\"Text - txt - csv (StarCalc)\":44,"
                           "34,76 --outdir '" +
                           mapa.string() + "' '" + pot + "' >/dev/null 2>&1";
  Zazeni(ukaz);
  // LibreOffice names the result after the source, Izvoz.xlsx becoming Izvoz.csv. If the
  // conversion failed there is no such file and the stream yields nothing.
  std::ifstream in(mapa / (vir.stem().string() + ".csv"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::error_code e;
  // The error code form does not throw, so a failed clean-up cannot lose the text already read.
  fs::remove_all(mapa, e);
  return s.str();
}

void KopirajPredloge(const std::string& mapa) {
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  // Overwriting lets a test call this again to get fresh templates; without it copy_file would
  // throw on an existing file.
  for (const char* ime : {"Izvoz.xlsx", "abcdef.xlsx", "abcdef_rek.xlsx", "IMPORT.xlsx"})
    fs::copy_file(demo / ime, fs::path(mapa) / ime, fs::copy_options::overwrite_existing);
}

}  // namespace kelmor::test
