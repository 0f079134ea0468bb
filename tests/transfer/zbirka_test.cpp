// The institution's batch: the demo's bidder folders and a broken one into the embedded SQLite
// file and into the local PostgreSQL server, through the batch and through the tool kelmor-jn,
// and the comparison read back from the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "okolje_jn.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "transfer/qt_baza_jn.h"
#include "transfer/stolpci_jn.h"
#include "transfer/zbirka_jn.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::ZaledjeJN;
using Stanje = PonudnikZbirkeJN::Stanje;

// Bytes are read in binary mode so files can be compared and cut exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string Beri(const std::string& pot) {
  std::ifstream in(pot, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo tender, its sample bidders' folders, and a bidder whose base file is cut short.
struct Mape {
  test::Razpis r;
  std::vector<std::string> ponudniki;  // the demo's, sorted
  std::string pokvarjen;
  Mape() {
    r.demo();
    ponudniki = r.demoPonudniki();
    // Names are joined to r.pot() without a slash, so that path must already end in one.
    pokvarjen = r.pot() + "ponudnik-pokvarjen";
    fs::create_directory(pokvarjen);
    const std::string b = Beri(ponudniki.front() + "/POM2027.baz");
    // Only the first half of the bytes is written, so the header promises more than the file
    // holds. The unnamed stream closes at the end of the statement, before a test reads the file.
    std::ofstream(pokvarjen + "/POM2027.baz", std::ios::binary) << b.substr(0, b.size() / 2);
  }
  // The bidders with the broken one second.
  std::vector<std::string> Vse() const {
    // Index 1 is a fixed place the tests rely on when they look for the failure, and good bidders
    // follow it to show that the batch goes on. The insertion needs at least one bidder in the
    // list.
    std::vector<std::string> v = ponudniki;
    v.insert(v.begin() + 1, pokvarjen);
    return v;
  }
};

// The tests hand zbirka the connection held by bralec and then count rows through that same
// connection. Only the test with several workers opens further ones.
class ZbirkaTest : public testing::TestWithParam<ZaledjeJN> {
 protected:
  void SetUp() override {
    // A suffix of its own for each test: the server's tests run side by side.
    const std::string ime = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Only the first 12 letters of the test's name go in, so EachLineSaysWhether... ends in
    // _zb_EachLineSays. A new test must differ from the others within those letters, or the two
    // would share tables.
    pripona = "_" + test::ImeZaledja(GetParam()).substr(0, 2) + "_zb_" + ime.substr(0, 12);
    bralec = std::make_unique<test::BralecJN>(GetParam(), m.r.pot());
    // Tables left under this suffix by a run that broke off would upset the row counts, so they go
    // before anything is created.
    bralec->pobrisi(pripona);
    if (GetParam() != ZaledjeJN::SQLite) UstvariTabeleJN(bralec->baza(), pripona);
    // The number 59 must match the one given to PonudbeIzBazeJN below, which finds nothing under
    // 60.
    zbirka = std::make_unique<ZbirkaJN>(ProgramiZbirke(m.r.pot(), test::BrezNastavitev()), pripona,
                                        "59");
  }
  void TearDown() override {
    // bralec is still null when SetUp throws before making it, and googletest calls TearDown even
    // then.
    if (bralec) bralec->pobrisi(pripona);
  }
  // kje is appended as it stands, so it must begin with a space. The count comes back as text,
  // which is why callers compare it with std::to_string.
  std::string Stevilo(const std::string& tabela, const std::string& kje = "") {
    return bralec->ena("SELECT COUNT(*) FROM " + bralec->tabela(tabela) + kje);
  }

  // Members are destroyed in reverse order, so zbirka and bralec go before m, whose folder path
  // they were given.
  Mape m;
  std::string pripona;
  std::unique_ptr<test::BralecJN> bralec;
  std::unique_ptr<ZbirkaJN> zbirka;
};

// The institution sees, bidder by bidder, whether the files are still those the bidder closed:
// a folder changed after its closing is transferred all the same, and its line says so.
TEST_P(ZbirkaTest, EachLineSaysWhetherTheFilesAreThoseTheBidderClosed) {
  const std::string baza = m.ponudniki[0] + "/POM2027.baz";
  std::string b = Beri(baza);
  const size_t i = b.find("Teleflex");
  // Without this stop, npos + 6 would wrap round to 5 and the change would hit a byte near the
  // file's start.
  ASSERT_NE(i, std::string::npos);
  // Letter 6 of Teleflex is its second-last, giving Teleflax. The length stays the same, so the
  // file still loads and only the fingerprint can tell.
  b[i + 6] = 'a';
  std::ofstream(baza, std::ios::binary) << b;
  const PonudnikZbirkeJN spremenjen = zbirka->Prenesi(m.ponudniki[0], bralec->baza());
  const PonudnikZbirkeJN nedotaknjen = zbirka->Prenesi(m.ponudniki[1], bralec->baza());
  EXPECT_EQ(spremenjen.Izid, Stanje::Zapisano) << spremenjen.Razlog;
  EXPECT_EQ(spremenjen.Odtis, PrstniOdtis::Stanje::NeUjema);
  EXPECT_NE(ZbirkaJN::Vrstica(spremenjen)
                .find("\n              prstni odtis: NE UJEMA SE: datoteke so bile spremenjene "
                      "po zaključku vnosa"),
            std::string::npos)
      << ZbirkaJN::Vrstica(spremenjen);
  EXPECT_EQ(nedotaknjen.Odtis, PrstniOdtis::Stanje::Ujema);
  EXPECT_NE(ZbirkaJN::Vrstica(nedotaknjen)
                .find("prstni odtis: datoteke so take, kot jih je ponudnik zaključil"),
            std::string::npos)
      << ZbirkaJN::Vrstica(nedotaknjen);
  // A folder that does not load says nothing of a fingerprint.
  const PonudnikZbirkeJN pokvarjen = zbirka->Prenesi(m.pokvarjen, bralec->baza());
  EXPECT_FALSE(pokvarjen.Odtis.has_value());
}

TEST_P(ZbirkaTest, EveryGoodBidderLandsAndTheBrokenOneSaysWhy) {
  std::vector<PonudnikZbirkeJN> izidi;
  for (const std::string& mapa : m.Vse()) izidi.push_back(zbirka->Prenesi(mapa, bralec->baza()));
  ASSERT_EQ(izidi.size(), m.ponudniki.size() + 1);
  EXPECT_EQ(izidi[1].Izid, Stanje::Napaka);
  EXPECT_NE(izidi[1].Razlog.find("je krajša, kot pravi njena glava"), std::string::npos)
      << izidi[1].Razlog;
  // rfind with position 0 looks only at the start of the line, so this is a test for a prefix. The
  // status word is padded to a fixed width before the folder.
  EXPECT_EQ(ZbirkaJN::Vrstica(izidi[1]).rfind("NAPAKA        " + m.pokvarjen + ": ", 0), 0u)
      << ZbirkaJN::Vrstica(izidi[1]);
  std::vector<std::string> imena;
  for (size_t i = 0; i < izidi.size(); ++i) {
    if (i == 1) continue;
    EXPECT_EQ(izidi[i].Izid, Stanje::Zapisano) << izidi[i].Mapa << ": " << izidi[i].Razlog;
    // Pozicij counts the tender's 408 rows, more than the 332 items that the tool reports for its
    // comparison.
    EXPECT_EQ(izidi[i].Pozicij, 408) << izidi[i].Mapa;
    imena.push_back(izidi[i].Ponudnik);
  }
  // The names follow the sorted folders, which ties each index to its bidder, such as 0 to Bolnis.
  EXPECT_EQ(imena, (std::vector<std::string>{"Bolnis trade d.o.o.", "Medilab d.o.o.",
                                             "Sanomed d.o.o.", "Zdravje plus d.o.o."}));
  EXPECT_EQ(izidi[0].OznacenihSklopov, 1) << "Bolnis offers lot 13 in part";

  // Four good bidders give 4 heads and 4 * 408 = 1632 rows. Anything above that would be a trace
  // of the broken one.
  EXPECT_EQ(Stevilo(TabelaGlaveJN(pripona)), std::to_string(m.ponudniki.size()));
  EXPECT_EQ(Stevilo(TabelaPozicijJN(pripona)), std::to_string(408 * m.ponudniki.size()));
  // A row without this link could not be traced back to its bidder.
  EXPECT_EQ(Stevilo(TabelaPozicijJN(pripona), " WHERE Veza_ponudnik IS NULL"), "0");
  for (const std::string& mapa : m.ponudniki) {
    const std::string ime = fs::path(mapa).filename().string();
    EXPECT_EQ(Beri(mapa + "/POM2027.baz"),
              Beri(std::string(KELMOR_SOURCE_DIR) + "/demo/" + ime + "/POM2027.baz"))
        << "the batch leaves the bidder's files as they came: " << ime;
  }

  // A second run writes nothing again.
  for (const std::string& mapa : m.ponudniki)
    EXPECT_EQ(zbirka->Prenesi(mapa, bralec->baza()).Izid, Stanje::ZePreneseno) << mapa;
  EXPECT_EQ(Stevilo(TabelaPozicijJN(pripona)), std::to_string(408 * m.ponudniki.size()));
}

TEST_P(ZbirkaTest, TheComparisonFromTheDatabaseIsTheOneFromTheFolders) {
  std::vector<PonudbaPrimerjave> izMap;
  for (const std::string& mapa : m.ponudniki) {
    ASSERT_EQ(zbirka->Prenesi(mapa, bralec->baza()).Izid, Stanje::Zapisano);
    PonudbaPrimerjave p;
    std::string razlog;
    // This is the batch's own Beri, which loads a bidder's folder into an offer, not the file
    // reader at the top.
    ASSERT_TRUE(zbirka->Beri(mapa, p, razlog)) << razlog;
    izMap.push_back(std::move(p));
  }
  // Both sides go through the same PrimerjavaPonudb, so a difference below comes from the stored
  // data and not from the calculation.
  const PrimerjavaPonudb a(std::move(izMap));
  const PrimerjavaPonudb b(PonudbeIzBazeJN(bralec->baza(), pripona, "59"));
  // The sizes must stop the test when they differ, because the loops index b with the bounds of a.
  ASSERT_EQ(b.Ponudbe().size(), a.Ponudbe().size());
  ASSERT_EQ(b.Postavke().size(), a.Postavke().size());
  ASSERT_EQ(b.Sklopi().size(), a.Sklopi().size());
  // Prices are held by the bidder's position p, so the order of bidders has to agree before the
  // cells can be compared.
  for (size_t i = 0; i < a.Ponudbe().size(); ++i)
    EXPECT_EQ(b.Ponudbe()[i].Ponudnik, a.Ponudbe()[i].Ponudnik);
  for (size_t i = 0; i < a.Postavke().size(); ++i)
    for (size_t p = 0; p < a.Ponudbe().size(); ++p) {
      EXPECT_EQ(b.Postavke()[i].Cena[p], a.Postavke()[i].Cena[p]) << i << "/" << p;
      EXPECT_EQ(b.Postavke()[i].Vrednost[p], a.Postavke()[i].Vrednost[p]) << i << "/" << p;
    }
  for (size_t i = 0; i < a.Sklopi().size(); ++i) {
    const auto &x = a.Sklopi()[i], &y = b.Sklopi()[i];
    EXPECT_EQ(y.Sklop, x.Sklop);
    EXPECT_EQ(y.Naziv, x.Naziv);
    EXPECT_EQ(y.Obseg, x.Obseg) << x.Sklop;
    EXPECT_EQ(y.Mesto, x.Mesto) << x.Sklop;
    EXPECT_EQ(y.Vrednost, x.Vrednost) << x.Sklop;
  }
  EXPECT_EQ(b.Skupaj(), a.Skupaj());
  EXPECT_TRUE(PonudbeIzBazeJN(bralec->baza(), pripona, "60").empty()) << "another tender's";
}

TEST_P(ZbirkaTest, WorkersSideBySideNeverTransferOneBidderTwice) {
  // The copy lies in another folder but names the same bidder, so a check by path alone would
  // transfer it twice.
  const std::string kopija = m.r.pot() + "ponudnik-medilab-kopija";
  fs::copy(m.r.pot() + "ponudnik-medilab", kopija);
  std::vector<std::string> mape = m.Vse();
  // The list now has seven folders: Bolnis, the broken one, the copy, Medilab, Sanomed, Zdravje
  // and Medilab again.
  mape.insert(mape.begin() + 2, kopija);
  mape.push_back(m.r.pot() + "ponudnik-medilab");
  std::vector<PonudnikZbirkeJN> izidi;
  zbirka->PrenesiVse(
      mape, 4,
      [&](std::string& napaka) -> std::unique_ptr<BazaJN> {
        // Each call opens a new connection instead of lending bralec's, so the workers need not
        // share one.
        return QtBazaJN::Odpri(test::PovezavaTesta(GetParam(), m.r.pot()), "", "", napaka);
      },
      [&](const PonudnikZbirkeJN& p) { izidi.push_back(p); });
  ASSERT_EQ(izidi.size(), mape.size());
  int zapisanih = 0, prej = 0;
  for (size_t i = 0; i < mape.size(); ++i) {
    EXPECT_EQ(izidi[i].Mapa, mape[i]) << "the results come in the folders' order";
    zapisanih += izidi[i].Izid == Stanje::Zapisano;
    prej += izidi[i].Izid == Stanje::ZePreneseno;
  }
  EXPECT_EQ(izidi[1].Izid, Stanje::Napaka);
  // Seven folders split into 4 written, 2 already there and 1 failed. Which of Medilab's three
  // mentions gets written depends on the workers' timing, so only the sums are checked.
  EXPECT_EQ(zapisanih, 4);
  EXPECT_EQ(prej, 2) << "Medilab's copy and its second mention";
  EXPECT_EQ(Stevilo(TabelaGlaveJN(pripona)), "4");
  EXPECT_EQ(Stevilo(TabelaPozicijJN(pripona)), std::to_string(4 * 408));
}

// Separate suites put the backend first in the test's name, so a filter can pick or leave out the
// server's tests.
INSTANTIATE_TEST_SUITE_P(SQLite, ZbirkaTest, testing::Values(ZaledjeJN::SQLite));
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ZbirkaTest, testing::Values(ZaledjeJN::PostgreSQL));

// A command's exit code and what it wrote.
std::pair<int, std::string> Ukaz(const std::string& ukaz) {
  // The shell runs the command, so callers put paths in single quotes. Error output is joined to
  // the normal output, and messages from either can be searched.
  FILE* f = ::popen((ukaz + " 2>&1").c_str(), "r");
  std::string izpis;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) izpis.append(buf, n);
  const int s = ::pclose(f);
  // A command ended by a signal has no exit code and gives -1, which no expected code equals.
  return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, izpis};
}

// The tool as a script calls it: its lines, its summary and its exit codes.
std::pair<int, std::string> Zazeni(const std::string& argumenti) {
  return Ukaz(std::string(KELMOR_JN) + " " + argumenti);
}

TEST(KelmorJN, CollectsTheDemoBiddersAndComparesThemFromTheDatabase) {
  Mape m;
  std::string mape;
  for (const std::string& x : m.Vse()) mape += " '" + x + "'";
  // All calls share this database file and suffix, so the later ones find what the first one
  // wrote.
  const std::string osnova = "--mapa '" + m.r.pot() + "' --nastavitve " + test::BrezNastavitev() +
                             " --sqlite '" + m.r.pot() + "jn.sqlite' --pripona _orodje";
  auto [koda, izpis] = Zazeni("prenesi " + osnova + mape);
  EXPECT_EQ(koda, 1) << "one bidder failed\n" << izpis;
  EXPECT_NE(izpis.find("ZAPISANO      " + m.ponudniki[0] +
                       " (Bolnis trade d.o.o., SI34567890): "
                       "pozicij 408, NI CEL SKLOP 1\n"),
            std::string::npos)
      << izpis;
  EXPECT_NE(izpis.find("NAPAKA        " + m.pokvarjen + ": "), std::string::npos) << izpis;
  EXPECT_NE(izpis.find("Skupaj ponudnikov 5: zapisanih 4, že prenesenih 0, z napako 1.\n"),
            std::string::npos)
      << izpis;

  std::tie(koda, izpis) = Zazeni("prenesi " + osnova + " '" + m.ponudniki[2] + "'");
  EXPECT_EQ(koda, 0) << izpis;
  EXPECT_NE(izpis.find("ŽE PRENESENO  " + m.ponudniki[2]), std::string::npos) << izpis;

  std::tie(koda, izpis) =
      Zazeni("primerjaj " + osnova + " --iz-baze --izhod '" + m.r.pot() + "p.xlsx'");
  EXPECT_EQ(koda, 0) << izpis;
  EXPECT_NE(izpis.find("(ponudb 4, postavk 332, sklopov 64, s celovito ponudbo 64)"),
            std::string::npos)
      << izpis;
  std::string baze;
  for (const std::string& x : m.ponudniki) baze += " '" + x + "/POM2027.baz'";
  // The workbook built from the database is checked by a separate script against the bidders' own
  // base files.
  std::tie(koda, izpis) =
      Ukaz("/usr/bin/python3 " KELMOR_SOURCE_DIR "/tests/excel/primerjava_preveri.py '" +
           m.r.pot() + "p.xlsx'" + baze);
  EXPECT_EQ(koda, 0) << izpis;
}

TEST(KelmorJN, WrongCommandLinesAndMissingTendersHaveTheirExitCodes) {
  Mape m;
  const std::string mapa = " --mapa '" + m.r.pot() + "'";
  // Code 2 stands for a command line that cannot be used, and 3 for a tender or database that
  // cannot be reached. Asking for help is a success.
  struct Primer {
    const char* ime;
    std::string argumenti;
    int koda;
    const char* besedilo;
  } primeri[] = {
      {"help", "--help", 0, "uporaba:"},
      {"no command", "", 2, "manjka ukaz"},
      {"unknown option", "prenesi --kaj x", 2, "neznana možnost --kaj"},
      {"no folder", "prenesi" + mapa, 2, "ni nobene mape ponudnika"},
      {"both sources", "primerjaj --iz-baze x" + mapa, 2, "ne obojega"},
      {"no tender", "prenesi --mapa /nonexistent x", 3, "ni Kelmor.ini"},
      {"unreachable database",
       "prenesi" + mapa + " --sqlite /nonexistent/dir/jn.sqlite '" + m.ponudniki[0] + "'", 3,
       "povezava z bazo JN ni uspela"},
  };
  for (const Primer& p : primeri) {
    auto [koda, izpis] = Zazeni(p.argumenti);
    EXPECT_EQ(koda, p.koda) << p.ime << "\n" << izpis;
    EXPECT_NE(izpis.find(p.besedilo), std::string::npos) << p.ime << "\n" << izpis;
  }
}

}  // namespace
}  // namespace kelmor
