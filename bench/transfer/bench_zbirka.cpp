// The institution's batch: 30 bidders of the 10,000-row synthetic tender transferred in one run
// into the embedded SQLite file and into a local PostgreSQL server (scripts/pg-test-server.sh),
// and their comparison workbook, from the folders and from the database. "peak_MB" is the
// process's peak resident memory: run one benchmark per process (--benchmark_filter) to read it
// for that benchmark alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "data/cp1250.h"
#include "pg_streznik.h"
#include "program/kelmor.h"
#include "sinteticna_mapa.h"
#include "transfer/qt_baza_jn.h"
#include "transfer/stolpci_jn.h"
#include "transfer/zbirka_jn.h"

namespace {

using namespace kelmor;
namespace fs = std::filesystem;

constexpr int kPonudnikov = 30;

double PeakMB() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The synthetic tender with 30 bidder folders, each the tender's base under its own name.
struct Ponudniki {
  // Initialized before the constructor body runs, which already reads the base from this folder.
  std::string razpis = bench::SinteticnaMapa("zbirka");
  std::vector<std::string> mape;
  Ponudniki() {
    std::ifstream in(razpis + "Baza/SINT.baz", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string baza = s.str();
    for (int b = 1; b <= kPonudnikov; ++b) {
      const std::string mapa = razpis + "ponudnik-" + std::to_string(b);
      fs::create_directories(mapa);
      // The first 500 bytes are the header with its tags; everything after them is copied
      // unchanged for each bidder.
      std::string glava = baza.substr(0, 500);
      for (const auto& [k, v] : std::map<std::string, std::string>{
               {"FIRMA", "Ponudnik " + std::to_string(b) + " d.o.o."},
               {"DS", "SI" + std::to_string(10000000 + b)},
               {"KONTAKT", "Kontakt " + std::to_string(b)},
               {"DAT_ZAK", "15.02.2027"},
               {"VERZIJA", "1"}}) {
        // Only an empty tag is filled: for bidder 1, "<%DS=%>" becomes "<%DS=SI10000001%>". A
        // header without the empty tag stops the setup.
        const std::string prazna = "<%" + k + "=%>";
        const size_t i = glava.find(prazna);
        if (i == std::string::npos) throw std::runtime_error("no empty tag " + k);
        glava.replace(i, prazna.size(), "<%" + k + "=" + v + "%>");
      }
      // Filling the tags lengthens the header, by 10 bytes for DS alone. Trimming the trailing
      // blanks and padding back to 500 keeps the data after it at the same offset. The filled text
      // has to fit in 500 bytes, because resize would cut off the rest.
      glava = cp1250::trimRight(glava);
      glava.resize(500, ' ');
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before its folder is listed.
      std::ofstream(mapa + "/SINT.baz", std::ios::binary) << glava << baza.substr(500);
      mape.push_back(mapa);
    }
  }
  ZbirkaJN Zbirka() const {
    return ZbirkaJN(ProgramiZbirke(razpis, "/dev/null/kelmor.conf"), "_1", "59");
  }
};

// Built on first use and shared by the benchmarks of the process, so the 30 folders are written
// only once.
Ponudniki& Mape() {
  static Ponudniki p;
  return p;
}

// Also created on first use: a run filtered to the SQLite or folder benchmarks never constructs
// the server.
bench::PgStreznik& PG() {
  static bench::PgStreznik s("kelmor-bench-pg-zbirka");
  return s;
}

// The database file lies in the tender's temporary folder and is removed together with it.
PovezavaBaze SQLite() { return {"QSQLITE", Mape().razpis + "KelmorJN.sqlite", "", 0, "", ""}; }

// Turns a failed opening into an exception, so callers can dereference the result without a check.
std::unique_ptr<BazaJN> Odpri(const PovezavaBaze& p) {
  std::string napaka;
  auto b = QtBazaJN::Odpri(p, "", "", napaka);
  if (!b) throw std::runtime_error(napaka);
  return b;
}

// Drops both tables and creates them empty, so rows from an earlier run do not carry over into the
// next one.
void Pobrisi(BazaJN& b) {
  const SqlJN sql(b.Narecje());
  for (const std::string& t : {TabelaGlaveJN("_1"), TabelaPozicijJN("_1")})
    b.Izvedi("DROP TABLE IF EXISTS " + sql.Ime(t), {});
  UstvariTabeleJN(b, "_1");
}

// The tool's way: `niti` workers, each over its own connection.
void Prenesi(benchmark::State& state, const PovezavaBaze& p, int niti) {
  Ponudniki& m = Mape();
  const ZbirkaJN zbirka = m.Zbirka();
  for (auto _ : state) {
    state.PauseTiming();
    // The connection is a temporary that is destroyed at the end of this statement, before the
    // workers open their own.
    Pobrisi(*Odpri(p));
    state.ResumeTiming();
    zbirka.PrenesiVse(
        m.mape, niti,
        [&](std::string& napaka) -> std::unique_ptr<BazaJN> {
          return QtBazaJN::Odpri(p, "", "", napaka);
        },
        [&](const PonudnikZbirkeJN& r) {
          // A bidder passes only if it was written with all 10,000 positions; anything else marks
          // the whole benchmark as failed.
          if (r.Izid != PonudnikZbirkeJN::Stanje::Zapisano || r.Pozicij != 10000)
            state.SkipWithError(("a bidder failed: " + ZbirkaJN::Vrstica(r)).c_str());
        });
  }
  state.counters["bidders"] = kPonudnikov;
  state.counters["rows"] = kPonudnikov * 10000;
  state.counters["peak_MB"] = PeakMB();
}

// One worker, because SQLite lets only one connection write at a time.
void BM_BatchOf30ToSQLite(benchmark::State& state) { Prenesi(state, SQLite(), 1); }
BENCHMARK(BM_BatchOf30ToSQLite)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BatchOf30ToPostgreSQL(benchmark::State& state) {
  // The worker count comes from the registration below, which runs this once with 1 worker and
  // once with 4.
  Prenesi(state, PG().Povezava(), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BatchOf30ToPostgreSQL)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ComparisonOf30FromTheFolders(benchmark::State& state) {
  Ponudniki& m = Mape();
  const ZbirkaJN zbirka = m.Zbirka();
  for (auto _ : state) {
    std::vector<PonudbaPrimerjave> ponudbe;
    for (const std::string& mapa : m.mape) {
      PonudbaPrimerjave p;
      std::string razlog;
      if (!zbirka.Beri(mapa, p, razlog)) state.SkipWithError(razlog.c_str());
      ponudbe.push_back(std::move(p));
    }
    // Writing the workbook is part of the measured time, along with reading the offers.
    PrimerjavaPonudb(std::move(ponudbe)).Zapisi(m.razpis + "Primerjava_ponudb.xlsx");
  }
  state.counters["workbook_MB"] =
      static_cast<double>(fs::file_size(m.razpis + "Primerjava_ponudb.xlsx")) / 1e6;
  state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_ComparisonOf30FromTheFolders)->Unit(benchmark::kSecond)->Iterations(1);

// Reads the offers of the 30 bidders, transferred first (untimed) with 4 workers.
void BM_ComparisonOf30FromPostgreSQL(benchmark::State& state) {
  const PovezavaBaze p = PG().Povezava();
  // Emptying the tables first means that the 30 offers expected below come from this transfer
  // alone, even if the batch benchmark ran before in the same process.
  Pobrisi(*Odpri(p));
  Mape().Zbirka().PrenesiVse(
      Mape().mape, 4,
      [&](std::string& napaka) -> std::unique_ptr<BazaJN> {
        return QtBazaJN::Odpri(p, "", "", napaka);
      },
      [](const PonudnikZbirkeJN&) {});
  // Opened before the loop, so connecting is not part of the measured time.
  auto baza = Odpri(p);
  for (auto _ : state) {
    std::vector<PonudbaPrimerjave> ponudbe = PonudbeIzBazeJN(*baza, "_1", "59");
    if (ponudbe.size() != kPonudnikov) state.SkipWithError("the offers are not all there");
    PrimerjavaPonudb(std::move(ponudbe)).Zapisi(Mape().razpis + "Primerjava_iz_baze.xlsx");
  }
  state.counters["peak_MB"] = PeakMB();
}
BENCHMARK(BM_ComparisonOf30FromPostgreSQL)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Qt's database drivers need an application object, which BENCHMARK_MAIN() would not create; it
  // has to exist before the first connection is opened and outlive the benchmark runs.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
