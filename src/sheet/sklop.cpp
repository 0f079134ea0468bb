// Lot state and lot totals.
#include "sheet/sklop.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

bool JeGlavaSklopa(std::string_view sklop, std::string_view sub) {
  return !sklop.empty() && (sub.empty() || sub == "00");
}

bool JeSklopVEniVrstici(std::string_view sklop, std::string_view sub) {
  return !sklop.empty() && sub == "00";
}

std::string StanjeSklopa(std::size_t zVrednostjo, std::size_t vrstic) {
  if (zVrednostjo == 0) return "NI";
  return zVrednostjo == vrstic ? "VSI" : "DEL";
}

std::vector<std::string> StanjaSklopov(const std::vector<ZapisSklopa>& z) {
  const size_t n = z.size();
  std::vector<size_t> prva(n), zadnja(n), steto(n + 1, 0);
  for (size_t i = 0; i < n; ++i) steto[i + 1] = steto[i] + (z[i].vrednost ? 1 : 0);
  // Rows above the first header start their range at themselves, as the upward search does.
  size_t glava = SIZE_MAX;
  for (size_t i = 0; i < n; ++i) {
    prva[i] = glava == SIZE_MAX ? i : glava + 1;
    if (JeGlavaSklopa(z[i].sklop, z[i].sub)) glava = i;
  }
  size_t naslednja = SIZE_MAX;
  for (size_t i = n; i-- > 0;) {
    zadnja[i] = naslednja == SIZE_MAX ? n - 1 : naslednja - 1;
    if (JeGlavaSklopa(z[i].sklop, z[i].sub)) naslednja = i;
  }
  std::vector<std::string> stanja(n);
  for (size_t i = 0; i < n; ++i) {
    if (z[i].sub.empty()) continue;
    size_t od = prva[i], do_ = zadnja[i];
    if (JeSklopVEniVrstici(z[i].sklop, z[i].sub)) od = do_ = i;
    stanja[i] = StanjeSklopa(steto[do_ + 1] - steto[od], do_ - od + 1);
  }
  return stanja;
}

std::string TKELMOR_DELAJ::SklopTotal(int k, const std::string& mode) {
  std::string napaka;
  std::string stanje = SklopTotal(k, mode, napaka);
  if (!napaka.empty()) SMMoj(napaka);
  return stanje;
}

void TKELMOR_DELAJ::OdlozeniSklopiTotal(std::vector<int>& vrstice, std::string& napaka) {
  std::sort(vrstice.begin(), vrstice.end());
  vrstice.erase(std::unique(vrstice.begin(), vrstice.end()), vrstice.end());
  const StringGrid& g = SG_TEMPLATE_POM;
  const auto sklop = [&g](int r) { return cp1250::trimView(g.Cell(stolpec::Sklop, r)); };
  const auto sub = [&g](int r) { return cp1250::trimView(g.Cell(stolpec::Sklop_N, r)); };
  int prejsnja = 0;  // an item row of the lot recomputed last, 0 for none
  for (const int k : vrstice) {
    if (k < 1 || k >= g.RowCount() || sub(k).empty()) continue;
    // The lot of an item is found from the grid; two items with no header between them share it.
    const bool postavka = !JeSklopVEniVrstici(sklop(k), sub(k));
    if (postavka && prejsnja > 0) {
      bool glava = false;
      for (int r = prejsnja + 1; r <= k && !glava; ++r) glava = JeGlavaSklopa(sklop(r), sub(r));
      if (!glava) {
        // Its lot is recomputed with another row, but its own values changed all the same.
        if (ObSklopu) ObSklopu(baznaVrstica(k));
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
  const std::string_view sklop = cp1250::trimView(g.Cell(stolpec::Sklop, k));
  const std::string_view sub = cp1250::trimView(g.Cell(stolpec::Sklop_N, k));
  if (sub.empty()) return {};
  int prva = k, zadnja = k, vrh = k;
  if (!JeSklopVEniVrstici(sklop, sub)) {
    const auto glava = [&g](int r) {
      return JeGlavaSklopa(cp1250::trimView(g.Cell(stolpec::Sklop, r)),
                           cp1250::trimView(g.Cell(stolpec::Sklop_N, r)));
    };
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
  size_t zVrednostjo = 0;
  for (int r = prva; r <= zadnja; ++r) {
    if (!vMrezi && baznaVrstica(r) != 0) VSTOP.B_ReadRow(TrenutnaBaza, r);
    const std::string t = f == 0 ? std::string("?") : normaliziraj(f, r);
    if (t == "?") continue;
    ++zVrednostjo;
    if (const auto v = Stevilo::Preberi(t, '.')) {
      try {
        vsota = vsota + *v;
      } catch (const std::overflow_error&) {
        // A stored value beyond any field's width cannot be summed; it counts as present.
      }
    }
  }
  const bool katera = zVrednostjo > 0;
  const std::string stanje = StanjeSklopa(zVrednostjo, static_cast<size_t>(zadnja - prva + 1));
  if (!mode.empty()) return stanje;

  // The total's text is the same on every row of the lot; render it once.
  std::string skupaj;
  if (vsota.Pozitivno()) {
    std::string zavrzi;
    skupaj = oblikujStevilo(stolpec::Sklop_total, vsota.Oblikuj(18, 4), zavrzi);
  }
  for (int r = vrh; r <= zadnja; ++r) {
    SG_TEMPLATE_POM.SetCell(stolpec::SSS, r, katera ? "DA" : "");
    SG_TEMPLATE_POM.SetCell(stolpec::Sklop_total, r, skupaj);
    const std::string m = POM_ZapisiPolje(stolpec::Sklop_total, stolpec::SSS, r);
    if (!m.empty()) DodajSpor(m, napaka);
  }
  if (ObSklopu) ObSklopu(baznaVrstica(k));
  m_zaslon.Osvezi();
  return stanje;
}

}  // namespace kelmor
