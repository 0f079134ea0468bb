// Two of the institution's staff transferring into one embedded database file at once.
#include "transfer/qt_baza_jn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace kelmor {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<QtBazaJN> Odpri(const std::string& datoteka) {
  PovezavaBaze p;
  p.Gonilnik = "QSQLITE";
  p.Datoteka = datoteka;
  std::string napaka;
  auto b = QtBazaJN::Odpri(p, "", "", napaka);
  EXPECT_TRUE(b) << napaka;
  return b;
}

// A transfer reads before it writes (has this bidder been transferred?). The second one to start
// waits for the first to end instead of failing with "database is locked" half way.
TEST(QtBazaJN, ASecondTransferIntoTheSameFileWaitsForTheFirst) {
  const fs::path mapa = fs::temp_directory_path() / "kelmor-jn-hkrati";
  fs::remove_all(mapa);
  fs::create_directories(mapa);
  const std::string datoteka = (mapa / "KelmorJN.sqlite").string();
  auto prva = Odpri(datoteka);
  ASSERT_TRUE(prva);
  prva->Izvedi("CREATE TABLE glava (firma TEXT)", {});

  prva->Zacni();
  prva->Izvedi("SELECT COUNT(*) FROM glava WHERE firma = ?", {VrednostJN::Besedilo("A")});
  prva->Izvedi("INSERT INTO glava VALUES (?)", {VrednostJN::Besedilo("A")});

  std::string napakaDruge = "the second transfer did not run";
  std::thread druga([&] {
    // Qt's connections belong to the thread that opens them.
    auto b = Odpri(datoteka);
    if (!b) return;
    try {
      b->Zacni();
      b->Izvedi("SELECT COUNT(*) FROM glava WHERE firma = ?", {VrednostJN::Besedilo("B")});
      b->Izvedi("INSERT INTO glava VALUES (?)", {VrednostJN::Besedilo("B")});
      b->Potrdi();
      napakaDruge.clear();
    } catch (const NapakaBazeJN& e) {
      napakaDruge = e.what();
      b->Preklici();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  prva->Potrdi();
  druga.join();

  EXPECT_EQ(napakaDruge, "");
  const auto v = prva->Izvedi("SELECT firma FROM glava ORDER BY firma", {});
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0][0].value_or(""), "A");
  EXPECT_EQ(v[1][0].value_or(""), "B");
  prva.reset();
  fs::remove_all(mapa);
}

}  // namespace
}  // namespace kelmor
