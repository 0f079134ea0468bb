// Every row write is all or nothing: against a process killed in the middle of it (the journal
// beside the base brings the old row back at the next load) and against a write that fails
// part way (the old bytes are written back at once).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

using test::Razpis;

constexpr int kDol = 9000;  // a row over several pages
constexpr int kVrstic = 4;

// Writes `value` into field T of grid row k under a file size limit (its signal ignored, as the
// program does); returns the failure's message.
std::string PisiPodMejo(VstopPodatki& v, std::int64_t limit, int k, const std::string& value) {
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit prej{};
  ::getrlimit(RLIMIT_FSIZE, &prej);
  rlimit meja = prej;
  meja.rlim_cur = static_cast<rlim_t>(limit);
  ::setrlimit(RLIMIT_FSIZE, &meja);
  std::string napaka;
  try {
    v.PopraviPoljeIme(1, k, value, -100, "T");
  } catch (const IoNapaka& e) {
    napaka = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &prej);
  ::sigaction(SIGXFSZ, &old, nullptr);
  return napaka;
}

class Dnevnik : public ::testing::Test {
 protected:
  void SetUp() override {
    r.ini("<%BAZA=A%>");
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kVrstic; ++i) rows.push_back({std::string(kDol, 'a')});
    r.baza("A", {{"T", "varchar", kDol, 0, ""}}, rows);
    m_izvorno = r.beri("Baza/A.baz");
  }
  // Loads the tender (which finishes what a killed write left) and maps grid row k to row k.
  void nalozi(VstopPodatki& v) {
    v.PotExe = r.pot();
    v.PotBaza = r.pot() + "Baza/";
    v.CitajIni();
    ASSERT_TRUE(v.BazeOK) << cp1250::toUtf8(v.ZadnjaNapaka);
    v.Baze[1].VrsticaMap = {0, 1, 2, 3, 4};
  }
  std::int64_t zacetek(int row) const {
    return 2 * 500 + static_cast<std::int64_t>(kDol) * (row - 1);
  }
  // Each row as the file holds it, read without the loader: "" when a row is torn.
  std::vector<std::string> vrstice() const {
    const std::string f = r.beri("Baza/A.baz");
    std::vector<std::string> out;
    for (int row = 1; row <= kVrstic; ++row) {
      const std::string t = f.substr(static_cast<size_t>(zacetek(row)), kDol);
      out.push_back(t.find_first_not_of(t[0]) == std::string::npos ? std::string(1, t[0]) : "");
    }
    return out;
  }
  bool dnevnikObstaja() const { return std::filesystem::exists(r.baza("A") + "-dnevnik"); }

  Razpis r;
  std::string m_izvorno;
};

// A write stopped by the file size limit inside the row: the bytes before the limit are put
// back, the failure is reported, and the file is as it was.
TEST_F(Dnevnik, AWriteThatFailsPartWayLeavesTheOldRow) {
  VstopPodatki v;
  nalozi(v);
  const std::string napaka = PisiPodMejo(v, zacetek(2) + 532, 2, std::string(kDol, 'b'));
  EXPECT_NE(napaka.find("Napaka pri pisanju v datoteko " + r.baza("A") + ": "), std::string::npos)
      << napaka;
  EXPECT_NE(napaka.find("datoteka je ostala nespremenjena"), std::string::npos) << napaka;
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);
  // The next write goes through as usual.
  ASSERT_EQ(v.PopraviPoljeIme(1, 2, std::string(kDol, 'c'), -100, "T"), "");
  EXPECT_EQ(vrstice(), (std::vector<std::string>{"a", "c", "a", "a"}));
}

// The same for a row inside one page, which needs no record in the journal: the old bytes are
// kept in memory for it.
TEST(DnevnikStran, AWriteInsideAPageThatFailsPartWayLeavesTheOldRow) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  r.baza("A", {{"T", "varchar", 100, 0, ""}}, {{"a"}, {"b"}});
  const std::string izvorno = r.beri("Baza/A.baz");
  VstopPodatki v;
  v.PotExe = r.pot();
  v.PotBaza = r.pot() + "Baza/";
  v.CitajIni();
  ASSERT_TRUE(v.BazeOK);
  v.Baze[1].VrsticaMap = {0, 1, 2};
  const std::string napaka = PisiPodMejo(v, 1000 + 100 + 40, 2, std::string(100, 'x'));  // in row 2
  EXPECT_NE(napaka.find("datoteka je ostala nespremenjena"), std::string::npos) << napaka;
  EXPECT_EQ(r.beri("Baza/A.baz"), izvorno);
  EXPECT_FALSE(std::filesystem::exists(r.baza("A") + "-dnevnik"));
}

// A process killed inside a row write (here by the file size limit, whose signal ends it
// between the pages of the row) leaves a torn row; the next load puts the old row back.
TEST_F(Dnevnik, ALoadAfterAWriteCutByAKillRestoresTheOldRow) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    VstopPodatki v;
    v.PotExe = r.pot();
    v.PotBaza = r.pot() + "Baza/";
    v.CitajIni();
    v.Baze[1].VrsticaMap = {0, 1, 2, 3, 4};
    rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    rlimit meja{};
    ::getrlimit(RLIMIT_FSIZE, &meja);
    meja.rlim_cur = static_cast<rlim_t>(zacetek(3) + 4100);
    ::setrlimit(RLIMIT_FSIZE, &meja);
    try {
      v.PopraviPoljeIme(1, 3, std::string(kDol, 'b'), -100, "T");
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  ASSERT_EQ(vrstice(), (std::vector<std::string>{"a", "a", "", "a"})) << "the row is not torn";
  ASSERT_TRUE(dnevnikObstaja());

  VstopPodatki v;
  nalozi(v);
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);
  EXPECT_FALSE(dnevnikObstaja());
  EXPECT_EQ(v.BR_poljeIme(1, "", 3, "T"), std::string(kDol, 'a'));
}

// kill -9 at random moments of a run of row writes, at the demo's row length (rows inside a page
// and rows across pages) and at a row over several pages: after the next load every row is
// whole, checked byte by byte in the file, and the base keeps its size.
TEST(DnevnikUbij, KilledAtAnyMomentEveryRowIsWholeAfterTheNextLoad) {
  std::mt19937 rng(12345);
  for (const int dol : {1538, 9000}) {
    SCOPED_TRACE(dol);
    Razpis r;
    r.ini("<%BAZA=A%>");
    std::vector<std::vector<std::string>> rows(kVrstic,
                                               {std::string(static_cast<size_t>(dol), 'a')});
    r.baza("A", {{"T", "varchar", dol, 0, ""}}, rows);
    const size_t velikost = r.beri("Baza/A.baz").size();
    const auto nalozi = [&](VstopPodatki& v) {
      v.PotExe = r.pot();
      v.PotBaza = r.pot() + "Baza/";
      v.CitajIni();
      v.Baze[1].VrsticaMap = {0, 1, 2, 3, 4};
      return v.BazeOK;
    };
    for (int trial = 0; trial < 40; ++trial) {
      SCOPED_TRACE(trial);
      int cev[2];
      ASSERT_EQ(::pipe(cev), 0);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(cev[0]);
        VstopPodatki v;
        const char ok = nalozi(v) ? '1' : '0';
        if (::write(cev[1], &ok, 1) != 1) ::_exit(1);
        for (unsigned i = 0;; ++i)
          v.PopraviPoljeIme(1, static_cast<int>(i % kVrstic) + 1,
                            std::string(static_cast<size_t>(dol), static_cast<char>('b' + i % 7)),
                            -100, "T");
      }
      ::close(cev[1]);
      char ok = 0;
      ASSERT_EQ(::read(cev[0], &ok, 1), 1);
      ::close(cev[0]);
      ASSERT_EQ(ok, '1');
      ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(rng));
      ::kill(pid, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);

      {
        VstopPodatki v;
        ASSERT_TRUE(nalozi(v));
      }
      const std::string f = r.beri("Baza/A.baz");
      ASSERT_EQ(f.size(), velikost);
      for (int row = 0; row < kVrstic; ++row) {
        const std::string t =
            f.substr(1000 + static_cast<size_t>(dol * row), static_cast<size_t>(dol));
        EXPECT_EQ(t.find_first_not_of(t[0]), std::string::npos) << "row " << row + 1 << " is torn";
      }
      EXPECT_FALSE(std::filesystem::exists(r.baza("A") + "-dnevnik"));
    }
  }
}

}  // namespace
}  // namespace kelmor
