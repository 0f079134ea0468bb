/*
 * Tests the SHA-256 code against known digests, then the fingerprint that closing an offer stores
 * in Baza/Kelmor.odtis. The fingerprint tests drive the program through its entry form: Napolni()
 * writes the bases, Zagnan starts a run on the folder, and Zakljuci() closes the offer and returns
 * the digest. Runs share nothing but the files, so a later Zagnan computes the digest again and
 * compares it with the stored one. Between runs the tests edit bytes, remove the stored file or
 * reopen the offer, and check the state that results.
 */
#include "app/prstni_odtis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/sha256.h"
#include "app/tvstop.h"
#include "data/cp1250.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

using test::Razpis;
using Stanje = PrstniOdtis::Stanje;

struct Vektor {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* ime;
  std::string sporocilo;
  const char* hex;
};

// FIPS 180-4 examples and the NIST long-message vector.
std::vector<Vektor> Vektorji() {
  return {
      {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"FourHundredFortyEightBits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"MillionA", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // 55 and 56 bytes: the length fits in the last block, or needs one more (digests of
      // coreutils' sha256sum).
      {"FiftyFive", std::string(55, 'x'),
       "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {"FiftySix", std::string(56, 'x'),
       "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
  };
}

class Sha256Test : public testing::TestWithParam<Vektor> {};

TEST_P(Sha256Test, MatchesTheStandardsDigestWhateverThePieces) {
  const Vektor& v = GetParam();
  EXPECT_EQ(Sha256::Hex(v.sporocilo), v.hex);
  // Both the processor's SHA extensions (where it has them) and the portable rounds.
  for (const bool strojno : {true, false})
    for (const size_t kos : {1u, 63u, 64u, 65u, 1000u}) {
      Sha256 h(strojno);
      // Pieces of 63, 64 and 65 bytes end just before, on and just after a 64-byte block, so input
      // is carried over between calls in different ways. For the empty message the loop never runs
      // and the digest is finished without any input.
      for (size_t i = 0; i < v.sporocilo.size(); i += kos) h.Dodaj(v.sporocilo.substr(i, kos));
      EXPECT_EQ(h.KoncajHex(), v.hex) << "pieces of " << kos << (strojno ? "" : ", portable");
    }
}

INSTANTIATE_TEST_SUITE_P(Fips, Sha256Test, testing::ValuesIn(Vektorji()),
                         [](const auto& i) { return std::string(i.param.ime); });

// Empty overrides, so the entry form can run without real windows.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// A tender with two sheet rows and the drug database.
void Napolni(Razpis& r) {
  r.ini("<%Naziv=Razpis%><%BAZA=POM % MATERIAL%><%CBZ=CBZ%>\n");
  const auto& p = test::DemoPolja();
  r.baza("POM", p,
         {test::Vrstica(p, {{"Sklop", "1"}, {"ArtOpis", "SKLOP 1"}}),
          test::Vrstica(p, {{"Sklop", "1"},
                            {"Sklop_N", "01"},
                            {"ArtOpis", "Igla"},
                            {"Kol_EM_za_leto", "10"},
                            {"Cena_EM_ne_DDV", "2,5000"}})});
  r.baza("CBZ", {{"Sifra", "varchar", 10, 0, "šifra"}}, {});
}

// One run of the program on a folder. The order of the members matters: kelmor is built from
// zaslon and okna, and vstop refers into kelmor, so each has to exist before the next and outlive
// it.
struct Zagnan {
  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor;
  TVSTOP& vstop;
  explicit Zagnan(const std::string& mapa, const std::string& parameter = "",
                  const char* danes = "15.01.2027")
      : kelmor(zaslon, okna, test::BrezNastavitev()), vstop(kelmor.Vstop()) {
    // The date is fixed before the form is created and activated, so that nothing in the run
    // depends on the real day. The lambda keeps only the pointer, which has to stay valid as long
    // as the run; the tests pass literals.
    vstop.Danes = [danes] { return std::string(danes); };
    kelmor.FormCreate(parameter, mapa);
    vstop.FormActivate();
  }
  void Vstopi() {
    vstop.Edit_NAZIV = "Medilab";
    vstop.Edit_DS = "SI1";
    vstop.Edit_KONTAKT = "Ana";
    vstop.BitBtn1Click();
  }
};

// A bidder's folder closed once: its fingerprint as shown at closing.
std::string Zakljuci(Razpis& r) {
  Napolni(r);
  Zagnan z(r.pot());
  z.Vstopi();
  z.vstop.BBZakClick();
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Ujema);
  return z.vstop.Odtis.Izracunan();
}

void Prepisi(const std::string& pot, std::int64_t kje, char znak) {
  // Opening for both reading and writing keeps the existing content, where writing alone would
  // empty the file. The stream closes on return, so the next load sees the changed byte.
  std::fstream f(pot, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(kje);
  f.put(znak);
}

TEST(PrstniOdtis, ClosingKeepsItBesideTheBasesAndAReloadFindsTheSame) {
  Razpis r;
  const std::string odtis = Zakljuci(r);
  ASSERT_EQ(odtis.size(), 64u);
  const std::string pot = r.pot() + "Baza/Kelmor.odtis";
  EXPECT_EQ(r.beri("Baza/Kelmor.odtis"),
            "<%ODTIS=" + odtis + "%><%VERZIJA=1%><%DAT_ZAK=15.01.2027%>\n");
  // Another day's entry into the closed sheet stamps DAT_INI, which the fingerprint leaves out.
  Zagnan z(r.pot(), "", "20.01.2027");
  // The entry happens on the 20th, yet the digest computed below must equal the one from the 15th.
  z.Vstopi();
  Zagnan ponovno(r.pot());
  EXPECT_EQ(ponovno.vstop.Odtis.stanje(), Stanje::Ujema);
  EXPECT_EQ(ponovno.vstop.Odtis.Izracunan(), odtis);
  EXPECT_EQ(ponovno.vstop.Odtis.Besedilo(), OdtisZaBranje(odtis));
  // Groups of eight characters from the left; the last may be shorter: 18 characters give 8, 8 and
  // 2.
  EXPECT_EQ(OdtisZaBranje("0123456789abcdef01"), "01234567 89abcdef 01");
}

struct Sprememba {
  const char* ime;
  std::int64_t kje;          // byte of Baza/POM.baz; < 0 counts from the end
  const char* za = nullptr;  // counted from the end of this text's first occurrence instead
};

class SpremembaTest : public testing::TestWithParam<Sprememba> {};

// Any byte of a row, of a column definition or of a bidder's tag changes the fingerprint; the
// byte put back makes the files match again.
TEST_P(SpremembaTest, AnyEditedByteIsSeenOnTheNextLoad) {
  Razpis r;
  const std::string odtis = Zakljuci(r);
  const std::string baza = r.baza("POM");
  const std::string prej = r.beri("Baza/POM.baz");
  const std::int64_t n = static_cast<std::int64_t>(prej.size());
  // A negative offset counts back from the size, so -1 is the last byte.
  std::int64_t kje = GetParam().kje < 0 ? n + GetParam().kje : GetParam().kje;
  // With a text given, the offset starts right behind it: "<%FIRMA=" found at 40 gives 40 + 8 =
  // 48, the first character of the name. The text has to occur in the file.
  if (const char* za = GetParam().za) kje += static_cast<std::int64_t>(prej.find(za) + strlen(za));
  const char star = prej[static_cast<size_t>(kje)];
  // Picking 'y' when the byte is already 'x' makes sure that it really changes.
  Prepisi(baza, kje, star == 'x' ? 'y' : 'x');
  {
    Zagnan z(r.pot());
    EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::NeUjema);
    EXPECT_NE(z.vstop.Odtis.Izracunan(), odtis);
    // The stored fingerprint stays as it was at closing; loading a changed file does not replace
    // it.
    EXPECT_EQ(z.vstop.Odtis.Shranjen(), odtis);
  }
  Prepisi(baza, kje, star);
  Zagnan z(r.pot());
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Ujema);
}

// The header and each column block take 500 bytes, so the first row starts at byte 15500. Another
// number of demo fields would move it.
const auto PrvaVrstica = [] {
  // The demo fields: 30 column blocks after the header.
  return static_cast<std::int64_t>(31 * 500);
};

// Byte 600 lies in the first column block, which spans 500 to 999; the middle case edits byte
// 15500 + 700 = 16200.
INSTANTIATE_TEST_SUITE_P(Bajti, SpremembaTest,
                         testing::Values(Sprememba{"FirstByteOfTheFirstRow", PrvaVrstica()},
                                         Sprememba{"MiddleOfTheFirstRow", PrvaVrstica() + 700},
                                         Sprememba{"LastByteOfTheLastRow", -1},
                                         Sprememba{"AColumnDefinition", 600},
                                         Sprememba{"TheBiddersName", 0, "<%FIRMA="},
                                         Sprememba{"TheVersion", 0, "<%VERZIJA="}),
                         [](const auto& i) { return std::string(i.param.ime); });

TEST(PrstniOdtis, ReopeningClearsItAndClosingAgainMakesANewOne) {
  Razpis r;
  const std::string prvi = Zakljuci(r);
  Zagnan z(r.pot());
  // The same button closes an open offer and reopens a closed one, so the clicks in this test
  // alternate between the two.
  z.vstop.BBZakClick();  // reopen (OK)
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Odprto);
  EXPECT_EQ(z.vstop.Odtis.Besedilo(), "");
  EXPECT_FALSE(std::filesystem::exists(r.pot() + "Baza/Kelmor.odtis"));
  {
    // A separate run shows that the reopening is in the files and not just in the form's memory.
    Zagnan odprt(r.pot());
    EXPECT_EQ(odprt.vstop.Odtis.stanje(), Stanje::Odprto);
  }
  z.vstop.BBZakClick();
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Ujema);
  EXPECT_NE(z.vstop.Odtis.Izracunan(), prvi);  // version 2 is part of it
  EXPECT_NE(r.beri("Baza/Kelmor.odtis").find(z.vstop.Odtis.Izracunan()), std::string::npos);
}

TEST(PrstniOdtis, AnOfferClosedWithoutOneLoadsAsBeforeAndSaysSo) {
  Razpis r;
  Zakljuci(r);
  std::filesystem::remove(r.pot() + "Baza/Kelmor.odtis");
  Zagnan z(r.pot());
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_TRUE(z.vstop.Zakljucen());
  // Without a stored fingerprint there is nothing to compare with, so the state is Neznano rather
  // than NeUjema, though the digest is still computed.
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Neznano);
  EXPECT_EQ(z.vstop.Odtis.Izracunan().size(), 64u);
}

TEST(PrstniOdtis, TheInstitutionSeesWhetherTheBiddersFolderMatches) {
  Razpis r;
  const std::string odtis = Zakljuci(r);
  const std::string mapa = r.pot() + "ponudnik/";
  std::filesystem::create_directories(mapa);
  // Only the tender's base and the fingerprint are copied, so a match shows that these two files
  // are enough.
  std::filesystem::copy_file(r.baza("POM"), mapa + "POM.baz");
  std::filesystem::copy_file(r.pot() + "Baza/Kelmor.odtis", mapa + "Kelmor.odtis");
  Zagnan z(r.pot(), "!izvoz!");
  // Names the bidder's base for the click that follows; the list is set again before the second
  // click.
  z.zaslon.datoteke = {mapa + "POM.baz"};
  z.vstop.SBBazaClick();
  // The drug database comes from the institution's own folder and is not part of it.
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::Ujema);
  EXPECT_EQ(z.vstop.Odtis.Izracunan(), odtis);
  // Opis() gives CP1250 text, converted here to compare with the UTF-8 literal.
  EXPECT_EQ(cp1250::toUtf8(z.vstop.Odtis.Opis()),
            "datoteke se ujemajo s prstnim odtisom ob zaključku");

  // Byte 15505, the sixth of the first row, in the copy only; the base in the institution's own
  // folder stays unchanged.
  Prepisi(mapa + "POM.baz", PrvaVrstica() + 5, '#');
  z.zaslon.datoteke = {mapa + "POM.baz"};
  z.vstop.SBBazaClick();
  EXPECT_EQ(z.vstop.Odtis.stanje(), Stanje::NeUjema);
  EXPECT_NE(cp1250::toUtf8(z.vstop.Odtis.Opis()).find("NE ujemajo"), std::string::npos);
}

}  // namespace
}  // namespace kelmor
