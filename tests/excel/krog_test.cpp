// The round trip a bidder makes: export, fill the workbook in a spreadsheet (openpyxl, and
// LibreOffice's own file), import, and find in the base exactly what was filled, with the
// computed prices and lot totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "data/cp1250.h"
#include "demo_ponudnik.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::DemoPonudnik;

// base row -> field -> the text the base must hold (UTF-8)
using Pricakovano = std::map<int, std::map<std::string, std::string>>;

Pricakovano Izpolni(const std::string& vhod, const std::string& izhod, bool ident,
                    int formula = 0) {
  std::string out;
  const std::string ukaz = "/usr/bin/python3 '" + test::TestnaMapa() + "/izpolni_uvoz.py' '" +
                           vhod + "' '" + izhod + "' " + (ident ? "1" : "0") +
                           (formula ? " " + std::to_string(formula) : "");
  EXPECT_EQ(test::Zazeni(ukaz, &out), 0) << out;
  Pricakovano p;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    p[std::stoi(line.substr(0, a))][line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
  }
  return p;
}

// LibreOffice opens the workbook, computes its formulas and writes its own .xlsx.
std::string LibreOffice(const std::string& vhod, const std::string& mapa) {
  const std::string izhod = mapa + "lo/";
  fs::create_directories(izhod);
  std::string out;
  const std::string ukaz = "soffice --headless -env:UserInstallation=file://" + mapa +
                           "lo-profil --convert-to xlsx:\"Calc MS Excel 2007 XML\" --outdir '" +
                           izhod + "' '" + vhod + "'";
  EXPECT_EQ(test::Zazeni(ukaz, &out), 0) << out;
  const std::string f = izhod + fs::path(vhod).filename().string();
  EXPECT_TRUE(fs::exists(f)) << out;
  return f;
}

void PreveriBazo(DemoPonudnik& p, const Pricakovano& pricakovano) {
  const StringGrid& g = p.grid();
  int preverjenih = 0;
  for (int k = 1; k < g.RowCount(); ++k) {
    const auto it = pricakovano.find(k);
    if (it == pricakovano.end()) {
      // A row without an offer (a heading) keeps its empty bidder's fields.
      for (const char* f : {"Opis", "Kataloska_stevilka", "Proizvajalec", "Cena_EM_ne_DDV"})
        ASSERT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, f)), "") << k << " " << f;
      continue;
    }
    for (const auto& [polje, besedilo] : it->second) {
      ASSERT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, polje)), besedilo)
          << "base row " << k << ", " << polje;
      ++preverjenih;
    }
  }
  EXPECT_GT(preverjenih, 300 * 16);
}

class Krog : public testing::TestWithParam<bool> {};

TEST_P(Krog, WhatOpenpyxlFilledIsWhatTheBaseHolds) {
  const bool ident = GetParam();
  DemoPonudnik p(ident);
  ASSERT_TRUE(p.izvozi());
  const std::string izpolnjen = p.mapa() + "izpolnjen.xlsx";
  const Pricakovano pricakovano = Izpolni(p.kopija(), izpolnjen, ident);
  ASSERT_FALSE(pricakovano.empty());
  p.zaslon.pocisti();
  p.uvozi(izpolnjen);
  ASSERT_TRUE(p.kelmor().UvozXls().Uspeh()) << testing::PrintToString(p.porociloBrezUvozenih());
  EXPECT_EQ(p.zaslon.sporocila, std::vector<std::string>{"KONEC IMPORT"});
  PreveriBazo(p, pricakovano);
  const auto& v = p.porocilo();
  EXPECT_EQ(std::vector<std::string>(v.end() - 2, v.end()),
            (std::vector<std::string>{std::string(34, '*'), "KONČAN UVOZ"}));
}

INSTANTIATE_TEST_SUITE_P(Uvoz, Krog, testing::Values(true, false),
                         [](const auto& i) { return i.param ? "Ident" : "BrezIdent"; });

// A formula openpyxl wrote has no value until a spreadsheet computes it: that row is reported
// and nothing is imported; LibreOffice's own copy of the same workbook then imports whole.
TEST(Uvoz, AFormulaIsReadAsTheValueLibreOfficeComputed) {
  DemoPonudnik p;
  ASSERT_TRUE(p.izvozi());
  const int r = p.postavka() + 1;
  const std::string izpolnjen = p.mapa() + "izpolnjen.xlsx";
  const Pricakovano pricakovano = Izpolni(p.kopija(), izpolnjen, true, r);
  const std::string prej = p.baza();
  p.uvozi(izpolnjen);
  EXPECT_FALSE(p.kelmor().UvozXls().Uspeh());
  EXPECT_EQ(p.porociloBrezUvozenih(),
            (std::vector<std::string>{
                "Stolpci so pravilni !", std::string(43, '-'),
                "V vrstici " + std::to_string(r) + " je napaka : celica L" + std::to_string(r) +
                    " ima formulo brez izračunane vrednosti (zvezek shranite v preglednici)",
                std::string(43, '-'), "Vrstic je pravilno število !", std::string(43, '-')}));
  EXPECT_TRUE(p.baza() == prej);

  const std::string lo = LibreOffice(izpolnjen, p.mapa());
  p.zaslon.pocisti();
  p.uvozi(lo);
  ASSERT_TRUE(p.kelmor().UvozXls().Uspeh()) << testing::PrintToString(p.porociloBrezUvozenih());
  PreveriBazo(p, pricakovano);
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), r - 1, "Cena_EM_ne_DDV")), "1,2500");
}

}  // namespace
}  // namespace kelmor
