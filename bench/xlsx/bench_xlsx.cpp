// Workbook layer benchmarks on the tender's real workloads: filling the import workbook of a
// 10,000-row tender, reading it back as displayed texts, and writing a 5,000-row offer with one
// inserted row per data row. The files are left in <build>/bench/xlsx/files for
// bench_openpyxl.py, which does the same work with openpyxl.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "xlsx/workbook.h"
#include "predloge.h"

using namespace kelmor;
using xlsx::Workbook;
namespace fs = std::filesystem;

namespace {

const fs::path kFiles = fs::path(KELMOR_BENCH_DIR) / "files";
constexpr int kTenderRows = 10000;
constexpr int kOfferRows = 5000;

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// The import layout with the identification column (13 columns, bidder's from G).
std::vector<predloge::UvozStolpec> importColumns() {
  const char* captions[] = {"Sklop",
                            "P.S.",
                            "PODROČ.",
                            "Opis",
                            "Količina EM\nza pogodbeno\nobdobje-2leti",
                            "EM",
                            "Trgovsko ime",
                            "Kataloška\nštevilka",
                            "Ident",
                            "Proizvajalec",
                            "št. EM v\npakiranju",
                            "Cena brez DDV\nna EM",
                            "Stopnja\nDDV"};
  const bool numeric[] = {false, false, false, false, true, false, false,
                          false, false, false, true,  true, true};
  const int decimals[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1};
  std::vector<predloge::UvozStolpec> out;
  for (int c = 0; c < 13; ++c)
    out.push_back({c + 1, captions[c], numeric[c], decimals[c], 14, c >= 6});
  return out;
}

const fs::path& importTemplate() {
  static const fs::path file = [] {
    fs::create_directories(kFiles);
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= kTenderRows; ++r)
      rows.push_back(
          {std::to_string(1 + r / 25), r % 25 == 0 ? "" : std::to_string(r % 25),
           "0" + std::to_string(1 + r % 8),
           "Injekcijska igla 0,8 x 40 mm, sterilna, za enkratno uporabo " + std::to_string(r),
           std::to_string(100 * (r % 37 + 1)), "kos"});
    fs::path f = kFiles / "import-template-10k.xlsx";
    predloge::UvoznaPredloga(importColumns(), rows).saveAs(f);
    return f;
  }();
  return file;
}

const fs::path& offerTemplate() {
  static const fs::path file = [] {
    fs::create_directories(kFiles);
    std::vector<predloge::PonudbaStolpec> columns;
    for (int c = 1; c <= 15; ++c)
      columns.push_back({"Stolpec " + std::to_string(c), c >= 9 && c <= 14 ? "#,##0.00" : "@", 12});
    fs::path f = kFiles / "offer-template.xlsx";
    predloge::PonudbaPredloga(columns, 14, "POMOŽNI MATERIAL").saveAs(f);
    return f;
  }();
  return file;
}

// The bidder's columns G to M of one row, as the export writes them.
void writeBidderRow(Workbook& wb, int row) {
  wb.setValue(row, 7, "Igla Sterican " + std::to_string(row));
  wb.setValue(row, 8, "KAT-" + std::to_string(100000 + row));
  wb.setValue(row, 9, "ID" + std::to_string(row));
  wb.setValue(row, 10, "B. Braun Melsungen AG");
  wb.setValue(row, 11, std::to_string(row % 100 + 1));
  wb.setValue(row, 12, std::to_string(row % 1000) + ".1234");
  wb.setValue(row, 13, row % 3 ? "22" : "9.5");
}

void BM_FillImport10k(benchmark::State& state) {
  const fs::path& tmpl = importTemplate();
  const fs::path out = kFiles / "import-filled-10k.xlsx";
  for (auto _ : state) {
    Workbook wb = Workbook::open(tmpl);
    for (int r = 2; r <= kTenderRows + 1; ++r) writeBidderRow(wb, r);
    wb.saveAs(out);
  }
  state.counters["cells"] = double(kTenderRows) * 7;
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_FillImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadImport10k(benchmark::State& state) {
  const fs::path file = kFiles / "import-filled-10k.xlsx";
  if (!fs::exists(file)) {
    Workbook wb = Workbook::open(importTemplate());
    for (int r = 2; r <= kTenderRows + 1; ++r) writeBidderRow(wb, r);
    wb.saveAs(file);
  }
  size_t chars = 0;
  for (auto _ : state) {
    Workbook wb = Workbook::open(file);
    for (int r = 2; r <= kTenderRows + 1; ++r)
      for (int c = 7; c <= 13; ++c) chars += wb.displayText(r, c).size();
  }
  benchmark::DoNotOptimize(chars);
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ReadImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Offer5000(benchmark::State& state) {
  const fs::path& tmpl = offerTemplate();
  const fs::path out = kFiles / "offer-5000.xlsx";
  for (auto _ : state) {
    Workbook wb = Workbook::open(tmpl);
    wb.setValue("B1", "Ponudnik: Medilab d.o.o. (SI12345678)");
    double total = 0;
    for (int g = 1; g <= kOfferRows; ++g) {
      int w = g + 7;
      if (g >= 2) wb.insertRow(w);
      wb.setValue(w, 1, std::to_string(1 + g / 20));
      wb.setValue(w, 2, std::to_string(g % 20));
      wb.setValue(w, 3, "Injekcijska igla 0,8 x 40 mm " + std::to_string(g));
      wb.setValue(w, 4, "kos");
      wb.setValue(w, 5, std::to_string(100 + g));
      for (int c = 6; c <= 8; ++c) wb.setValue(w, c, "besedilo " + std::to_string(c));
      for (int c = 9; c <= 14; ++c) wb.setValue(w, c, std::to_string(g) + "." + std::to_string(c));
      total += g + 0.14;
    }
    wb.setValue(kOfferRows + 9, 14, std::to_string(total));
    wb.saveAs(out);
  }
  state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_Offer5000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
