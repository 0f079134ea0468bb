// The sheet fill, the display filters, the area selector and the long description.
#include <unordered_map>
#include <unordered_set>

#include "data/cp1250.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {
namespace {

bool jeStevilcniStolpec(int c) { return c == 4 || (c >= 10 && c <= 24); }

bool jeGlava(std::string_view sklop, std::string_view sub) {
  return !sklop.empty() && (sub.empty() || sub == "00");
}

// What the lot state of a first filter pass needs of one shown row (all trimmed).
struct ZapisSklopa {
  std::string sklop;
  std::string sub;
  bool cena = false;      // Cena_EM_ne_DDV_pop not empty
  bool vrednost = false;  // Vred_z_DDV not empty
};

// The lot states ("NI", "DEL", "VSI", "" without Sklop_N) of every row in one pass over the
// lot structure, instead of reading the lot's rows again for each of its rows.
std::vector<std::string> StanjaSklopov(const std::vector<ZapisSklopa>& z) {
  const size_t n = z.size();
  std::vector<size_t> prva(n), zadnja(n), steto(n + 1, 0);
  for (size_t i = 0; i < n; ++i) steto[i + 1] = steto[i] + (z[i].vrednost ? 1 : 0);
  // Rows below the first header start their range at themselves, as the upward search does.
  size_t glava = SIZE_MAX;
  for (size_t i = 0; i < n; ++i) {
    prva[i] = glava == SIZE_MAX ? i : glava + 1;
    if (jeGlava(z[i].sklop, z[i].sub)) glava = i;
  }
  size_t naslednja = SIZE_MAX;
  for (size_t i = n; i-- > 0;) {
    zadnja[i] = naslednja == SIZE_MAX ? n - 1 : naslednja - 1;
    if (jeGlava(z[i].sklop, z[i].sub)) naslednja = i;
  }
  std::vector<std::string> stanja(n);
  for (size_t i = 0; i < n; ++i) {
    if (z[i].sub.empty()) continue;
    size_t od = prva[i], do_ = zadnja[i];
    if (z[i].sub == "00" && !z[i].sklop.empty()) od = do_ = i;
    const size_t imajo = steto[do_ + 1] - steto[od];
    stanja[i] = imajo == 0 ? "NI" : (imajo == do_ - od + 1 ? "VSI" : "DEL");
  }
  return stanja;
}

// IzborList matching: some entry cut to the lot key's length and trimmed equals the key.
class IzborUjemanje {
 public:
  explicit IzborUjemanje(const std::vector<std::string>& list)
      : m_vnosi(list.begin(), list.end()) {}
  bool operator()(const std::string& kljuc) {
    const auto it = m_znani.find(kljuc);
    if (it != m_znani.end()) return it->second;
    bool ujema = false;
    for (const std::string& v : m_vnosi)
      if (cp1250::trimView(std::string_view(v).substr(0, kljuc.size())) == kljuc) {
        ujema = true;
        break;
      }
    m_znani.emplace(kljuc, ujema);
    return ujema;
  }

 private:
  std::unordered_set<std::string> m_vnosi;
  std::unordered_map<std::string, bool> m_znani;
};

}  // namespace

bool TKELMOR_DELAJ::NapolniSG(const std::string& mode, const std::string& podrocje) {
  BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  if (s.Napolnjeno == "D" && mode.empty()) return true;
  DogodkiVklop = false;
  g.Omogocen = true;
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
  IzborUjemanje vIzboru(IzborList);
  std::vector<ZapisSklopa> zapisi;
  if (izborStanje) zapisi.reserve(static_cast<size_t>(n));

  s.Vrstice.resize(static_cast<size_t>(n) + 1);
  s.VrsticaMap.resize(static_cast<size_t>(std::max(n, 1)) + 1);
  const int a = TrenutnaBaza;
  const int fSklop = VSTOP.PoljeImeIndex(a, "Sklop");
  const int fSklopN = VSTOP.PoljeImeIndex(a, "Sklop_N");
  const int fVred = s.ImaStolpec(23) ? s.Stolpec(23).Polje : 0;
  const int stolpcev = g.ColCount();
  std::string napaka;

  for (int r = 1; r <= n; ++r) {
    s.VrsticaMap[static_cast<size_t>(r)] = r;
    VSTOP.B_ReadRow(a, r);
    const std::string cena = VSTOP.BR_polje(a, "N", 16, r);
    const std::string sub = VSTOP.BR_polje(a, "N", 1, r);
    const std::string zavihek = VSTOP.BR_polje(a, "N", 2, r);
    const std::string sklop = VSTOP.BR_polje(a, "N", 0, r);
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
  g.Omogocen = true;
  g.SetTopRow(1);
  g.Izberi(s.StFix, 1);
  NastaviUndo(1);
  DogodkiVklop = true;
  m_zaslon.Osvezi();
  return true;
}

std::string TKELMOR_DELAJ::SeZavihek() const {
  const int i = SB_ZAVIHEK.ItemIndex;
  if (i <= 0 || static_cast<size_t>(i) >= SB_ZAVIHEK.Items.size()) return {};
  const std::string t = cp1250::trim(SB_ZAVIHEK.Items[static_cast<size_t>(i)]);
  return "ZAVIHEK-" + (t.size() >= 2 ? t.substr(t.size() - 2) : t);
}

void TKELMOR_DELAJ::POM_JeSklop(int col) {
  if (VSTOP.Zakljucen()) return;
  const bool postavka = !cp1250::trimView(podSklop(SG_TEMPLATE_POM.Row())).empty();
  SG_TEMPLATE_POM.Urejanje = postavka && col <= 14;
}

bool TKELMOR_DELAJ::filter(const char* prvi, const char* drugi) {
  // A refill replaces the grid rows: the current row's typed values are saved first.
  if (!ShraniTrenutnoVrstico()) {
    SB_ZAVIHEK.ItemIndex = m_prikazanZavihek;
    return false;
  }
  m_prikazanZavihek = SB_ZAVIHEK.ItemIndex;
  RadioButton1Checked = RB_SV_POMChecked = RadioButton11Checked = RadioButton13Checked = false;
  if (prvi) {
    IzborList.clear();
    NapolniSG(prvi, "");
  }
  NapolniSG(drugi, SeZavihek());
  SG_TEMPLATE_POM.Fokus();
  PanelNapolni_POMViden = false;
  return true;
}

void TKELMOR_DELAJ::RadioButton1Click() {
  if (filter(nullptr, "VSE")) RadioButton1Checked = true;
}

void TKELMOR_DELAJ::RB_SV_POMClick() {
  if (filter("VSE_VNOS_IZBOR", "VSE_VNOS")) RB_SV_POMChecked = true;
}

void TKELMOR_DELAJ::RadioButton11Click() {
  if (filter("VSE_NAPSKLOP_IZBOR", "VSE_NAPSKLOP")) RadioButton11Checked = true;
}

void TKELMOR_DELAJ::RadioButton13Click() {
  if (filter("VSE_NIVNOS_IZBOR", "VSE_NIVNOS")) RadioButton13Checked = true;
}

void TKELMOR_DELAJ::SpeedButton7Click() { PanelNapolni_POMViden = true; }

void TKELMOR_DELAJ::BitBtn6Click() {
  PanelNapolni_POMViden = false;
  SG_TEMPLATE_POM.Fokus();
}

void TKELMOR_DELAJ::SB_ZAVIHEKChange() {
  if (RadioButton1Checked)
    RadioButton1Click();
  else if (RB_SV_POMChecked)
    RB_SV_POMClick();
  else if (RadioButton11Checked)
    RadioButton11Click();
  else if (RadioButton13Checked)
    RadioButton13Click();
}

std::string TKELMOR_DELAJ::DolgiOpis(int k) {
  if (baznaVrstica(k) == 0) return {};
  return VSTOP.BR_polje(TrenutnaBaza, "", -3, k);
}

void TKELMOR_DELAJ::CBDOClick() {
  PanelDOViden = CBDO.Checked;
  if (!CBDOPripravljen || !PanelDOViden) return;
  MemoDO = DolgiOpis(SG_TEMPLATE_POM.Row());
}

void TKELMOR_DELAJ::osveziDolgiOpis(int k) {
  if (!CBDO.Viden || !CBDO.Checked) return;
  std::string t = DolgiOpis(k);
  if (t.empty() && !PanelDOViden) return;
  PanelDOViden = true;
  MemoDO = std::move(t);
}

}  // namespace kelmor
