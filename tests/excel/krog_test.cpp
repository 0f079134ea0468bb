// The round trip a bidder makes: export, fill the workbook in a spreadsheet (openpyxl, and
// LibreOffice's own file), import, and find in the base exactly what was filled, with the
// computed prices and lot totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "baza_orodja.h"
#include "data/cp1250.h"
#include "demo_ponudnik.h"
#include "xlsx/workbook.h"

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

// The import workbook of a tender longer than 4,998 rows: every row is exported, and a value
// filled on the last rows comes back into the base.
TEST(Uvoz, ATenderOfMoreThan4998RowsGoesOutAndComesBackWhole) {
  constexpr int kVrstic = 6000;
  test::Razpis r;
  std::vector<PoljeOpis> polja;
  ASSERT_EQ(orodja::PreberiPolja(std::string(KELMOR_SOURCE_DIR) + "/demo/src/polja.csv", polja),
            "");
  ASSERT_EQ(orodja::SinteticniRazpis(r.pot(), kVrstic, polja), "");
  ASSERT_EQ(test::Zazeni(std::string(KELMOR_PREDLOGE) + " '" + r.pot() + "'"), 0);
  test::ZaslonZapis zaslon;
  struct Okna : VstopOkna {
    void PrikaziDelaj() override {}
    void ZapriVstop() override {}
  } okna;
  KELMOR kelmor{zaslon, okna, test::BrezNastavitev()};
  kelmor.FormCreate("", r.pot());
  kelmor.Vstop().FormActivate();
  kelmor.Vstop().Edit_NAZIV = "Ponudnik";
  kelmor.Vstop().Edit_DS = "SI1";
  kelmor.Vstop().Edit_KONTAKT = "Kontakt";
  kelmor.Vstop().BitBtn1Click();
  ASSERT_EQ(kelmor.Delaj().SG_TEMPLATE_POM.RowCount(), kVrstic + 1);

  kelmor.IzvozXls().SpeedButton29Click();
  ASSERT_EQ(zaslon.sporocila, std::vector<std::string>{});
  xlsx::Workbook wb = xlsx::Workbook::open(r.pot() + "IMPORT_PONUDNIK.xlsx");
  ASSERT_EQ(wb.lastRow(), kVrstic + 1);
  // The last item row of the sheet and the workbook row that holds it.
  int vrstica = wb.lastRow();
  while (wb.displayText(vrstica, 2).empty()) --vrstica;
  ASSERT_GT(vrstica, 5000);
  const int bazna = vrstica - 1;
  wb.setText(vrstica, 7, "Zadnji izdelek");
  wb.setText(vrstica, 8, "KAT-Z");
  wb.setText(vrstica, 9, "ID-Z");
  wb.setText(vrstica, 10, "Proizvajalec d.o.o.");
  wb.setNumber(vrstica, 11, 10);
  wb.setNumber(vrstica, 12, 3.5);
  wb.setNumber(vrstica, 13, 22);
  const std::string izpolnjen = r.pot() + "izpolnjen.xlsx";
  wb.saveAs(izpolnjen);

  zaslon.datoteke = {izpolnjen};
  kelmor.UvozXls().SpeedButton28Click();
  ASSERT_TRUE(kelmor.UvozXls().Uspeh());
  const std::string baza = r.pot() + "Baza/SINT.baz";
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(baza, bazna, "Opis")), "Zadnji izdelek");
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(baza, bazna, "Cena_EM_ne_DDV")), "3,5000");
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(baza, bazna, "Cena_EM_z_DDV")), "4,2700");
}

}  // namespace
}  // namespace kelmor
