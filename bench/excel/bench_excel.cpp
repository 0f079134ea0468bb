// The bidder's workbook commands on the 10,000-row synthetic tender with every row priced, from
// the button to the saved file: "Prenos v XLS" and the detailed offer printout.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/cp1250.h"
#include "excel/prenos_xls.h"
#include "nalozen_list.h"
#include "sheet/kelmor_delaj.h"
#include "sinteticna_mapa.h"

namespace {

using namespace kelmor;
namespace fs = std::filesystem;

// The loaded sheet with every item row priced in the grid, the entry closed, the templates of
// the demo tender in the folder.
struct List {
  VstopPodatki vstop;
  bench::StejociZaslon zaslon;
  TKELMOR_DELAJ delaj{vstop, zaslon};
  PrenosXls xls{delaj, zaslon};
  List() {
    const std::string& mapa = bench::SinteticnaMapa("excel");
    for (const char* ime : {"Izvoz.xlsx", "abcdef.xlsx", "abcdef_rek.xlsx"})
      fs::copy_file(fs::path(KELMOR_SOURCE_DIR) / "demo" / ime, mapa + ime,
                    fs::copy_options::overwrite_existing);
    bench::NaloziList(vstop, delaj, mapa);
    StringGrid& g = delaj.SG_TEMPLATE_POM;
    const std::pair<int, const char*> cena[] = {
        {6, "Produkt"}, {7, "KAT-1"},   {8, "ID1"},   {9, "Proizvajalec d.o.o."},
        {10, "10"},     {12, "1,5000"}, {13, "22,0"}, {15, "1,8300"},
        {22, "150,00"}, {23, "183,00"}};
    for (int r = 1; r < g.RowCount(); ++r) {
      if (cp1250::trim(g.Cell(1, r)).empty()) {
        g.SetCell(24, r, "30.000,00");
        continue;
      }
      for (const auto& [c, t] : cena) g.SetCell(c, r, t);
    }
    vstop.Edit_Zak = "01.02.2027";
    vstop.Edit_NAZIV = "Ponudnik d.o.o.";
    delaj.RB_SV_POMChecked = true;
    delaj.RadioButton1Checked = false;
  }
};

long RssBytes() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, rss = 0;
  f >> pages >> rss;
  return rss * sysconf(_SC_PAGESIZE);
}

long PeakRssBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss * 1024;
}

template <class Ukaz>
void Meri(benchmark::State& state, Ukaz ukaz, const std::string& mode) {
  List l;
  const long rss0 = RssBytes();
  for (auto _ : state) ukaz(l);
  const std::string cilj = l.xls.Cilj(mode);
  state.counters["rows"] = l.delaj.SG_TEMPLATE_POM.RowCount() - 1;
  state.counters["file_bytes"] =
      benchmark::Counter(static_cast<double>(fs::file_size(cilj)), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  // Peak over the whole process (the loaded sheet included) and its growth over the sheet.
  state.counters["peak_rss"] =
      benchmark::Counter(static_cast<double>(PeakRssBytes()), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  state.counters["peak_over_sheet"] =
      benchmark::Counter(static_cast<double>(PeakRssBytes() - rss0), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  state.counters["messages"] = l.zaslon.sporocil;
}

void BM_PrenosVXls(benchmark::State& state) {
  Meri(
      state, [](List& l) { l.xls.SpeedButton6Click(); }, "");
}
BENCHMARK(BM_PrenosVXls)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IzpisPonudbeRazclenjeno(benchmark::State& state) {
  Meri(
      state, [](List& l) { l.xls.SpeedButton18Click(); }, "PONUDBA");
}
BENCHMARK(BM_IzpisPonudbeRazclenjeno)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
