// The 10,000-row synthetic tender transferred into the embedded SQLite file and into a local
// PostgreSQL server (started for the run by scripts/pg-test-server.sh): one transaction,
// prepared statements, the keys the database generates.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <stdexcept>

#include "data/cp1250.h"
#include "pg_streznik.h"
#include "program/kelmor.h"
#include "sinteticna_mapa.h"
#include "transfer/qt_baza_jn.h"
#include "transfer/stolpci_jn.h"

namespace {

using namespace kelmor;

struct Strogi : TihZaslon {
  void Sporocilo(const std::string& t) override { throw std::runtime_error(cp1250::toUtf8(t)); }
  void SporociloLevoZgoraj(const std::string& t) override { Sporocilo(t); }
};

struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// The sheet of the synthetic tender, filled as on entry.
struct Pola {
  Strogi zaslon;
  Okna okna;
  KELMOR kelmor{zaslon, okna, "/dev/null/kelmor.conf"};
  explicit Pola(const std::string& dir) {
    kelmor.FormCreate("", dir);
    kelmor.Vstop().FormActivate();
    kelmor.Vstop().Edit_NAZIV = "Medilab d.o.o.";
    kelmor.Vstop().Edit_DS = "SI12345678";
    kelmor.Vstop().Edit_KONTAKT = "Ana Novak";
    kelmor.Vstop().BitBtn1Click();
    if (kelmor.Delaj().SG_TEMPLATE_POM.RowCount() != 10001)
      throw std::runtime_error("the sheet did not fill");
  }
};

void Pobrisi(const PovezavaBaze& p, bool ustvari) {
  std::string napaka;
  auto b = QtBazaJN::Odpri(p, "", "", napaka);
  if (!b) throw std::runtime_error(napaka);
  const SqlJN sql(b->Narecje());
  for (const std::string& t : {TabelaGlaveJN("_1"), TabelaPozicijJN("_1")})
    b->Izvedi("DROP TABLE IF EXISTS " + sql.Ime(t), {});
  if (ustvari) UstvariTabeleJN(*b, "_1");
}

void Prenesi(benchmark::State& state, Pola& pola, const PovezavaBaze& p, bool ustvari) {
  pola.kelmor.Nastavitev().NastaviPovezavo(p);
  for (auto _ : state) {
    state.PauseTiming();
    Pobrisi(p, ustvari);
    state.ResumeTiming();
    const IzidPrenosaJN izid = pola.kelmor.Prenos().Export_JN();
    if (!izid.Zapisano || izid.Pozicij != 10000) state.SkipWithError("the transfer failed");
  }
  state.counters["rows"] = 10000;
}

void BM_TransferToSQLite(benchmark::State& state) {
  static Pola pola(bench::SinteticnaMapa("transfer"));
  PovezavaBaze p;
  p.Gonilnik = "QSQLITE";
  p.Datoteka = bench::SinteticnaMapa("transfer") + "KelmorJN.sqlite";
  // The program makes the embedded file's tables itself: that is part of what is timed.
  Prenesi(state, pola, p, false);
}
BENCHMARK(BM_TransferToSQLite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TransferToPostgreSQL(benchmark::State& state) {
  static Pola pola(bench::SinteticnaMapa("transfer"));
  static bench::PgStreznik streznik("kelmor-bench-pg");
  Prenesi(state, pola, streznik.Povezava(), true);
}
BENCHMARK(BM_TransferToPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
