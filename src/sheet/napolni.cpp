// The sheet fill.
#include <unordered_set>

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
    for (const std::string& v : list) m_vnosi.insert(cp1250::trim(v));
  }
  bool operator()(const std::string& kljuc) const {
    if (kljuc.empty()) return !m_prazen;
    return m_vnosi.count(kljuc) > 0;
  }

 private:
  bool m_prazen;
  std::unordered_set<std::string> m_vnosi;
};

}  // namespace

bool TKELMOR_DELAJ::NapolniSG(const std::string& mode, const std::string& podrocje) {
  BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  if (s.Napolnjeno == "D" && mode.empty()) return true;
  DogodkiVklop = false;
  g.Enabled = true;
  s.Napolnjeno = "D";
  const int n = std::max(s.ROW, 0);
  g.SetRowCount(n + 1);
  g.SetFixedRows(1);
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
  std::string napaka;

  for (int r = 1; r <= n; ++r) {
    s.VrsticaMap[static_cast<size_t>(r)] = r;
    VSTOP.B_ReadRow(a, r);
    const std::string cena = VSTOP.BR_polje(a, "N", stolpec::Cena_EM_ne_DDV_pop, r);
    const std::string sub = VSTOP.BR_polje(a, "N", stolpec::Sklop_N, r);
    const std::string zavihek = VSTOP.BR_polje(a, "N", stolpec::jar_p_zavihek, r);
    const std::string sklop = VSTOP.BR_polje(a, "N", stolpec::Sklop, r);
    ++s.StVrstic;
    VrsticaStanje& st = s.Vrstice[static_cast<size_t>(s.StVrstic)];
    st.Sklop.assign(VSTOP.PoljeVrstice(a, fSklop));
    st.Sklop_N.assign(VSTOP.PoljeVrstice(a, fSklopN));

    if (sIzborom && !vIzboru(sklop)) continue;
    if (!koda.empty() && koda != zavihek) continue;

    ++shown;
    if (izborVnos && !cena.empty()) IzborList.push_back(sklop);
    if (izborStanje)
      zapisi.push_back(
          {sklop, sub, !cena.empty(), !cp1250::trimView(VSTOP.PoljeVrstice(a, fVred)).empty()});
    g.SetRowHeight(shown, g.DefaultRowHeight());
    s.VrsticaMap[static_cast<size_t>(shown)] = r;
    for (int c = 0; c < stolpcev; ++c) {
      std::string v = VSTOP.BR_polje(a, "N", c, r);
      if (jeStevilcniStolpec(c) && !v.empty()) {
        napaka.clear();
        v = oblikujStevilo(c, v, napaka);
      }
      g.SetCell(c, shown, std::move(v));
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
    g.SetRowCount(2);
    for (int c = 0; c < stolpcev; ++c) g.SetCell(c, 1, {});
    g.SetRowHeight(1, g.DefaultRowHeight());
  }
  g.SetRowCount(shown + 1);
  EditVseh_POM = std::to_string(g.RowCount() - 1);
  g.Enabled = true;
  g.SetTopRow(1);
  g.MoveTo(s.StFix, 1);
  NastaviUndo(1);
  DogodkiVklop = true;
  // Row 1 now shows another base row, whether or not the current cell moved.
  POM_JeSklop(g.Col());
  m_zaslon.Osvezi();
  return true;
}

}  // namespace kelmor
