// What LibreOffice makes of a protected import workbook: the bidder's cells open, all others
// locked, the password kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "excel/zascita.h"
#include "razpis.h"
#include "zascita_pomoc.h"

namespace kelmor {
namespace {

using test::Razpis;
using test::ZascitaPreskus;

// Converts `ime` in `mapa` with LibreOffice headless to the format `v` ("fods", "xlsx") into
// the folder `cilj`.
void Pretvori(const std::string& mapa, const std::string& ime, const std::string& v,
              const std::string& cilj) {
  auto [status, izhod] = test::Zazeni(
      "cd '" + mapa + "' && soffice --headless " + "-env:UserInstallation=file://" + mapa +
      "lo-profil" + " --convert-to " + v + " --outdir '" + cilj + "' '" + ime + "' 2>&1");
  ASSERT_EQ(status, 0) << izhod;
}

TEST(ZascitaLibreOffice, OnlyTheInputRangesOfTheDemoImportWorkbookAreEditable) {
  Razpis r;
  ZascitaPreskus z(r.pot());
  const std::string pot = r.pot() + "IMPORT.xlsx";
  std::filesystem::copy_file(KELMOR_DEMO_DIR "/IMPORT.xlsx", pot);
  z.zaslon.datoteke = {pot};
  z.zascita.XlsZasciti();
  ASSERT_EQ(z.zaslon.sporocila, std::vector<std::string>{"OK"});
  std::string obsegi;
  for (const auto& o : xlsx::Workbook::open(pot).protectedRanges())
    obsegi += (obsegi.empty() ? "" : " ") + o.range;
  ASSERT_NE(obsegi, "");

  Pretvori(r.pot(), "IMPORT.xlsx", "fods", r.pot());
  auto [status, izhod] =
      test::Zazeni("/usr/bin/python3 " KELMOR_EXCEL_TEST_DIR "/zascita_fods.py '" + r.pot() +
                   "IMPORT.fods' 2>&1");
  ASSERT_EQ(status, 0) << izhod;
  auto v = test::KljuciVrednosti(izhod);
  EXPECT_EQ(v["name"], "Import");
  EXPECT_EQ(v["protected"], "1");
  EXPECT_EQ(v["unprotected"], obsegi) << "exactly the input ranges are open, every other cell is "
                                         "protected";

  // Saved back as .xlsx, LibreOffice keeps the password's hash and the allowed-edit ranges.
  const std::string nazaj = r.pot() + "nazaj/";
  Pretvori(r.pot(), "IMPORT.xlsx", "xlsx", nazaj);
  auto prej = test::PreberiZOpenpyxl(pot, test::kPreskusnoGeslo);
  auto lo = test::PreberiZOpenpyxl(nazaj + "IMPORT.xlsx", test::kPreskusnoGeslo);
  EXPECT_EQ(lo["protection.sheet"], "1");
  EXPECT_EQ(lo["protection.verified"], "1");
  EXPECT_EQ(lo["protection.hash"], prej["protection.hash"]);
  EXPECT_EQ(lo["ranges"], prej["ranges"]);
}

}  // namespace
}  // namespace kelmor
