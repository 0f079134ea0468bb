// The comparison of the offers ("Primerjava ponudb"): its computation on small offers made for
// the case, and the workbook of the demo's bidders checked by openpyxl against a computation of
// its own from the base files, and read by LibreOffice.
#include "excel/primerjava.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/kelmor.h"
#include "razpis.h"
#include "transfer/zbirka_jn.h"
#include "zaslon_zapis.h"
#include "zvezek.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using Obseg = PrimerjavaPonudb::Obseg;

// A bidder's rows: the lot heading, then (sub-lot, price, value) per item; "" = not offered.
PonudbaPrimerjave Ponudba(const std::string& ime,
                          const std::vector<std::vector<std::string>>& postavke) {
  // The name fills the first and third fields and, with "SI-" before it, the second, so bidders
  // made with different names differ in these fields too.
  PonudbaPrimerjave p{ime, "SI-" + ime, ime, {}};
  std::string sklop;
  for (const auto& x : postavke) {
    // One string alone opens a lot and three make an item. x[1] and x[2] are read unchecked, so an
    // item must have three strings, and a heading must come first or its items get an empty lot.
    if (x.size() == 1) {
      sklop = x[0];
      p.Vrstice.push_back({sklop, "", "SKLOP " + sklop, "", "", "", "", ""});
      continue;
    }
    // The quantity is fixed at 10 but the value is passed by hand, not worked out from the price.
    // That lets a case give a price of 5 with a value of 0.
    p.Vrstice.push_back({sklop, x[0], "Postavka " + x[0], "kos", "10", x[1], "", x[2]});
  }
  return p;
}

// Amounts are compared as decimal text, so a failure prints the number and no floating-point
// tolerance is needed.
std::string Besedilo(const Stevilo& s) { return s.Decimalno(); }

TEST(PrimerjavaPonudb, LotsAreWholeInPartOrNotOfferedAndEqualTotalsSharePlaces) {
  // Lot 1: X and Y whole at 30, Z in part (cheaper), W not at all. Lot 2: only Z, whole.
  // Lot 3: nobody whole. An item with price 0 counts as not offered.
  const PrimerjavaPonudb p({
      Ponudba("X", {{"1"},
                    {"01", "1", "10"},
                    {"02", "2", "20"},
                    {"2"},
                    {"01", "5", "0"},
                    {"3"},
                    {"01", "1", "1"},
                    {"02", "", ""}}),
      Ponudba("Y", {{"1"},
                    {"01", "2", "20"},
                    {"02", "1", "10"},
                    {"2"},
                    {"01", "", ""},
                    {"3"},
                    {"01", "", ""},
                    {"02", "0", "0"}}),
      Ponudba("Z", {{"1"}, {"01", "0.5", "5"}, {"02", "", ""}, {"2"}, {"01", "4", "48.8"}}),
      Ponudba("W", {{"1"}, {"01", "", ""}, {"02", "", ""}}),
  });
  // The lots are gathered from all the offers: Z has no lot 3 and W has lot 1 alone, yet three are
  // expected. The assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(p.Sklopi().size(), 3u);
  const auto& s1 = p.Sklopi()[0];
  EXPECT_EQ(s1.Naziv, "SKLOP 1");
  // The vectors of a lot follow the order in which the bidders were passed: X, Y, Z, W.
  EXPECT_EQ(s1.Obseg, (std::vector<Obseg>{Obseg::Cel, Obseg::Cel, Obseg::Delno, Obseg::Ni}));
  // Place 0 means not ranked. Z's 5 is below the 30 of X and Y but covers one item of two, so it
  // takes no place.
  EXPECT_EQ(s1.Mesto, (std::vector<int>{1, 1, 0, 0})) << "equal totals share the first place";
  // These are bidder indexes, not places, so a tie for first gives two entries.
  EXPECT_EQ(s1.Najboljsi, (std::vector<int>{0, 1}));
  EXPECT_EQ(Besedilo(s1.Vrednost[2]), "5") << "a partial offer's total is of its items";
  const auto& s2 = p.Sklopi()[1];
  EXPECT_EQ(s2.Obseg, (std::vector<Obseg>{Obseg::Ni, Obseg::Ni, Obseg::Cel, Obseg::Ni}));
  EXPECT_EQ(s2.Najboljsi, (std::vector<int>{2}));
  // X offers one of the lot's two items and Y's second item is priced 0, so there is no whole
  // offer to choose.
  EXPECT_TRUE(p.Sklopi()[2].Najboljsi.empty());
  // The tied 30 is counted once, although two bidders share the first place.
  EXPECT_EQ(Besedilo(p.Skupaj()), "78.8") << "30 of lot 1 and 48.8 of lot 2, lot 3 none";

  ASSERT_EQ(p.Postavke().size(), 5u) << "Z's and W's missing items are the tender's still";
  // The lowest price is looked for item by item, so Z's 0.5 counts here even though its offer for
  // the lot is partial.
  EXPECT_EQ(Besedilo(*p.Postavke()[0].Najnizja), "0.5");
  EXPECT_EQ(Besedilo(*p.Postavke()[1].Najnizja), "1");
  EXPECT_EQ(Besedilo(*p.Postavke()[2].Najnizja), "4") << "a price without a value is no offer";
  // Index 4 is item 02 of lot 3, left blank by X and priced 0 by Y: the optional stays empty
  // instead of holding 0.
  EXPECT_FALSE(p.Postavke()[4].Najnizja.has_value());
}

TEST(PrimerjavaPonudb, ThePriceComparedIsTheOneAfterTheDiscount) {
  PonudbaPrimerjave a = Ponudba("A", {{"1"}, {"01", "10", "100"}});
  // Row 0 is the lot heading, so row 1 is the item. At 8 A beats B's 9, while its undiscounted 10
  // would have lost.
  a.Vrstice[1].CenaPopust = "8";
  const PrimerjavaPonudb p({a, Ponudba("B", {{"1"}, {"01", "9", "110"}})});
  EXPECT_EQ(Besedilo(*p.Postavke()[0].Cena[0]), "8");
  EXPECT_EQ(Besedilo(*p.Postavke()[0].Najnizja), "8");
}

// The demo tender with every sample bidder's folder beside it, and one folder that is broken.
struct DemoPonudniki {
  test::Razpis r;
  std::vector<std::string> mape;
  DemoPonudniki() {
    r.demo();
    mape = r.demoPonudniki();
  }
  // Each path gets a leading blank and single quotes, so the result can be put straight after the
  // workbook's argument. A path must not contain a single quote itself.
  std::string Baze(const std::vector<std::string>& m) const {
    std::string t;
    for (const std::string& x : m) t += " '" + x + "/POM2027.baz'";
    return t;
  }
};

// Returns the wait status from pclose, not the bare exit code: it is 0 when the script exits with
// 0, and on Linux an exit code of 1 shows as 256. Standard error joins the output, so a Python
// traceback ends up in izpis.
int Preveri(const std::string& zvezek, const std::string& baze, std::string& izpis) {
  const std::string ukaz = "/usr/bin/python3 " KELMOR_EXCEL_TEST_DIR "/primerjava_preveri.py '" +
                           zvezek + "'" + baze + " 2>&1";
  FILE* f = ::popen(ukaz.c_str(), "r");
  char buf[4096];
  // fread returns 0 at the end of the output. Reading until then collects output longer than the
  // buffer before pclose waits for the script.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) izpis.append(buf, n);
  return ::pclose(f);
}

// The parameter lists the bidders' folders in the order in which they are read and compared.
class PrimerjavaMap : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(PrimerjavaMap, TheWorkbookMatchesAComputationFromTheBaseFiles) {
  DemoPonudniki d;
  ASSERT_GE(d.mape.size(), 4u) << "the demo has its sample bidders";
  std::vector<std::string> mape;
  for (const std::string& ime : GetParam()) mape.push_back(d.r.pot() + ime);
  const ZbirkaJN zbirka(ProgramiZbirke(d.r.pot(), test::BrezNastavitev()), "_1", "59");
  std::vector<PonudbaPrimerjave> ponudbe;
  for (const std::string& m : mape) {
    PonudbaPrimerjave p;
    std::string razlog;
    ASSERT_TRUE(zbirka.Beri(m, p, razlog)) << m << ": " << razlog;
    ponudbe.push_back(std::move(p));
  }
  const std::string zvezek = d.r.pot() + "Primerjava_ponudb.xlsx";
  // The offers are moved into a temporary that lives just long enough to write the file, so
  // ponudbe must not be used afterwards.
  PrimerjavaPonudb(std::move(ponudbe)).Zapisi(zvezek);
  std::string izpis;
  // The script gets the folders of this case, not d.mape, so it computes from the same bidders in
  // the same order as the workbook.
  EXPECT_EQ(Preveri(zvezek, d.Baze(mape), izpis), 0) << izpis;
}

// The name depends on the index alone. A third set would get the second one's name, and GoogleTest
// needs distinct names within a suite.
INSTANTIATE_TEST_SUITE_P(
    Demo, PrimerjavaMap,
    testing::Values(std::vector<std::string>{"ponudnik-bolnis", "ponudnik-medilab",
                                             "ponudnik-sanomed", "ponudnik-zdravje"},
                    // Lots that nobody offers whole.
                    std::vector<std::string>{"ponudnik-medilab", "ponudnik-bolnis"}),
    [](const auto& i) { return i.index == 0 ? "EveryBidder" : "NoCompleteOfferInSomeLots"; });

TEST(PrimerjavaPonudb, ABrokenFolderIsRefusedWithItsReason) {
  DemoPonudniki d;
  fs::create_directory(d.r.pot() + "ponudnik-pokvarjen");
  std::ofstream(d.r.pot() + "ponudnik-pokvarjen/POM2027.baz") << "<%DOL=1538%>";
  // This folder exists but is empty, while ponudnik-ni is not created at all, so a missing file
  // and a missing folder must give different reasons.
  fs::create_directory(d.r.pot() + "ponudnik-prazen");
  const ZbirkaJN zbirka(ProgramiZbirke(d.r.pot(), test::BrezNastavitev()), "_1", "59");
  struct Primer {
    const char* mapa;
    const char* razlog;
  } primeri[] = {
      {"ponudnik-pokvarjen", "je krajša od glave"},
      {"ponudnik-ni", "mapa ne obstaja"},
      {"ponudnik-prazen", "v mapi ni datoteke ponudnika POM2027.baz"},
  };
  for (const Primer& p : primeri) {
    PonudbaPrimerjave x;
    std::string razlog;
    EXPECT_FALSE(zbirka.Beri(d.r.pot() + p.mapa, x, razlog)) << p.mapa;
    // A part of the reason is looked for, because the full text may hold more, such as a path.
    EXPECT_NE(razlog.find(p.razlog), std::string::npos) << p.mapa << ": " << razlog;
  }
}

TEST(PrimerjavaPonudb, LibreOfficeReadsEverySheet) {
  DemoPonudniki d;
  const ZbirkaJN zbirka(ProgramiZbirke(d.r.pot(), test::BrezNastavitev()), "_1", "59");
  std::vector<PonudbaPrimerjave> ponudbe;
  for (const std::string& m : d.mape) {
    PonudbaPrimerjave p;
    std::string razlog;
    ASSERT_TRUE(zbirka.Beri(m, p, razlog)) << razlog;
    ponudbe.push_back(std::move(p));
  }
  PrimerjavaPonudb(std::move(ponudbe)).Zapisi(d.r.pot() + "p.xlsx");
  // The cd makes soffice put the CSV files beside the workbook, and the separate profile keeps the
  // run apart from a LibreOffice that is already open. The final -1 of the filter exports every
  // sheet to its own file, named like p-Povzetek.csv.
  const std::string ukaz =
      "cd '" + d.r.pot() + "' && soffice --headless -env:UserInstallation=file://" + d.r.pot() +
      "lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,"
      "false,-1' p.xlsx >/dev/null 2>&1";
  ASSERT_EQ(std::system(ukaz.c_str()), 0);
  // A file that is missing reads as an empty string, so a sheet that was not exported fails the
  // searches below.
  auto beri = [&](const std::string& ime) {
    std::ifstream in(d.r.pot() + ime);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string povzetek = beri("p-Povzetek.csv");
  // rfind with position 0 tests that the text starts with the heading, not that it occurs
  // somewhere.
  EXPECT_EQ(povzetek.rfind("Sklop,Naziv sklopa,Postavk,Ponudb,Celovitih ponudb,", 0), 0u)
      << povzetek;
  EXPECT_NE(povzetek.find("Skupaj najugodnejše celovite ponudbe"), std::string::npos);
  EXPECT_NE(beri("p-Sklopi.csv").find("DELNO"), std::string::npos);
  EXPECT_NE(beri("p-Postavke.csv").find("Injekcijska igla"), std::string::npos);
}

}  // namespace
}  // namespace kelmor
