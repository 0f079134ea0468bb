/*
 * Checks how Nastavitve reads, saves and locates its settings, working on real files in a folder
 * made for each fixture test. Beri() and Shrani() report through the text they return, empty for
 * success and a message for a failure, so the tests compare it with "". The path given to Beri()
 * is also the one Shrani() writes to, as Shrani() takes none. The last test uses no folder and
 * sets environment variables instead.
 */
#include "app/nastavitve.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace kelmor {
namespace {

namespace fs = std::filesystem;

class NastavitveTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders.
    m_mapa =
        fs::temp_directory_path() / ("kelmor-nastavitve-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_mapa);
    fs::create_directories(m_mapa);
  }
  void TearDown() override { fs::remove_all(m_mapa); }
  std::string Pisi(const std::string& vsebina) {
    const std::string pot = (m_mapa / "kelmor.conf").string();
    // The unnamed stream closes at the end of this statement, so the text is in the file before a
    // test reads it.
    std::ofstream(pot) << vsebina;
    return pot;
  }
  fs::path m_mapa;
};

TEST_F(NastavitveTest, AMissingFileLeavesEverySettingAtItsDefault) {
  Nastavitve n;
  EXPECT_EQ(n.Beri((m_mapa / "ni.conf").string()), "");
  EXPECT_EQ(n.Povezava().Gonilnik, "QSQLITE");
  const GesloZascite g = n.Geslo();
  EXPECT_EQ(g.Algoritem, "SHA-512");
  EXPECT_EQ(g.Ponovitve, 100000);
  // Base64 turns each group of 3 bytes, the last one padded, into 4 characters: 16 bytes make 6
  // groups, 64 bytes make 22.
  EXPECT_EQ(g.Sol.size(), 24u) << "16 bytes of salt in base64";
  EXPECT_EQ(g.Hash.size(), 88u) << "a SHA-512 hash in base64";
}

TEST_F(NastavitveTest, ReadsKeysAndValuesWithCommentsAndBlanks) {
  Nastavitve n;
  // Blanks around a key and its value are dropped, while the one inside "javna narocila" stays.
  ASSERT_EQ(n.Beri(Pisi("# the institution's server\n\n  baza.gonilnik = QPSQL \n"
                        "baza.streznik=db.bolnisnica.si\nbaza.vrata = 5432\n"
                        "baza.ime = javna narocila\nneznan.kljuc = ostane\n")),
            "");
  const PovezavaBaze p = n.Povezava();
  EXPECT_EQ(p.Gonilnik, "QPSQL");
  EXPECT_EQ(p.Streznik, "db.bolnisnica.si");
  EXPECT_EQ(p.Vrata, 5432);
  EXPECT_EQ(p.Baza, "javna narocila");
  EXPECT_EQ(n.Vrednost("neznan.kljuc"), "ostane");
}

TEST_F(NastavitveTest, BrokenFilesNameTheFileAndTheLine) {
  struct Primer {
    const char* ime;
    std::string vsebina;
    const char* delSporocila;
  } primeri[] = {
      {"line without =", "baza.gonilnik = QPSQL\nkar nekaj\n", "vrstica 2"},
      {"empty key", "= vrednost\n", "vrstica 1"},
  };
  for (const auto& c : primeri) {
    Nastavitve n;
    // Each case overwrites the same kelmor.conf, so a new object reads it every time.
    const std::string pot = Pisi(c.vsebina);
    const std::string napaka = n.Beri(pot);
    EXPECT_NE(napaka.find(pot), std::string::npos) << c.ime << ": " << napaka;
    EXPECT_NE(napaka.find(c.delSporocila), std::string::npos) << c.ime << ": " << napaka;
  }
  Nastavitve n;
  EXPECT_NE(n.Beri(m_mapa.string()), "") << "a folder is not a settings file";
}

TEST_F(NastavitveTest, SavesAtomicallyForTheOwnerOnlyAndReadsBackTheSame) {
  Nastavitve n;
  const std::string pot = (m_mapa / "nova" / "kelmor.conf").string();
  // The folder "nova" does not exist yet: reading succeeds as for a missing file, and the save has
  // to create the folder.
  ASSERT_EQ(n.Beri(pot), "");
  n.NastaviPovezavo({"QODBC", "", "sql.bolnisnica.si", 1433, "JN", "nabava"});
  n.NastaviGeslo({"SHA-512", "aGFzaA==", "c29s", 1000});
  ASSERT_EQ(n.Shrani(), "");
  struct stat st {};
  ASSERT_EQ(::stat(pot.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(pot + ".nova"));

  // A second object proves that the values come from the file and not from memory.
  Nastavitve b;
  ASSERT_EQ(b.Beri(pot), "");
  EXPECT_EQ(b.Povezava().Streznik, "sql.bolnisnica.si");
  EXPECT_EQ(b.Povezava().Vrata, 1433);
  EXPECT_EQ(b.Povezava().Uporabnik, "nabava");
  EXPECT_EQ(b.Geslo().Hash, "aGFzaA==");
  EXPECT_EQ(b.Geslo().Ponovitve, 1000);
}

TEST(NastavitvePot, OptionThenEnvironmentThenTheUsersConfigFolder) {
  EXPECT_EQ(Nastavitve::Pot("/x/k.conf"), "/x/k.conf");
  ::setenv("KELMOR_NASTAVITVE", "/env/k.conf", 1);
  EXPECT_EQ(Nastavitve::Pot(""), "/env/k.conf");
  ::unsetenv("KELMOR_NASTAVITVE");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // KELMOR_NASTAVITVE has to be unset by now, or it would win over XDG_CONFIG_HOME.
  EXPECT_EQ(Nastavitve::Pot(""), "/cfg/kelmor/kelmor.conf");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kelmor
