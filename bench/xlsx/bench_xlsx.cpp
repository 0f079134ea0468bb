// Workbook layer benchmarks on the tender's real workloads: filling the import workbook of a
// 10,000-row tender (and of a 100,000-row one for memory), reading it back as displayed texts,
// writing the 13-column import workbook from scratch (beside libxlsxwriter doing the same), and
// writing offers with one inserted row per data row, with and without a total formula in the
// footer. The files are left in <build>/bench/xlsx/files for bench_openpyxl.py, which does the
// same work with openpyxl.
//
// Peak memory is measured in a fresh process (this program started again with --peak-rss TASK),
// so that one task's peak does not hide behind another's.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "predloge.h"
#include "xlsx/workbook.h"

using namespace kelmor;
using xlsx::Workbook;
namespace fs = std::filesystem;

namespace {

const fs::path kFiles = fs::path(KELMOR_BENCH_DIR) / "files";
constexpr int kTenderRows = 10000;
constexpr int kBigTenderRows = 100000;
constexpr int kOfferRows = 5000;
constexpr int kColumns = 13;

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
  for (int c = 0; c < kColumns; ++c)
    out.push_back({c + 1, captions[c], numeric[c], decimals[c], 14, c >= 6});
  return out;
}

// The tender's columns A to F of row r.
std::vector<std::string> tenderRow(int r) {
  return {std::to_string(1 + r / 25),
          r % 25 == 0 ? "" : std::to_string(r % 25),
          "0" + std::to_string(1 + r % 8),
          "Injekcijska igla 0,8 x 40 mm, sterilna, za enkratno uporabo " + std::to_string(r),
          std::to_string(100 * (r % 37 + 1)),
          "kos"};
}

fs::path importTemplate(int rows) {
  fs::path f = kFiles / ("import-template-" + std::to_string(rows / 1000) + "k.xlsx");
  if (fs::exists(f)) return f;
  fs::create_directories(kFiles);
  std::vector<std::vector<std::string>> data;
  for (int r = 1; r <= rows; ++r) data.push_back(tenderRow(r));
  predloge::UvoznaPredloga(importColumns(), data).saveAs(f);
  return f;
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

void fillImport(const fs::path& tmpl, int rows, const fs::path& out) {
  Workbook wb = Workbook::open(tmpl);
  for (int r = 2; r <= rows + 1; ++r) writeBidderRow(wb, r);
  wb.saveAs(out);
}

const fs::path& filledImport() {
  static const fs::path file = [] {
    fs::path f = kFiles / "import-filled-10k.xlsx";
    if (!fs::exists(f)) fillImport(importTemplate(kTenderRows), kTenderRows, f);
    return f;
  }();
  return file;
}

size_t readBidderTexts(const fs::path& file) {
  size_t chars = 0;
  Workbook wb = Workbook::open(file);
  for (int r = 2; r <= kTenderRows + 1; ++r)
    for (int c = 7; c <= kColumns; ++c) chars += wb.displayText(r, c).size();
  return chars;
}

size_t readAllTexts(const fs::path& file) {
  size_t chars = 0;
  Workbook wb = Workbook::open(file);
  const int last = wb.lastRow();
  for (int r = 1; r <= last; ++r)
    for (int c = 1; c <= kColumns; ++c) chars += wb.displayText(r, c).size();
  return chars;
}

// The import workbook from nothing: captions, tender columns and bidder columns, with the column
// formats the template has. The same in libxlsxwriter below.
void writeFromScratch(const fs::path& out) {
  Workbook wb = Workbook::create("Import");
  for (int c = 1; c <= kColumns; ++c) {
    const bool numeric = c == 5 || c >= 11;
    wb.setNumberFormat(xlsx::CellRange::column(c), numeric ? "#,##0.00" : "@");
    wb.setColumnWidth(c, 14);
  }
  for (int c = 1; c <= kColumns; ++c) wb.setText(1, c, "Stolpec " + std::to_string(c));
  wb.setBold(xlsx::CellRange{1, 1, 1, kColumns});
  for (int r = 2; r <= kTenderRows + 1; ++r) {
    auto t = tenderRow(r);
    for (int c = 1; c <= 6; ++c) wb.setValue(r, c, t[size_t(c - 1)]);
    writeBidderRow(wb, r);
  }
  wb.saveAs(out);
}

void writeFromScratchLibxlsxwriter(const fs::path& out) {
  lxw_workbook* wb = workbook_new(out.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Import");
  lxw_format* text = workbook_add_format(wb);
  format_set_num_format(text, "@");
  lxw_format* number = workbook_add_format(wb);
  format_set_num_format(number, "#,##0.00");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  for (int c = 0; c < kColumns; ++c) {
    const bool numeric = c == 4 || c >= 10;
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, numeric ? number : text);
    worksheet_write_string(ws, 0, lxw_col_t(c), ("Stolpec " + std::to_string(c + 1)).c_str(), bold);
  }
  auto value = [&](int r, int c, const std::string& v, bool numeric) {
    if (v.empty()) return;
    if (numeric)
      worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), std::stod(v), number);
    else
      worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), v.c_str(), text);
  };
  for (int r = 2; r <= kTenderRows + 1; ++r) {
    auto t = tenderRow(r);
    for (int c = 1; c <= 6; ++c) value(r, c, t[size_t(c - 1)], c == 5);
    value(r, 7, "Igla Sterican " + std::to_string(r), false);
    value(r, 8, "KAT-" + std::to_string(100000 + r), false);
    value(r, 9, "ID" + std::to_string(r), false);
    value(r, 10, "B. Braun Melsungen AG", false);
    value(r, 11, std::to_string(r % 100 + 1), true);
    value(r, 12, std::to_string(r % 1000) + ".1234", true);
    value(r, 13, r % 3 ? "22" : "9.5", true);
  }
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
}

// An offer of `rows` data rows: one row inserted per data row above the footer. With
// `footerSum` the footer's total is a formula over the data rows.
void writeOffer(int rows, bool footerSum, const fs::path& out) {
  Workbook wb = Workbook::open(offerTemplate());
  wb.setValue("B1", "Ponudnik: Medilab d.o.o. (SI12345678)");
  if (footerSum) wb.setFormula(10, 14, "SUM(N8:N9)");  // the data row and the blank one below
  double total = 0;
  for (int g = 1; g <= rows; ++g) {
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
  if (!footerSum) wb.setValue(rows + 9, 14, std::to_string(total));
  wb.saveAs(out);
}

// The tasks whose peak memory is measured, each in a process of its own.
const std::map<std::string, std::function<void()>>& tasks() {
  static const std::map<std::string, std::function<void()>> all = {
      {"fill10k",
       [] {
         fillImport(importTemplate(kTenderRows), kTenderRows, kFiles / "rss-filled-10k.xlsx");
       }},
      {"fill100k",
       [] {
         fillImport(importTemplate(kBigTenderRows), kBigTenderRows,
                    kFiles / "rss-filled-100k.xlsx");
       }},
      {"read10k", [] { benchmark::DoNotOptimize(readBidderTexts(filledImport())); }},
      {"readAll10k", [] { benchmark::DoNotOptimize(readAllTexts(filledImport())); }},
      {"scratch10k", [] { writeFromScratch(kFiles / "rss-scratch-10k.xlsx"); }},
      {"scratch10kLibxlsxwriter",
       [] { writeFromScratchLibxlsxwriter(kFiles / "rss-scratch-10k-lxw.xlsx"); }},
      {"offer5000", [] { writeOffer(kOfferRows, false, kFiles / "rss-offer.xlsx"); }},
  };
  return all;
}

// Runs the task in a new process of this program and returns that process's peak memory. The
// process reads its own high-water mark (VmHWM): ru_maxrss would carry the parent's over exec.
double peakRssMbOf(const std::string& task) {
  static std::map<std::string, double> measured;
  if (auto it = measured.find(task); it != measured.end()) return it->second;
  std::string command = fs::read_symlink("/proc/self/exe").string() + " --peak-rss " + task;
  FILE* child = popen(command.c_str(), "r");
  if (!child) return -1;
  double kb = -1;
  if (std::fscanf(child, "%lf", &kb) != 1) kb = -1;
  if (pclose(child) != 0) kb = -1;
  return measured[task] = kb / 1024.0;
}

// The high-water mark of this process's memory in kB.
long ownPeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_FillImport10k(benchmark::State& state) {
  const fs::path tmpl = importTemplate(kTenderRows);
  for (auto _ : state) fillImport(tmpl, kTenderRows, kFiles / "import-filled-10k.xlsx");
  state.counters["cells"] = double(kTenderRows) * 7;
  state.counters["peak_rss_MB"] = peakRssMbOf("fill10k");
}
BENCHMARK(BM_FillImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FillImport100k(benchmark::State& state) {
  const fs::path tmpl = importTemplate(kBigTenderRows);
  for (auto _ : state) fillImport(tmpl, kBigTenderRows, kFiles / "import-filled-100k.xlsx");
  state.counters["cells"] = double(kBigTenderRows) * 7;
  state.counters["peak_rss_MB"] = peakRssMbOf("fill100k");
}
BENCHMARK(BM_FillImport100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadImport10k(benchmark::State& state) {
  const fs::path& file = filledImport();
  size_t chars = 0;
  for (auto _ : state) chars += readBidderTexts(file);
  benchmark::DoNotOptimize(chars);
  state.counters["peak_rss_MB"] = peakRssMbOf("read10k");
}
BENCHMARK(BM_ReadImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every displayed text of every row, captions included.
void BM_ReadAllTexts10k(benchmark::State& state) {
  const fs::path& file = filledImport();
  size_t chars = 0;
  for (auto _ : state) chars += readAllTexts(file);
  benchmark::DoNotOptimize(chars);
  state.counters["peak_rss_MB"] = peakRssMbOf("readAll10k");
}
BENCHMARK(BM_ReadAllTexts10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteFromScratch10k(benchmark::State& state) {
  for (auto _ : state) writeFromScratch(kFiles / "scratch-10k.xlsx");
  state.counters["peak_rss_MB"] = peakRssMbOf("scratch10k");
}
BENCHMARK(BM_WriteFromScratch10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteFromScratch10kLibxlsxwriter(benchmark::State& state) {
  for (auto _ : state) writeFromScratchLibxlsxwriter(kFiles / "scratch-10k-libxlsxwriter.xlsx");
  state.counters["peak_rss_MB"] = peakRssMbOf("scratch10kLibxlsxwriter");
}
BENCHMARK(BM_WriteFromScratch10kLibxlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Offer5000(benchmark::State& state) {
  for (auto _ : state) writeOffer(kOfferRows, false, kFiles / "offer-5000.xlsx");
  state.counters["peak_rss_MB"] = peakRssMbOf("offer5000");
}
BENCHMARK(BM_Offer5000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Row insertion with a formula in the footer: every insertion moves the formula's references.
void BM_OfferWithFooterSum(benchmark::State& state) {
  const int rows = int(state.range(0));
  for (auto _ : state) writeOffer(rows, true, kFiles / "offer-sum.xlsx");
}
BENCHMARK(BM_OfferWithFooterSum)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-rss") == 0) {
    auto it = tasks().find(argv[2]);
    if (it == tasks().end()) return 2;
    it->second();
    std::printf("%ld\n", ownPeakKb());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
