// "kelmor --nastavi-geslo": only the hash reaches the settings file.
#include "excel/nastavi_geslo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "razpis.h"
#include "zascita_pomoc.h"

namespace kelmor {
namespace {

// Feeds the password command from a string stream and checks its exit status, what it tells the
// user and what it leaves in the settings file. Each case gets its own tender folder with a small
// kelmor.conf, which is read back afterwards both as raw text and through Nastavitve. A refused
// password must leave that file byte for byte as it was, while an accepted one must change only
// the protection settings.
struct Primer {
  const char* ime;
  std::string vhod;
  bool terminal;
  int status;
  std::string sporocilo;  // a part of what is written to the user
};

class NastaviGeslo : public testing::TestWithParam<Primer> {};

TEST_P(NastaviGeslo, StoresOnlyTheSaltedHashAndKeepsTheOtherSettings) {
  const Primer& p = GetParam();
  test::Razpis r;
  const std::string pot = r.pot() + "kelmor.conf";
  // An unrelated setting is put in first, to show that storing the password keeps it.
  r.datoteka("kelmor.conf", "baza.gonilnik = QPSQL\n");
  const std::string prej = test::Beri(pot);
  std::istringstream vhod(p.vhod);
  std::ostringstream izhod;
  EXPECT_EQ(NastaviGesloUkaz(pot, vhod, izhod, p.terminal), p.status);
  EXPECT_NE(izhod.str().find(p.sporocilo), std::string::npos) << izhod.str();
  // The password is the first line without its line end: "novo\r\n" gives "novo", and empty input
  // gives "".
  const std::string geslo = p.vhod.substr(0, p.vhod.find_first_of("\r\n"));
  // An empty string is found at position 0 of any text, so the check would fail for the cases
  // without a password.
  if (!geslo.empty()) {
    EXPECT_EQ(izhod.str().find(geslo), std::string::npos) << "the password is never shown";
  }
  Nastavitve n;
  ASSERT_EQ(n.Beri(pot), "");
  EXPECT_EQ(n.Povezava().Gonilnik, "QPSQL");
  if (p.status != 0) {
    EXPECT_EQ(test::Beri(pot), prej) << "the settings stay as they were";
    return;
  }
  EXPECT_EQ(test::Beri(pot).find(geslo), std::string::npos);
  const GesloZascite g = n.Geslo();
  EXPECT_EQ(g.Algoritem, "SHA-512");
  EXPECT_EQ(g.Ponovitve, 100000);
  EXPECT_NE(g.Sol, Nastavitve().Geslo().Sol) << "a fresh salt";
  // The hash is computed again from the stored salt and count, so those three values alone must be
  // enough to verify the password.
  EXPECT_EQ(test::HashHashlib(geslo, g.Sol, g.Ponovitve), g.Hash);
}

// The 256 letters are one more than the limit of 255.
INSTANTIATE_TEST_SUITE_P(
    Primeri, NastaviGeslo,
    testing::Values(Primer{"FromStandardInput", "novo geslo\n", false, 0, "je nastavljeno"},
                    Primer{"OnATerminalTwice", "Čebela7\nČebela7\n", true, 0, "Ponovite geslo"},
                    Primer{"WindowsLineEnd", "novo\r\n", false, 0, "je nastavljeno"},
                    Primer{"TheTwoDiffer", "novo1\nnovo2\n", true, 1, "se ne ujemata"},
                    Primer{"Empty", "\n", false, 1, "ni vneseno"},
                    Primer{"NoInput", "", false, 1, "ni vneseno"},
                    Primer{"LongerThanExcelTakes", std::string(256, 'a') + "\n", false, 1,
                           "daljše od 255"}),
    [](const testing::TestParamInfo<Primer>& i) { return std::string(i.param.ime); });

TEST(NastaviGeslo, ABrokenSettingsFileIsNotOverwritten) {
  test::Razpis r;
  r.datoteka("kelmor.conf", "brez enačaja\n");
  std::istringstream vhod("novo\n");
  std::ostringstream izhod;
  EXPECT_EQ(NastaviGesloUkaz(r.pot() + "kelmor.conf", vhod, izhod, false), 1);
  EXPECT_NE(izhod.str().find("vrstica 1"), std::string::npos) << izhod.str();
  EXPECT_EQ(r.beri("kelmor.conf"), "brez enačaja\n");
}

}  // namespace
}  // namespace kelmor
