// The export to the import workbook and its import on the 10,000-row synthetic tender, each from
// its button to the end: the export to the saved copy, the import of a fully filled workbook
// through its checks and the apply step until every row is stored in the base. peak_rss is the
// process's high-water mark.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "data/cp1250.h"
#include "program/kelmor.h"
#include "sinteticna_mapa.h"
#include "xlsx/workbook.h"

namespace {

using namespace kelmor;

class Zaslon : public TihZaslon {
 public:
  std::string datoteka;
  int sporocil = 0;
  void Sporocilo(const std::string&) override { ++sporocil; }
  std::string IzberiDatoteko(const std::string&, const std::string&, const std::string&) override {
    return datoteka;
  }
};

struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// The bidder in the sheet of the synthetic tender, with the tender's import template.
struct Ponudnik {
  Zaslon zaslon;
  Okna okna;
  KELMOR kelmor{zaslon, okna, "/dev/null/kelmor-bench.conf"};
  std::string mapa;
  explicit Ponudnik(const char* ime) {
    mapa = bench::SinteticnaMapa(ime);
    if (std::system((std::string(KELMOR_PREDLOGE) + " '" + mapa + "' > /dev/null").c_str()) != 0)
      throw std::runtime_error("kelmor-predloge failed");
    kelmor.FormCreate("", mapa);
    TVSTOP& v = kelmor.Vstop();
    v.FormActivate();
    v.Edit_NAZIV = "Ponudnik";
    v.Edit_DS = "SI1";
    v.Edit_KONTAKT = "Kontakt";
    v.BitBtn1Click();
    if (kelmor.Delaj().SG_TEMPLATE_POM.RowCount() < 10001)
      throw std::runtime_error("the synthetic sheet did not open");
  }
};

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_IzvozVImport(benchmark::State& state) {
  Ponudnik p("izvoz");
  for (auto _ : state) p.kelmor.IzvozXls().SpeedButton29Click();
  if (p.zaslon.sporocil != 0) state.SkipWithError("the export showed a message");
  state.counters["rows"] = xlsx::Workbook::open(p.mapa + "IMPORT_PONUDNIK.xlsx").lastRow() - 1;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_IzvozVImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every row with a sub-lot gets a complete offer; `cena` varies the price so that each import
// changes every row it stores.
void Izpolni(const std::string& vhod, const std::string& izhod, double cena) {
  xlsx::Workbook wb = xlsx::Workbook::open(vhod);
  for (int r = 2; r <= wb.lastRow(); ++r) {
    if (wb.displayText(r, 2).empty()) continue;
    wb.setText(r, 7, "Izdelek " + std::to_string(r));
    wb.setText(r, 8, "KAT-" + std::to_string(r));
    wb.setText(r, 9, "ID" + std::to_string(r));
    wb.setText(r, 10, "Proizvajalec d.o.o.");
    wb.setNumber(r, 11, 10);
    wb.setNumber(r, 12, cena + (r % 7) * 0.25);
    wb.setNumber(r, 13, r % 3 ? 22 : 9.5);
  }
  wb.saveAs(izhod);
}

void BM_UvozIzImport(benchmark::State& state) {
  Ponudnik p("uvoz");
  p.kelmor.IzvozXls().SpeedButton29Click();
  const std::string a = p.mapa + "izpolnjen-a.xlsx", b = p.mapa + "izpolnjen-b.xlsx";
  Izpolni(p.mapa + "IMPORT_PONUDNIK.xlsx", a, 1.5);
  Izpolni(p.mapa + "IMPORT_PONUDNIK.xlsx", b, 2.75);
  int i = 0;
  for (auto _ : state) {
    p.zaslon.datoteka = i++ % 2 ? b : a;
    p.kelmor.UvozXls().SpeedButton28Click();
    if (!p.kelmor.UvozXls().Uspeh()) state.SkipWithError("the import did not pass");
  }
  state.counters["report_lines"] = static_cast<double>(p.kelmor.Porocilo().MemoImport.size());
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_UvozIzImport)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
