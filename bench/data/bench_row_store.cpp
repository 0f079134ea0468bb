// Loading the 10,000-row synthetic tender and going through every row and field of it with the
// row store; the yardstick is reading the file's bytes in one go.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "data/vstop_podatki.h"
#include "sinteticna_mapa.h"

namespace {

// The folder name already ends with "/", so the relative part is joined without a separator.
std::string basePath() { return kelmor::bench::SinteticnaMapa("data") + "Baza/SINT.baz"; }

void load(kelmor::VstopPodatki& v) {
  v.PotExe = kelmor::bench::SinteticnaMapa("data");
  v.PotBaza = v.PotExe + "Baza/";
  v.CitajIni();
  if (!v.BazeOK) throw std::runtime_error("load failed");
  // Rows are numbered from 1, so the map needs ROW + 1 entries: 10,000 rows give 10,001, with
  // entry 0 unused. Each row maps to itself, which gives the display order of an unfiltered sheet.
  auto& s = v.Baze[1];
  s.VrsticaMap.resize(static_cast<size_t>(s.ROW) + 1);
  for (int r = 1; r <= s.ROW; ++r) s.VrsticaMap[static_cast<size_t>(r)] = r;
}

void BM_ReadFileBytes(benchmark::State& state) {
  const std::string path = basePath();
  std::vector<char> buf(std::filesystem::file_size(path));
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t got = 0;
    // read() may return fewer bytes than asked for, so each call continues at `got` until the
    // buffer is full; end of file or an error ends the loop.
    while (got < buf.size()) {
      const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadAndReadEveryField(benchmark::State& state) {
  size_t fields = 0;
  for (auto _ : state) {
    kelmor::VstopPodatki v;
    load(v);
    const auto& s = v.Baze[1];
    // Reset on every pass, so the counter reports the fields of one pass and not their sum over
    // the iterations.
    fields = 0;
    for (int k = 1; k <= s.ROW; ++k) {
      // PoljeVrstice takes no row number: it depends on the row read here, so this call must come
      // before the field loop.
      v.B_ReadRow(1, k);
      for (int f = 1; f <= s.StPolj; ++f) {
        benchmark::DoNotOptimize(v.PoljeVrstice(1, f));
        ++fields;
      }
    }
  }
  state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_LoadAndReadEveryField)->Unit(benchmark::kMillisecond);

// The same through the by-name reader that the sheet and the transfer use.
void BM_LoadAndReadEveryFieldByName(benchmark::State& state) {
  for (auto _ : state) {
    kelmor::VstopPodatki v;
    load(v);
    const auto& s = v.Baze[1];
    for (int k = 1; k <= s.ROW; ++k) {
      v.B_ReadRow(1, k);
      for (int f = 1; f <= s.StPolj; ++f)
        benchmark::DoNotOptimize(v.BR_poljeIme(1, "N", k, s.Polja[static_cast<size_t>(f)].Ime));
    }
  }
}
BENCHMARK(BM_LoadAndReadEveryFieldByName)->Unit(benchmark::kMillisecond);

void BM_RewriteOneFieldOfEveryRow(benchmark::State& state) {
  // Loaded once outside the timed loop, so only the rewriting is measured.
  kelmor::VstopPodatki v;
  load(v);
  const int rows = v.Baze[1].ROW;
  int n = 0;
  for (auto _ : state) {
    // The price changes from one pass to the next: n = 1 gives "1,5000", n = 6 gives "6,5000" and
    // n = 7 gives "0,5000".
    const std::string value = std::to_string(++n % 7) + ",5000";
    for (int k = 1; k <= rows; ++k) v.PopraviPoljeIme(1, k, value, -100, "Cena_EM_ne_DDV");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_RewriteOneFieldOfEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
