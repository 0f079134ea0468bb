// The fingerprint of the closed offer on both printouts of the demo's sample offer.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/prstni_odtis.h"
#include "data/cp1250.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "zaslon_zapis.h"
#include "zvezek.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

// Closes the demo offer as version 2, prints it in both forms and looks for the closing's
// fingerprint in each workbook. The fingerprint is taken from the entry window right after
// closing, so the printouts are compared with the stored value and not with one computed here.
// This stub lets the entry window run without real windows.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

TEST(OdtisIzpisa, BothPrintoutsCarryTheFingerprintOfTheirClosingBesideTheirLines) {
  test::Razpis r;
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  r.demo();
  fs::copy_file(demo / "ponudnik-medilab" / "POM2027.baz", r.pot() + "Baza/POM2027.baz",
                fs::copy_options::overwrite_existing);
  test::KopirajPredloge(r.pot());
  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor(zaslon, okna, test::BrezNastavitev());
  kelmor.FormCreate("", r.pot());
  TVSTOP& v = kelmor.Vstop();
  // A fixed date keeps the closing independent of the day the test runs.
  v.Danes = [] { return std::string("20.01.2027"); };
  v.FormActivate();
  v.BBZakClick();  // reopen the sample's version 1 (OK) ...
  v.BBZakClick();  // ... and close it as version 2
  const std::string odtis = v.Odtis.Shranjen();
  // SHA-256 gives 32 bytes, which are 64 hex digits.
  ASSERT_EQ(odtis.size(), 64u);
  v.BitBtn1Click();
  kelmor.Delaj().RB_SV_POMClick();
  kelmor.Xls().SpeedButton18Click();
  kelmor.Xls().SpeedButton32Click();
  ASSERT_EQ(zaslon.sporocila, std::vector<std::string>{});
  const std::string vrstica = "Prstni odtis ponudbe (SHA-256): " + OdtisZaBranje(odtis);
  for (const char* ime :
       {"Ponudbeni_predračun_razčlenjen.xlsx", "Ponudbeni_predračun_rekapitulacija.xlsx"}) {
    SCOPED_TRACE(ime);
    const test::Zvezek z(r.pot() + ime);
    EXPECT_EQ(z("B1.value"), "Ponudnik: Medilab d.o.o. (SI12345678)");
    // "verzija : 2" has 11 characters, so this compares the end of the cell.
    EXPECT_EQ(z("B5.value").substr(z("B5.value").size() - 11), "verzija : 2");
    EXPECT_EQ(z("B6.value"), vrstica);
    EXPECT_EQ(z("A7.value"), "Sklop");
    // Calc reads it in the same place.
    const std::string csv = test::LibreOfficeCsv(r.pot() + ime);
    EXPECT_NE(csv.find(vrstica), std::string::npos) << csv.substr(0, 400);
  }
}

}  // namespace
}  // namespace kelmor
