// "Zaščiti XLS" on the import workbook of the 10,000-row synthetic tender, made by the template
// tool: scan, input ranges, protection and the atomic save.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "excel/zascita_lista.h"
#include "sinteticna_mapa.h"
#include "xlsx/workbook.h"

namespace {

namespace fs = std::filesystem;

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux reports ru_maxrss in kilobytes, so 204,800 becomes 200 MB.
  return double(u.ru_maxrss) / 1024.0;
}

const fs::path& importWorkbook() {
  // The static's initializer runs the template tool once, on the first call. If the tool fails,
  // the exception leaves the static unset and the next call tries again.
  static const fs::path file = [] {
    const std::string mapa = kelmor::bench::SinteticnaMapa("zascita");
    // The single quotes keep a folder path with spaces as one shell argument.
    const std::string ukaz = std::string(KELMOR_PREDLOGE) + " '" + mapa + "' >/dev/null";
    if (std::system(ukaz.c_str()) != 0) throw std::runtime_error("kelmor-predloge failed");
    return fs::path(mapa) / "IMPORT.xlsx";
  }();
  return file;
}

void BM_ZasciziImport10k(benchmark::State& state) {
  const fs::path& predloga = importWorkbook();
  const fs::path delo = predloga.parent_path() / "IMPORT-zasciten.xlsx";
  const kelmor::xlsx::ProtectionHash geslo = kelmor::xlsx::Workbook::hashPassword("bench");
  size_t obsegov = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass protects a fresh copy, because the save below changes the working file; the
    // template itself stays as the tool made it, and the copying is not timed.
    fs::copy_file(predloga, delo, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    auto wb = kelmor::xlsx::Workbook::open(delo);
    obsegov = kelmor::ZasciziList(wb, geslo).size();
    wb.save();
  }
  state.counters["rows"] = double(kelmor::xlsx::Workbook::open(predloga).lastRow());
  state.counters["ranges"] = double(obsegov);
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ZasciziImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
