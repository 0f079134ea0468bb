// The three workbook commands on the demo tender's sample offer, through the program's root,
// read back by openpyxl and LibreOffice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "data/cp1250.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "zaslon_zapis.h"
#include "zvezek.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

// The program asks for window changes through this interface. There are no windows here, so the
// requests do nothing.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// The demo tender whose sheet is the sample offer of Medilab d.o.o. (entry closed), entered.
struct Demo {
  test::Razpis r;
  test::ZaslonZapis zaslon;
  Okna okna;
  // Comes after zaslon and okna because it is constructed with both, and is therefore destroyed
  // before them.
  KELMOR kelmor{zaslon, okna, test::BrezNastavitev()};
  Demo() {
    const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
    r.demo();
    // Puts the filled-in offer in place of the base from the demo. Without overwrite_existing
    // copy_file would fail on a file that is already there. All files must be ready before
    // FormCreate.
    fs::copy_file(demo / "ponudnik-medilab" / "POM2027.baz", r.pot() + "Baza/POM2027.baz",
                  fs::copy_options::overwrite_existing);
    test::KopirajPredloge(r.pot());
    kelmor.FormCreate("", r.pot());
    kelmor.Vstop().FormActivate();
    kelmor.Vstop().BitBtn1Click();
  }
};

// An empty cell is read back as "None" and counts as 0. Other text that is not a number makes
// std::stod throw.
double Stevilo(const std::string& s) { return s.empty() || s == "None" ? 0 : std::stod(s); }

TEST(Demo, BothPrintoutsAndTheTransfer) {
  Demo d;
  ASSERT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  // The printouts require the view limited to lots with an entry. The rows are counted after this
  // click because it changes how many the grid holds; the 1 taken off is the caption row.
  d.kelmor.Delaj().RB_SV_POMClick();
  const int vrstic = d.kelmor.Delaj().SG_TEMPLATE_POM.RowCount() - 1;
  d.kelmor.Xls().SpeedButton18Click();
  d.kelmor.Xls().SpeedButton32Click();
  d.kelmor.Xls().SpeedButton6Click();
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  const std::vector<std::string> datoteke = {d.r.pot() + "Ponudbeni_predračun_razčlenjen.xlsx",
                                             d.r.pot() + "Ponudbeni_predračun_rekapitulacija.xlsx",
                                             d.r.pot() + "POMOŽNIMATERIAL2027.xlsx"};
  EXPECT_EQ(d.zaslon.odprte, datoteke);

  // The grand total of each printout is the sum of its items' values (rows with a sub-lot).
  for (const auto& [pot, stolpec] :
       {std::pair{datoteke[0], std::string("N")}, std::pair{datoteke[1], std::string("F")}}) {
    const test::Zvezek z(pot);
    EXPECT_EQ(z("B1.value"), "Ponudnik: Medilab d.o.o. (SI12345678)") << pot;
    double vsota = 0;
    for (int w = 8; w < 8 + vrstic; ++w)
      if (z("B" + std::to_string(w) + ".value") != "None")
        vsota += Stevilo(z(stolpec + std::to_string(w) + ".value"));
    // Data starts in row 8 and ends in row 7 + vrstic, and the total stands two rows lower. With
    // 11 rows that is 18 and 20.
    const std::string skupaj = stolpec + std::to_string(vrstic + 9);
    EXPECT_GT(vsota, 0) << pot;
    // Half a cent of tolerance absorbs the rounding of adding doubles.
    EXPECT_NEAR(Stevilo(z(skupaj + ".value")), vsota, 0.005) << pot;
    EXPECT_EQ(z(skupaj + ".size"), "12.0") << pot;
  }

  const test::Zvezek prenos(datoteke[2]);
  // One caption row and then every row of the view.
  EXPECT_EQ(prenos("max_row"), std::to_string(vrstic + 1));
  EXPECT_EQ(prenos("freeze"), "A2");
  const std::string csv = test::LibreOfficeCsv(datoteke[2]);
  std::istringstream in(csv);
  std::string prva;
  std::getline(in, prva);
  const std::string glava = "Sklop,P.S.,PODROČ.,Opis,";
  // Only the start of the caption line is compared, so later columns may change without failing
  // this test.
  EXPECT_EQ(prva.substr(0, glava.size()), glava) << csv.substr(0, 300);
  EXPECT_NE(csv.find("SKLOP 1: INJEKCIJSKA IGLA"), std::string::npos);
}

}  // namespace
}  // namespace kelmor
