// Lot state and lot totals.
#include <algorithm>
#include <stdexcept>

#include "data/cp1250.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

std::string TKELMOR_DELAJ::SklopTotal(int k, const std::string& mode) {
  std::string napaka;
  std::string stanje = SklopTotal(k, mode, napaka);
  if (!napaka.empty()) SMMoj(napaka);
  return stanje;
}

namespace {

// A lot header: a lot number with an empty or "00" sub-lot.
bool Glava(const StringGrid& g, int r) {
  const std::string_view s0 = cp1250::trimView(g.Cell(0, r));
  const std::string_view s1 = cp1250::trimView(g.Cell(1, r));
  return !s0.empty() && (s1.empty() || s1 == "00");
}

}  // namespace

void TKELMOR_DELAJ::OdlozeniSklopiTotal(std::vector<int>& vrstice, std::string& napaka) {
  std::sort(vrstice.begin(), vrstice.end());
  vrstice.erase(std::unique(vrstice.begin(), vrstice.end()), vrstice.end());
  const StringGrid& g = SG_TEMPLATE_POM;
  int prejsnja = 0;  // an item row of the lot recomputed last, 0 for none
  for (const int k : vrstice) {
    if (k < 1 || k >= g.RowCount()) continue;
    const std::string_view sub = cp1250::trimView(g.Cell(1, k));
    if (sub.empty()) continue;
    // The lot of an item is found from the grid; two items with no header between them share it.
    const bool postavka = sub != "00" || cp1250::trimView(g.Cell(0, k)).empty();
    if (postavka && prejsnja > 0) {
      bool glava = false;
      for (int r = prejsnja + 1; r <= k && !glava; ++r) glava = Glava(g, r);
      if (!glava) {
        prejsnja = k;
        continue;
      }
    }
    SklopTotal(k, "", napaka);
    prejsnja = postavka ? k : 0;
  }
  vrstice.clear();
}

std::string TKELMOR_DELAJ::SklopTotal(int k, const std::string& mode, std::string& napaka) {
  const StringGrid& g = SG_TEMPLATE_POM;
  std::string_view sklop = cp1250::trimView(g.Cell(0, k));
  const std::string_view sub = cp1250::trimView(g.Cell(1, k));
  if (sub.empty()) return {};
  if (sub != "00") sklop = {};
  int prva = k, zadnja = k, vrh = k;
  if (sklop.empty()) {
    const auto glava = [&g](int r) { return Glava(g, r); };
    for (int r = k - 1; r >= 1; --r)
      if (glava(r)) {
        vrh = r;
        prva = r + 1;
        break;
      }
    zadnja = g.RowCount() - 1;
    for (int r = k + 1; r < g.RowCount(); ++r)
      if (glava(r)) {
        zadnja = r - 1;
        break;
      }
  }

  // Vred_z_DDV is read from the grid when a column shows it, else from the row's record.
  const int f = DolociPoljeCol("Vred_z_DDV");
  const BazaSlot& s = slot();
  const bool vMrezi = f > 0 && s.Polja[static_cast<size_t>(f)].Stolpec >= 0 &&
                      s.Polja[static_cast<size_t>(f)].Stolpec < g.ColCount();
  Stevilo vsota;
  bool katera = false, vse = true;
  for (int r = prva; r <= zadnja; ++r) {
    if (!vMrezi && baznaVrstica(r) != 0) VSTOP.B_ReadRow(TrenutnaBaza, r);
    const std::string t = f == 0 ? std::string("?") : normaliziraj(f, r);
    if (t == "?") {
      vse = false;
      continue;
    }
    katera = true;
    if (const auto v = Stevilo::Preberi(t, '.')) {
      try {
        vsota = vsota + *v;
      } catch (const std::overflow_error&) {
        // A stored value beyond any field's width cannot be summed; it counts as present.
      }
    }
  }
  const std::string stanje = !katera ? "NI" : (vse ? "VSI" : "DEL");
  if (!mode.empty()) return stanje;

  // The total's text is the same on every row of the lot; render it once.
  std::string skupaj;
  if (vsota.Pozitivno()) {
    std::string zavrzi;
    skupaj = oblikujStevilo(24, vsota.Oblikuj(18, 4), zavrzi);
  }
  for (int r = vrh; r <= zadnja; ++r) {
    SG_TEMPLATE_POM.SetCell(25, r, katera ? "DA" : "");
    SG_TEMPLATE_POM.SetCell(24, r, skupaj);
    const std::string m = POM_ZapisiPolje(24, 25, r);
    if (!m.empty()) DodajSpor(m, napaka);
  }
  m_zaslon.Osvezi();
  return stanje;
}

}  // namespace kelmor
