// kelmor-demo-ponudnik DIR [options]: fills the tender in DIR as a bidder would, through the
// program's own entry and sheet logic (typing cell by cell, leaving rows), then closes the entry.
// The result is a sample offer for the institution's mode; without options the bidder Medilab.
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "data/cp1250.h"
#include "data/proces.h"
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

// Price variant 0 is Medilab's; another variant moves each lot's prices by -20 % to +20 %, by
// lot, so that different bidders are the cheapest in different lots.
std::string cena(int lot, int item, int variant) {
  int centi = 35 + (lot * 131 + item * 57) % 4800;  // 0,35 .. 48,34
  if (variant != 0) centi = centi * (80 + (lot * 37 + variant * 53) % 41) / 100 + variant;
  return std::to_string(centi / 100) + "," + (centi % 100 < 10 ? "0" : "") +
         std::to_string(centi % 100);
}

// "1-30,41" as a set of lots; "-" is none.
bool sklopi(const std::string& t, std::set<int>& out) {
  out.clear();
  if (t == "-") return true;
  size_t i = 0;
  while (i < t.size()) {
    size_t end = t.find(',', i);
    if (end == std::string::npos) end = t.size();
    const std::string part = t.substr(i, end - i);
    const size_t dash = part.find('-');
    try {
      const int a = std::stoi(part.substr(0, dash));
      const int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
      for (int k = a; k <= b; ++k) out.insert(k);
    } catch (const std::exception&) {
      return false;
    }
    i = end + 1;
  }
  return true;
}

// Who the bidder is and which lots it offers; the defaults are Medilab's offer.
struct Ponudnik {
  std::string naziv = "Medilab d.o.o.";
  std::string ds = "SI12345678";
  std::string kontakt = "Ana Novak, 01 234 56 78, ana.novak@medilab.si";
  std::string znamka = "Medi";  // trade names and catalogue numbers start with it
  std::string katalog = "ML-";
  int variant = 0;
  bool privzeti = true;  // every fifth lot left out, lots 9, 25 and 41 in part
  std::set<int> brez, delno;

  bool ponudi(int lot, int item) const {
    if (privzeti) return !(lot % 5 == 0 || ((lot == 9 || lot == 25 || lot == 41) && item % 2 == 0));
    return !brez.count(lot) && !(delno.count(lot) && item % 2 == 0);
  }
};

const char* const kUporaba =
    "usage: kelmor-demo-ponudnik TENDER_DIR [--naziv NAME --ds TAX_NO --kontakt CONTACT]\n"
    "         [--znamka PREFIX] [--katalog PREFIX] [--cene VARIANT] [--brez LOTS] [--delno LOTS]\n"
    "  changes the bases in TENDER_DIR; LOTS as 1-30,41 or - for none (--brez: left out,\n"
    "  --delno: every second item left out); without --brez and --delno Medilab's lots\n";

bool razberi(int argc, char** argv, Ponudnik& p) {
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--naziv")
      p.naziv = v;
    else if (k == "--ds")
      p.ds = v;
    else if (k == "--kontakt")
      p.kontakt = v;
    else if (k == "--znamka")
      p.znamka = v;
    else if (k == "--katalog")
      p.katalog = v;
    else if (k == "--cene")
      p.variant = std::atoi(v.c_str());
    else if (k == "--brez" || k == "--delno") {
      if (p.privzeti) p.brez.clear(), p.delno.clear();
      p.privzeti = false;
      if (!sklopi(v, k == "--brez" ? p.brez : p.delno)) return false;
    } else
      return false;
  }
  return true;
}

bool vpisi(StringGrid& g, int col, int row, const std::string& utf8) {
  if (!g.MoveTo(col, row) || g.Col() != col) return false;
  return g.SetEditText(col, row, W(utf8));
}

}  // namespace

int main(int argc, char** argv) {
  kelmor::PripraviProces();  // a write over the file size limit fails with a message
  Ponudnik ponudnik;
  if (argc < 2 || !razberi(argc, argv, ponudnik)) {
    std::cerr << kUporaba;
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
  vstop.Edit_NAZIV = W(ponudnik.naziv);
  vstop.Edit_DS = W(ponudnik.ds);
  vstop.Edit_KONTAKT = W(ponudnik.kontakt);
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
    if (!ponudnik.ponudi(lot, item)) continue;
    const std::string area = cp1250::toUtf8(cp1250::trim(g.Cell(2, k)));
    const bool ok = vpisi(g, 6, k,
                          ponudnik.znamka + std::string(area == "03" ? "Safe " : "Line ") +
                              std::to_string(lot) + "-" + sub) &&
                    vpisi(g, 7, k, ponudnik.katalog + std::to_string(lot * 100 + item)) &&
                    vpisi(g, 8, k, "ID" + std::to_string(20270000 + lot * 100 + item)) &&
                    vpisi(g, 9, k, kProizvajalci[(lot + item) % 6]) &&
                    vpisi(g, 10, k,
                          std::to_string(item % 3 == 0   ? 100
                                         : item % 3 == 1 ? 10
                                                         : 1)) &&
                    vpisi(g, 12, k, cena(lot, item, ponudnik.variant)) &&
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
