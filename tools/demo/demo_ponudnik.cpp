// kelmor-demo-ponudnik DIR: fills the tender in DIR as a bidder would, through the program's own
// entry and sheet logic (typing cell by cell, leaving rows), then closes the entry. The result is
// the demo's sample offer for the institution's mode.
#include <iostream>
#include <string>

#include "data/cp1250.h"
#include "program/kelmor.h"

namespace {

using namespace kelmor;

// Any message means the offer did not go in as planned.
class Ukazna : public TihZaslon, public VstopOkna {
 public:
  int sporocil = 0;
  void Sporocilo(const std::string& t) override {
    ++sporocil;
    std::cerr << "kelmor-demo-ponudnik: " << cp1250::toUtf8(t) << "\n";
  }
  void SporociloLevoZgoraj(const std::string& t) override { Sporocilo(t); }
  bool OdpriDatoteko(const std::string&) override { return false; }
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

const char* const kProizvajalci[] = {"B. Braun Melsungen AG", "Becton Dickinson", "Mölnlycke",
                                     "Teleflex Medical",      "Sanolabor d.d.",   "Hartmann"};

std::string cena(int lot, int item) {
  const int centi = 35 + (lot * 131 + item * 57) % 4800;  // 0,35 .. 48,34
  return std::to_string(centi / 100) + "," + (centi % 100 < 10 ? "0" : "") +
         std::to_string(centi % 100);
}

bool vpisi(StringGrid& g, int col, int row, const std::string& utf8) {
  if (!g.MoveTo(col, row) || g.Col() != col) return false;
  return g.SetEditText(col, row, W(utf8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kelmor-demo-ponudnik TENDER_DIR   (changes the bases in TENDER_DIR)\n";
    return 2;
  }
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';

  Ukazna u;
  // No settings file: the offer must not depend on the machine's settings.
  KELMOR kelmor(u, u, "/dev/null/kelmor.conf");
  TVSTOP& vstop = kelmor.Vstop();
  TKELMOR_DELAJ& delaj = kelmor.Delaj();
  vstop.Danes = [] { return std::string("15.01.2027"); };

  kelmor.FormCreate("", dir);
  vstop.FormActivate();
  if (vstop.Tag != 1) return 1;
  vstop.Edit_NAZIV = W("Medilab d.o.o.");
  vstop.Edit_DS = "SI12345678";
  vstop.Edit_KONTAKT = W("Ana Novak, 01 234 56 78, ana.novak@medilab.si");
  vstop.BitBtn1Click();

  StringGrid& g = delaj.SG_TEMPLATE_POM;
  int vrstic = 0;
  for (int k = 1; k < g.RowCount(); ++k) {
    const BazaSlot& s = vstop.Baze[1];
    const VrsticaStanje& st = s.Vrstice[static_cast<size_t>(s.VrsticaMap[static_cast<size_t>(k)])];
    const std::string sub = cp1250::trim(st.Sklop_N);
    if (sub.empty()) continue;
    const int lot = std::stoi(cp1250::trim(st.Sklop));
    const int item = std::stoi(sub);
    // Most lots whole, every fifth not at all, lots 9, 25 and 41 only in part.
    if (lot % 5 == 0 || ((lot == 9 || lot == 25 || lot == 41) && item % 2 == 0)) continue;
    const std::string area = cp1250::toUtf8(cp1250::trim(g.Cell(2, k)));
    const bool ok = vpisi(g, 6, k,
                          "Medi" + std::string(area == "03" ? "Safe " : "Line ") +
                              std::to_string(lot) + "-" + sub) &&
                    vpisi(g, 7, k, "ML-" + std::to_string(lot * 100 + item)) &&
                    vpisi(g, 8, k, "ID" + std::to_string(20270000 + lot * 100 + item)) &&
                    vpisi(g, 9, k, kProizvajalci[(lot + item) % 6]) &&
                    vpisi(g, 10, k,
                          std::to_string(item % 3 == 0   ? 100
                                         : item % 3 == 1 ? 10
                                                         : 1)) &&
                    vpisi(g, 12, k, cena(lot, item)) &&
                    vpisi(g, 13, k, area == "08" ? "9,5" : "22");
    if (!ok) {
      std::cerr << "kelmor-demo-ponudnik: grid row " << k << " refused a move\n";
      return 1;
    }
    ++vrstic;
  }
  if (!delaj.FormClose()) return 1;
  vstop.BBZakClick();
  std::cerr << "kelmor-demo-ponudnik: " << vrstic << " rows offered, entry closed, version "
            << cp1250::toUtf8(vstop.Edit_Ver) << "\n";
  return u.sporocil == 0 ? 0 : 1;
}
