// The sheet fill.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/sklop.h"

namespace kelmor {
namespace {

// The fill renders these in the sheet's number format.
bool jeStevilcniStolpec(int c) {
  return c == stolpec::Kol_EM_za_leto || (c >= stolpec::EM_v_EM_dob && c <= stolpec::Sklop_total);
}

// IzborList matching: a lot is listed when some trimmed entry equals it exactly (a leading-
// character match would show lot 1 for an entry 12, a lot the filter says it hides). A row
// without a lot number (a heading) goes with any non-empty list.
class IzborUjemanje {
 public:
  explicit IzborUjemanje(const std::vector<std::string>& list) : m_prazen(list.empty()) {
    // The list holds a lot once for each of its rows, one after another.
    const std::string* prejsnji = nullptr;
    for (const std::string& v : list) {
      if (prejsnji && v == *prejsnji) continue;
      m_vnosi.insert(cp1250::trim(v));
      prejsnji = &v;
    }
  }
  bool operator()(const std::string& kljuc) const {
    if (kljuc.empty()) return !m_prazen;
    return m_vnosi.count(kljuc) > 0;
  }

 private:
  bool m_prazen;
  std::unordered_set<std::string> m_vnosi;
};

// Byte ranges (offset, length) of a row sorted and joined where they lie close together, so
// that a row is read in few pieces; empty ones are left out.
std::vector<std::pair<size_t, size_t>> Zdruzeni(std::vector<std::pair<size_t, size_t>> deli) {
  std::sort(deli.begin(), deli.end());
  std::vector<std::pair<size_t, size_t>> out;
  for (const auto& [od, dolzina] : deli) {
    if (dolzina == 0) continue;
    if (!out.empty() && od <= out.back().first + out.back().second + 64)
      out.back().second =
          std::max(out.back().first + out.back().second, od + dolzina) - out.back().first;
    else
      out.emplace_back(od, dolzina);
  }
  return out;
}

}  // namespace

bool TKELMOR_DELAJ::NapolniSG(const std::string& mode, const std::string& podrocje) {
  if (slot().Napolnjeno == "D" && mode.empty()) return true;
  napolni(mode, podrocje, true);
  return true;
}

void TKELMOR_DELAJ::IzberiSklope(const std::string& mode) { napolni(mode, "", false); }

void TKELMOR_DELAJ::napolni(const std::string& mode, const std::string& podrocje, bool mreza) {
  BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  DogodkiVklop = false;
  s.Napolnjeno = "D";
  const int n = std::max(s.ROW, 0);
  if (mreza) {
    g.Enabled = true;
    g.SetRowCount(n + 1);
    g.SetFixedRows(1);
  }
  int shown = 0;
  s.StVrstic = 0;
  std::string koda;
  if (podrocje.rfind("ZAVIHEK-", 0) == 0) koda = podrocje.substr(8, 2);

  const bool sIzborom = mode == "VSE_VNOS" || mode == "VSE_NIVNOS" || mode == "VSE_NAPSKLOP";
  const bool izborVnos = mode == "VSE_VNOS_IZBOR";
  const bool izborStanje = mode == "VSE_NAPSKLOP_IZBOR" || mode == "VSE_NIVNOS_IZBOR";
  const IzborUjemanje vIzboru(IzborList);
  std::vector<ZapisSklopa> zapisi;
  if (izborStanje) zapisi.reserve(static_cast<size_t>(n));

  s.Vrstice.resize(static_cast<size_t>(n) + 1);
  s.VrsticaMap.resize(static_cast<size_t>(std::max(n, 1)) + 1);
  const int a = TrenutnaBaza;
  const int fSklop = VSTOP.PoljeImeIndex(a, "Sklop");
  const int fSklopN = VSTOP.PoljeImeIndex(a, "Sklop_N");
  const int fVred = s.ImaStolpec(stolpec::Vred_z_DDV) ? s.Stolpec(stolpec::Vred_z_DDV).Polje : 0;
  const int stolpcev = g.ColCount();
  // Where each field lies in the row, worked out once for the whole fill instead of per cell.
  using Razpon = std::pair<size_t, size_t>;  // offset, length
  const size_t dolVrstice = static_cast<size_t>(std::max(s.DOL, 0));
  const auto izVrstice = [&](const Razpon& r) {
    return std::string_view(VSTOP.Vrstica).substr(r.first, r.second);
  };
  // The field behind each grid column, as BR_polje finds it (none: the column shows nothing).
  std::vector<Razpon> polja(
      static_cast<size_t>(std::max(stolpcev, stolpec::Cena_EM_ne_DDV_pop + 1)));
  for (int c = 0; c < static_cast<int>(polja.size()); ++c)
    if (s.ImaStolpec(c)) polja[static_cast<size_t>(c)] = VSTOP.RazponPolja(a, s.Stolpec(c).Polje);
  const Razpon rSklop = VSTOP.RazponPolja(a, fSklop), rSklopN = VSTOP.RazponPolja(a, fSklopN),
               rVred = VSTOP.RazponPolja(a, fVred);
  // The row's fields as trimmed views into the row buffer: nothing is copied that is not shown.
  const auto polje = [&](int c) {
    return cp1250::trimView(izVrstice(polja[static_cast<size_t>(c)]));
  };
  std::string napaka, sklop, stevilo;
  // When rows may be passed over (a pass that only gathers lots, a filter), each row's deciding
  // fields are read first and the whole row only for a row the grid shows.
  const bool preskakuje = !mreza || sIzborom || !koda.empty();
  // Every pass keeps each row's lot and sub-lot; only a pass that gathers lots looks at the prices.
  std::vector<Razpon> kljucni = {polja[stolpec::Sklop_N], polja[stolpec::jar_p_zavihek],
                                 polja[stolpec::Sklop], rSklop, rSklopN};
  if (izborVnos || izborStanje) kljucni.push_back(polja[stolpec::Cena_EM_ne_DDV_pop]);
  if (izborStanje) kljucni.push_back(rVred);
  kljucni = Zdruzeni(std::move(kljucni));

  const std::vector<Razpon> cela = {{0, dolVrstice}};
  for (int r = 1; r <= n; ++r) {
    s.VrsticaMap[static_cast<size_t>(r)] = r;
    if (preskakuje) {
      VSTOP.B_NaprejDele(a, r + 8, mreza ? cela : kljucni);
      VSTOP.B_ReadRowDele(a, r, kljucni);
    } else {
      VSTOP.B_NaprejDele(a, r + 4, cela);
      VSTOP.B_ReadRow(a, r);
    }
    const bool cena = (izborVnos || izborStanje) && !polje(stolpec::Cena_EM_ne_DDV_pop).empty();
    const std::string_view sub = polje(stolpec::Sklop_N);
    const std::string_view zavihek = polje(stolpec::jar_p_zavihek);
    sklop.assign(polje(stolpec::Sklop));
    ++s.StVrstic;
    VrsticaStanje& st = s.Vrstice[static_cast<size_t>(s.StVrstic)];
    st.Sklop.assign(izVrstice(rSklop));
    st.Sklop_N.assign(izVrstice(rSklopN));

    if (sIzborom && !vIzboru(sklop)) continue;
    if (!koda.empty() && koda != zavihek) continue;

    ++shown;
    if (izborVnos && cena) IzborList.push_back(sklop);
    if (izborStanje)
      zapisi.push_back(
          {sklop, std::string(sub), cena, !cp1250::trimView(izVrstice(rVred)).empty()});
    s.VrsticaMap[static_cast<size_t>(shown)] = r;
    if (!mreza) continue;
    if (preskakuje) VSTOP.B_ReadRow(a, r);
    g.SetRowHeight(shown, g.DefaultRowHeight());
    for (int c = 0; c < stolpcev; ++c) {
      const std::string_view v = polje(c);
      if (!jeStevilcniStolpec(c) || v.empty()) {
        g.SetCell(c, shown, v);
        continue;
      }
      napaka.clear();
      oblikujSteviloV(c, v, napaka, stevilo);
      g.SetCell(c, shown, stevilo);
    }
  }

  if (izborStanje) {
    const std::vector<std::string> stanja = StanjaSklopov(zapisi);
    const bool napake = mode == "VSE_NAPSKLOP_IZBOR";
    for (size_t i = 0; i < zapisi.size(); ++i) {
      const bool vzemi = napake ? zapisi[i].cena && stanja[i] == "DEL"
                                : !zapisi[i].sub.empty() && stanja[i] == "NI";
      if (vzemi) IzborList.push_back(zapisi[i].sklop);
    }
  }

  if (shown < 1) {
    // The one row left of an empty view shows nothing and belongs to no base row, so that no
    // check or write can reach base row 1 through it.
    shown = 1;
    s.VrsticaMap[1] = 0;
    if (mreza) {
      g.SetRowCount(2);
      for (int c = 0; c < stolpcev; ++c) g.SetCell(c, 1, {});
      g.SetRowHeight(1, g.DefaultRowHeight());
    }
  }
  if (mreza) {
    g.SetRowCount(shown + 1);
    EditVseh_POM = std::to_string(g.RowCount() - 1);
    g.Enabled = true;
    g.SetTopRow(1);
    g.MoveTo(s.StFix, 1);
    NastaviUndo(1);
  }
  DogodkiVklop = true;
  if (!mreza) return;
  // Row 1 now shows another base row, whether or not the current cell moved.
  POM_JeSklop(g.Col());
  m_zaslon.Osvezi();
}

}  // namespace kelmor
