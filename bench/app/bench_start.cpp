// From start to a filled sheet on the 10,000-row synthetic tender: the entry window's creation
// and first activation (configuration, bases, sheet columns), then "VSTOP V PODATKE KELMORA"
// (header stamps and the fill). With the Qt windows, the offscreen sheet window is shown too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "data/cp1250.h"
#include "program/kelmor.h"
#include "sinteticna_mapa.h"

#ifdef KELMOR_BENCH_UI
#include <QApplication>
#include <cstdlib>

#include "ui/delaj_okno.h"
#include "ui/program.h"
#include "ui/vstop_okno.h"
#endif

namespace {

using namespace kelmor;

// Any message would mean the start failed; the benchmark stops on it.
struct Strogi : TihZaslon {
  void Sporocilo(const std::string& t) override { throw std::runtime_error(cp1250::toUtf8(t)); }
  void SporociloLevoZgoraj(const std::string& t) override { Sporocilo(t); }
};

constexpr const char* kBrezNastavitev = "/dev/null/kelmor.conf";

struct Okna : VstopOkna {
  bool prikazano = false;
  void PrikaziDelaj() override { prikazano = true; }
  void ZapriVstop() override {}
};

struct Zagon {
  Strogi zaslon;
  Okna okna;
  KELMOR kelmor{zaslon, okna, kBrezNastavitev};
  TVSTOP& vstop = kelmor.Vstop();
  TKELMOR_DELAJ& delaj = kelmor.Delaj();
};

void BM_StartToFilledSheet(benchmark::State& state) {
  const std::string dir = bench::SinteticnaMapa("start");
  for (auto _ : state) {
    Zagon z;
    z.kelmor.FormCreate("", dir);
    z.vstop.FormActivate();
    z.vstop.Edit_NAZIV = "Medilab d.o.o.";
    z.vstop.Edit_DS = "SI12345678";
    z.vstop.Edit_KONTAKT = "Ana Novak";
    z.vstop.BitBtn1Click();
    if (!z.okna.prikazano || z.delaj.SG_TEMPLATE_POM.RowCount() != 10001)
      state.SkipWithError("the sheet did not open filled");
    benchmark::DoNotOptimize(z.delaj.SG_TEMPLATE_POM.Cell(3, 10000));
  }
  state.counters["rows"] = 10000;
}
BENCHMARK(BM_StartToFilledSheet)->Unit(benchmark::kMillisecond);

#ifdef KELMOR_BENCH_UI
// The same with the Qt windows: the sheet window shown with its grid model and views set up.
void BM_StartToFilledSheetOnScreen(benchmark::State& state) {
  const std::string dir = bench::SinteticnaMapa("start");
  for (auto _ : state) {
    Strogi zaslon;
    ui::Program p(zaslon, "", dir, kBrezNastavitev);
    p.Zacni();
    while (p.Vstop().Tag != 1) QCoreApplication::processEvents();
    p.Vstop().Edit_NAZIV = "Medilab d.o.o.";
    p.Vstop().Edit_DS = "SI12345678";
    p.Vstop().Edit_KONTAKT = "Ana Novak";
    p.Vstop().BitBtn1Click();
    QCoreApplication::processEvents();
    if (!p.DelovnoOkno().isVisible()) state.SkipWithError("the sheet window did not open");
    state.PauseTiming();
    p.DelovnoOkno().hide();
    p.VstopnoOkno().hide();
    state.ResumeTiming();
  }
  state.counters["rows"] = 10000;
}
BENCHMARK(BM_StartToFilledSheetOnScreen)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef KELMOR_BENCH_UI
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
