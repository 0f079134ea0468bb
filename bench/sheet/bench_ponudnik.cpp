// The bidder's tools on the 10,000-row synthetic tender: the status strip's update after a row
// leave, pasting 10,000 rows of 7 columns, and the fingerprint of the offer.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "app/prstni_odtis.h"
#include "data/cp1250.h"
#include "data/stolpci.h"
#include "nalozen_list.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/lepljenje.h"
#include "sheet/stanje_ponudbe.h"
#include "sinteticna_mapa.h"

namespace {

using namespace kelmor;

// The sheet as the program's root leaves it on entry, with the strip hooked to saved rows.
struct List {
  VstopPodatki vstop;
  bench::StejociZaslon zaslon;
  TKELMOR_DELAJ delaj{vstop, zaslon};
  StanjePonudbe stanje{delaj, zaslon};
  Lepljenje lepi{delaj, zaslon};
  explicit List(const char* ime) {
    bench::NaloziList(vstop, delaj, bench::SinteticnaMapa(ime));
    delaj.SG_TEMPLATE_POM.Editing = true;
    delaj.ObSklopu = [this](int r) { stanje.VrsticaShranjena(r); };
    stanje.Zgradi();
  }
  // The first item row with a value.
  int cenjena() const {
    const StringGrid& g = delaj.SG_TEMPLATE_POM;
    for (int r = 1; r < g.RowCount(); ++r)
      if (!cp1250::trim(g.Cell(stolpec::Sklop_N, r)).empty() &&
          !cp1250::trim(g.Cell(stolpec::Vred_z_DDV, r)).empty())
        return r;
    throw std::runtime_error("no priced item");
  }
};

// What the strip does after a row has been saved: the row's values again and the strip's text.
void BM_StripUpdateAfterRowLeave(benchmark::State& state) {
  List l("ponudnik-trak");
  const int r = l.vstop.Baze[1].VrsticaMap[static_cast<size_t>(l.cenjena())];
  for (auto _ : state) {
    l.stanje.VrsticaShranjena(r);
    benchmark::DoNotOptimize(l.stanje.Besedilo());
  }
  state.counters["lots"] = l.stanje.Povzetek().sklopov;
}
BENCHMARK(BM_StripUpdateAfterRowLeave)->Unit(benchmark::kMicrosecond);

// A whole row leave with the strip following it (compare with bench_sheet's BM_LeaveItemRow).
void BM_RowLeaveWithStrip(benchmark::State& state) {
  List l("ponudnik-trak");
  StringGrid& g = l.delaj.SG_TEMPLATE_POM;
  const int vrstica = l.cenjena();
  int cena = 1;
  for (auto _ : state) {
    state.PauseTiming();
    g.MoveTo(stolpec::Cena_EM_ne_DDV, vrstica);
    g.SetEditText(stolpec::Cena_EM_ne_DDV, vrstica, std::to_string(++cena % 97 + 1) + ",25");
    state.ResumeTiming();
    if (!g.MoveTo(stolpec::Cena_EM_ne_DDV, vrstica + 1)) throw std::runtime_error("refused");
  }
}
BENCHMARK(BM_RowLeaveWithStrip)->Unit(benchmark::kMicrosecond);

// A price list of every row (items priced, headings empty) pasted from row 1, column 6.
void BM_Paste10000Rows7Columns(benchmark::State& state) {
  List l("ponudnik-lepi");
  StringGrid& g = l.delaj.SG_TEMPLATE_POM;
  int krog = 0;
  int vrstic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string blok;
    vrstic = 0;
    ++krog;
    for (int r = 1; r < g.RowCount(); ++r) {
      if (!cp1250::trim(g.Cell(stolpec::Sklop_N, r)).empty())
        blok += "Izdelek " + std::to_string(r) + "\tK-" + std::to_string(r) + "\tID-" +
                std::to_string(r) + "\tProizvajalec d.o.o.\t10\t" + std::to_string(krog) + ",5\t22";
      blok += '\n';
      ++vrstic;
    }
    g.MoveTo(stolpec::Opis, 1);
    l.zaslon.sporocil = 0;
    state.ResumeTiming();
    l.lepi.Prilepi(blok);
    if (l.zaslon.sporocil != 0) throw std::runtime_error("the paste refused something");
  }
  state.counters["rows"] = vrstic;
  state.counters["priced_items"] = l.stanje.Povzetek().zVrednostjo;
}
BENCHMARK(BM_Paste10000Rows7Columns)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fingerprint(benchmark::State& state) {
  List l("ponudnik-odtis");
  for (auto _ : state) benchmark::DoNotOptimize(OdtisPonudbe(l.vstop));
  const BazaSlot& s = l.vstop.Baze[1];
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.DOL) * s.ROW);
  state.counters["rows"] = s.ROW;
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
