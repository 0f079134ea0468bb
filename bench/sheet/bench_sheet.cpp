// The sheet on the 10,000-row synthetic tender: the first fill, each display filter with both
// passes, leaving an item row of a 200-item lot, and the memory of the loaded sheet.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "data/cp1250.h"
#include "nalozen_list.h"
#include "sheet/kelmor_delaj.h"
#include "sinteticna_mapa.h"

namespace {

using namespace kelmor;

// The sheet as the entry window leaves it: loaded, prepared, filled.
struct List {
  VstopPodatki vstop;
  bench::StejociZaslon zaslon;
  TKELMOR_DELAJ delaj{vstop, zaslon};
  List() {
    bench::NaloziList(vstop, delaj, bench::SinteticnaMapa("sheet"));
    delaj.SG_TEMPLATE_POM.Editing = true;
  }
};

void BM_FirstFill(benchmark::State& state) {
  List l;
  for (auto _ : state) {
    l.vstop.Baze[1].Napolnjeno.clear();
    l.delaj.NapolniSG("", "");
  }
  state.counters["rows"] = l.delaj.SG_TEMPLATE_POM.RowCount() - 1;
}
BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
  using Gumb = void (TKELMOR_DELAJ::*)();
  const Gumb gumbi[] = {&TKELMOR_DELAJ::RadioButton1Click, &TKELMOR_DELAJ::RB_SV_POMClick,
                        &TKELMOR_DELAJ::RadioButton11Click, &TKELMOR_DELAJ::RadioButton13Click};
  const char* imena[] = {"Vsi sklopi", "Samo sklopi z vnosom", "Napake pod-sklopi", "NI Vnosa"};
  const auto i = static_cast<size_t>(state.range(0));
  state.SetLabel(imena[i]);
  List l;
  for (auto _ : state) {
    // Each filter starts from the unfiltered view, as after opening the sheet.
    state.PauseTiming();
    l.delaj.RadioButton1Click();
    state.ResumeTiming();
    (l.delaj.*gumbi[i])();
  }
  state.counters["shown"] = l.delaj.SG_TEMPLATE_POM.RowCount() - 1;
}
BENCHMARK(BM_Filter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first grid row of the largest partly priced lot's items, and that lot's size.
std::pair<int, int> VelikSklop(const TKELMOR_DELAJ& d) {
  const StringGrid& g = d.SG_TEMPLATE_POM;
  int najPrva = 0, najVelikost = 0;
  for (int r = 1; r < g.RowCount();) {
    if (cp1250::trim(g.Cell(1, r)).empty()) {
      int k = r + 1;
      while (k < g.RowCount() && !cp1250::trim(g.Cell(1, k)).empty()) ++k;
      bool cene = false, praznine = false;
      for (int j = r + 1; j < k; ++j)
        (cp1250::trim(g.Cell(23, j)).empty() ? praznine : cene) = true;
      if (cene && praznine && k - r - 1 > najVelikost) {
        najVelikost = k - r - 1;
        najPrva = r + 1;
      }
      r = k;
    } else {
      ++r;
    }
  }
  return {najPrva, najVelikost};
}

// Type a new price into an item and move to the next row: the row check with its recomputes,
// the row's write and the lot total over every row of the lot.
void BM_LeaveItemRow(benchmark::State& state) {
  List l;
  StringGrid& g = l.delaj.SG_TEMPLATE_POM;
  const auto [prva, velikost] = VelikSklop(l.delaj);
  if (velikost < 190) throw std::runtime_error("no 200-item lot");
  const int vrstica = prva + 1;  // a priced item (even sub-lot numbers are priced)
  int cena = 1;
  for (auto _ : state) {
    state.PauseTiming();
    g.MoveTo(12, vrstica);
    g.SetEditText(12, vrstica, std::to_string(++cena % 97 + 1) + ",25");
    state.ResumeTiming();
    if (!g.MoveTo(12, vrstica + 1)) throw std::runtime_error("row leave refused");
  }
  state.counters["lot_items"] = velikost;
  state.counters["messages"] = l.zaslon.sporocil;
}
BENCHMARK(BM_LeaveItemRow)->Unit(benchmark::kMicrosecond);

long RssBytes() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, rss = 0;
  f >> pages >> rss;
  return rss * sysconf(_SC_PAGESIZE);
}

void BM_LoadedSheetMemory(benchmark::State& state) {
  double heap = 0, rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const size_t heap0 = mallinfo2().uordblks;
    const long rss0 = RssBytes();
    state.ResumeTiming();
    auto l = std::make_unique<List>();
    state.PauseTiming();
    heap = static_cast<double>(mallinfo2().uordblks - heap0);
    rss = static_cast<double>(RssBytes() - rss0);
    l.reset();
    state.ResumeTiming();
  }
  state.counters["heap_bytes"] =
      benchmark::Counter(heap, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["rss_growth_bytes"] =
      benchmark::Counter(rss, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_LoadedSheetMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
