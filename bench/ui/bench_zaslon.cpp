// The sheet as its user sees it, on the 10,000-row synthetic tender: from the click on a display
// filter's radio button to the last painted pixel of the window, offscreen with the paint
// included; the same for Page Down on the grid; and one paint alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "data/cp1250.h"
#include "sinteticna_mapa.h"
#include "ui/delaj_okno.h"
#include "ui/mreza_pogled.h"
#include "ui/program.h"
#include "ui/qt_zaslon.h"
#include "ui/vstop_okno.h"

namespace {

using namespace kelmor;

// The real screen (its repaints included); any message would mean the run went wrong.
struct Strogi : ui::QtZaslon {
  void Sporocilo(const std::string& t) override { throw std::runtime_error(cp1250::toUtf8(t)); }
  bool Potrdi(const std::string& t) override {
    Sporocilo(t);
    return false;
  }
  void SporociloLevoZgoraj(const std::string& t) override { Sporocilo(t); }
};

constexpr const char* kBrezNastavitev = "/dev/null/kelmor.conf";

// Everything the event loop still holds: queued calls, layouts, deferred paints.
void Dokoncaj() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Whatever is pending done, then the sheet window painted in full: what the screen shows now.
void Narisi(ui::Program& p) {
  Dokoncaj();
  p.DelovnoOkno().repaint();
  Dokoncaj();
}

// The sheet window opened on the synthetic tender at the size it takes on a desktop's screen.
struct Okno {
  Strogi zaslon;
  ui::Program p{zaslon, "", bench::SinteticnaMapa("zaslon"), kBrezNastavitev};
  ui::DelajOkno& o = p.DelovnoOkno();

  Okno() {
    p.Zacni();
    while (p.Vstop().Tag != 1) QCoreApplication::processEvents();
    p.Vstop().Edit_NAZIV = "Medilab d.o.o.";
    p.Vstop().Edit_DS = "SI12345678";
    p.Vstop().Edit_KONTAKT = "Ana Novak";
    p.Vstop().BitBtn1Click();
    Narisi(p);
    if (!o.isVisible()) throw std::runtime_error("the sheet window did not open");
  }
  ~Okno() {
    o.hide();
    p.VstopnoOkno().hide();
  }
  template <class W>
  W* V(const char* ime) {
    W* w = o.findChild<W*>(QString::fromLatin1(ime));
    if (!w) throw std::runtime_error(ime);
    return w;
  }
  // A filter chosen as the user chooses it: the panel opens from its strip button.
  void Klikni(const char* radio) {
    QTest::mouseClick(V<QPushButton>("SpeedButton34"), Qt::LeftButton);
    QTest::mouseClick(V<QRadioButton>(radio), Qt::LeftButton);
  }
};

Okno& Skupno() {
  static auto* okno = new Okno;  // lives to the end: Qt tears down its windows itself
  return *okno;
}

void BM_FilterOnScreen(benchmark::State& state) {
  const char* gumbi[] = {"RadioButton1", "RB_SV_POM", "RadioButton11", "RadioButton13"};
  const char* imena[] = {"Vsi sklopi", "Samo sklopi z vnosom", "Napake pod-sklopi", "NI Vnosa"};
  const auto i = static_cast<size_t>(state.range(0));
  state.SetLabel(imena[i]);
  Okno& w = Skupno();
  for (auto _ : state) {
    // Each filter starts from the unfiltered view, as after opening the sheet; the panel opens
    // from its strip button, as the user opens it.
    state.PauseTiming();
    w.Klikni("RadioButton1");
    Narisi(w.p);
    QTest::mouseClick(w.V<QPushButton>("SpeedButton34"), Qt::LeftButton);
    Narisi(w.p);
    state.ResumeTiming();
    QTest::mouseClick(w.V<QRadioButton>(gumbi[i]), Qt::LeftButton);
    Narisi(w.p);
  }
  state.counters["shown"] = w.p.Delaj().SG_TEMPLATE_POM.RowCount() - 1;
}
BENCHMARK(BM_FilterOnScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Page Down on the grid and the page painted: what scrolling costs per step.
void BM_PageDownOnScreen(benchmark::State& state) {
  Okno& w = Skupno();
  w.Klikni("RadioButton1");
  Narisi(w.p);
  for (auto _ : state) {
    QTest::keyClick(&w.o.Mreza(), Qt::Key_PageDown);
    Narisi(w.p);
    state.PauseTiming();
    if (w.p.Delaj().SG_TEMPLATE_POM.Row() > 9000) {
      QTest::keyClick(&w.o.Mreza(), Qt::Key_Home, Qt::ControlModifier);
      Narisi(w.p);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PageDownOnScreen)->Unit(benchmark::kMillisecond);

// One full paint of the sheet window as it stands, and of the grid alone: the floor under the
// figures above.
void BM_RepaintOnScreen(benchmark::State& state) {
  Okno& w = Skupno();
  w.Klikni("RadioButton1");
  Narisi(w.p);
  for (auto _ : state) w.o.repaint();
}
BENCHMARK(BM_RepaintOnScreen)->Unit(benchmark::kMillisecond);

void BM_GridRepaintOnScreen(benchmark::State& state) {
  Okno& w = Skupno();
  w.Klikni("RadioButton1");
  Narisi(w.p);
  for (auto _ : state) w.o.Mreza().viewport()->repaint();
}
BENCHMARK(BM_GridRepaintOnScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen on a desktop's screen (Qt's offscreen screen is 800 × 600): the sheet window
  // opens at its own size and the grid shows as many cells as a user sees.
  const char* platforma = getenv("QT_QPA_PLATFORM");
  const std::string nastavitev =
      std::filesystem::temp_directory_path() / "kelmor-bench-zaslon.json";
  if (!platforma || std::string(platforma) == "offscreen") {
    std::ofstream(nastavitev)
        << R"({"screens": [{"name": "Zaslon", "x": 0, "y": 0, "width": 1920,)"
           R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + nastavitev).c_str(), 1);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
