#include "sheet/kelmor_delaj.h"

#include "data/cp1250.h"
#include "data/stolpci.h"

namespace kelmor {

TKELMOR_DELAJ::TKELMOR_DELAJ(VstopPodatki& vstop, Zaslon& zaslon) : VSTOP(vstop), m_zaslon(zaslon) {
  SG_TEMPLATE_POM.OnSelectCell = [this](int col, int row) {
    return SG_TEMPLATE_POMSelectCell(col, row);
  };
  SG_TEMPLATE_POM.OnEditRefused = [this](const std::string& napaka) {
    m_zaslon.Pisk();
    SMMoj(napaka);
  };
}

void TKELMOR_DELAJ::FormCreate() {
  PremikVrstice = false;
  DogodkiVklop = true;
  Polnjenje = false;
  UvozNacin.clear();
}

void TKELMOR_DELAJ::SMMoj(const std::string& sporocilo) {
  if (!sporocilo.empty()) m_zaslon.Sporocilo(sporocilo);
  m_zaslon.Osvezi();
}

void TKELMOR_DELAJ::VsebinaDef() {
  if (TrenutnaBaza != 1 && TrenutnaBaza != 2) return;
  kelmor::VsebinaDef(slot(), IdentNacin, [this](const std::string& m) { SMMoj(m); });
}

void TKELMOR_DELAJ::Pripravi() {
  VsebinaDef();
  BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  g.SetColCount(s.StFix + s.StStolp);
  if (g.RowCount() < 2) g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetFixedCols(s.StFix);
  for (int c = 0; c < g.ColCount(); ++c) {
    if (!s.ImaStolpec(c)) continue;
    // Trunc(Sirina × 7.4) in integers: 7.4 has no exact binary form.
    g.SetColWidth(c, s.Stolpec(c).Sirina * 74 / 10);
    g.SetCell(c, 0, s.Stolpec(c).Naslov);
  }
}

void TKELMOR_DELAJ::FormActivate(int sirina, int visina) {
  SirinaOkna = sirina;
  VisinaOkna = visina;
  if (m_prvaAktivacija) {
    m_prvaAktivacija = false;
    SG_TEMPLATE_POM.Fokus();
  }
  // Switching for column 5 would open a computed column to typing whenever the cursor stands
  // there (every message box reactivates the window); the switch follows the cursor instead.
  const int c = SG_TEMPLATE_POM.Col();
  POM_JeSklop(c >= SG_TEMPLATE_POM.FixedCols() ? c : 5);
  EditVseh_POM = std::to_string(SG_TEMPLATE_POM.RowCount() - 1);
  DogodkiVklop = true;
}

int TKELMOR_DELAJ::baznaVrstica(int k) const {
  const BazaSlot& s = slot();
  if (k < 1 || static_cast<size_t>(k) >= s.VrsticaMap.size() || k >= SG_TEMPLATE_POM.RowCount())
    return 0;
  const int r = s.VrsticaMap[static_cast<size_t>(k)];
  return r >= 1 && r <= s.ROW ? r : 0;
}

const std::string& TKELMOR_DELAJ::podSklop(int k) const {
  static const std::string prazno;
  const BazaSlot& s = slot();
  const int r = baznaVrstica(k);
  if (r == 0 || static_cast<size_t>(r) >= s.Vrstice.size()) return prazno;
  return s.Vrstice[static_cast<size_t>(r)].Sklop_N;
}

void TKELMOR_DELAJ::NastaviUndo(int row) {
  BazaSlot& s = slot();
  for (int c = 0; c < SG_TEMPLATE_POM.ColCount(); ++c)
    if (s.ImaStolpec(c)) s.Stolpec(c).Undo = SG_TEMPLATE_POM.Cell(c, row);
}

bool TKELMOR_DELAJ::PMSGPopup() {
  const BazaSlot& s = slot();
  const int row = SG_TEMPLATE_POM.Row();
  for (int c = 0; c < SG_TEMPLATE_POM.ColCount(); ++c)
    if (s.ImaStolpec(c) && SG_TEMPLATE_POM.Cell(c, row) != s.Stolpec(c).Undo) return true;
  return false;
}

void TKELMOR_DELAJ::Preklici(const std::string& kaj) {
  const BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  if (kaj == "C") {
    if (s.ImaStolpec(g.Col())) g.SetCell(g.Col(), g.Row(), s.Stolpec(g.Col()).Undo);
  } else if (kaj == "R") {
    for (int c = 0; c < g.ColCount(); ++c)
      if (s.ImaStolpec(c)) g.SetCell(c, g.Row(), s.Stolpec(c).Undo);
  }
  SMMoj("");
}

bool TKELMOR_DELAJ::FormClose() {
  StringGrid& g = SG_TEMPLATE_POM;
  if (g.RowCount() < 2) return true;
  const int a = g.Row();
  // No other row to move to: check and save the only row directly.
  if (g.RowCount() == 2) return ShraniTrenutnoVrstico();
  g.IzberiVrstico(a < g.RowCount() - 1 ? a + 1 : a - 1);
  return g.Row() != a;
}

bool TKELMOR_DELAJ::ShraniTrenutnoVrstico() {
  StringGrid& g = SG_TEMPLATE_POM;
  if (g.RowCount() < 2 || VSTOP.Zakljucen() || !DogodkiVklop) return true;
  const int a = g.Row();
  if (!POM_Celica(a, 0, "D")) return false;
  std::string napaka = POM_ZapisiPolje(1, 100, a);
  if (napaka.empty()) SklopTotal(a, "", napaka);
  if (!napaka.empty()) {
    SMMoj(napaka);
    return false;
  }
  return true;
}

int TKELMOR_DELAJ::DolociPoljeCol(const std::string& ime) {
  const int f = VSTOP.PoljeImeIndex(TrenutnaBaza, ime);
  if (f > 0) return f;
  m_zaslon.Pisk();
  SMMoj(W("Ni našel polja ") + ime + " ???");
  return 0;
}

int TKELMOR_DELAJ::PoljeIndex(const std::string& ime) {
  const int f = DolociPoljeCol(ime);
  return f == 0 ? 0 : slot().Polja[static_cast<size_t>(f)].Stolpec;
}

std::string TKELMOR_DELAJ::normaliziraj(int f, int k) {
  const BazaSlot& s = slot();
  const int c = s.Polja[static_cast<size_t>(f)].Stolpec;
  std::string t = c >= 0 && c < SG_TEMPLATE_POM.ColCount()
                      ? cp1250::trim(SG_TEMPLATE_POM.Cell(c, k))
                      : cp1250::trim(VSTOP.PoljeVrstice(TrenutnaBaza, f));
  MenjajString_VP(t, ".", "");
  MenjajString_VP(t, ",", ".");
  return t.empty() ? std::string("?") : t;
}

void TKELMOR_DELAJ::IsciPoljeExt(const std::string& ime, int k, std::string& besedilo,
                                 double& stevilo) {
  stevilo = 0;
  const int f = DolociPoljeCol(ime);
  besedilo = f == 0 ? std::string("?") : normaliziraj(f, k);
  if (besedilo == "?") return;
  if (const auto v = Stevilo::Preberi(besedilo, '.')) stevilo = v->Vrednost();
}

void TKELMOR_DELAJ::MenjajString(std::string& t, const std::string& a, const std::string& b) {
  if (a.empty()) return;
  if (b.find(a) != std::string::npos) {
    // Repeating would never end; one pass from the left replaces what is there.
    std::string out;
    size_t i = 0, p;
    while ((p = t.find(a, i)) != std::string::npos) {
      out.append(t, i, p - i);
      out += b;
      i = p + a.size();
    }
    t = out + t.substr(i);
    return;
  }
  size_t p = 0;
  while ((p = t.find(a, p > a.size() ? p - a.size() : 0)) != std::string::npos)
    t.replace(p, a.size(), b);
}

void TKELMOR_DELAJ::MenjajString_VP(std::string& t, std::string a, std::string b) const {
  if (VSTOP.TestProizvajalec == "?????") {
    const auto zamenjaj = [](std::string& x) {
      if (x == ".")
        x = ",";
      else if (x == ",")
        x = ".";
    };
    zamenjaj(a);
    zamenjaj(b);
  }
  MenjajString(t, a, b);
}

void TKELMOR_DELAJ::NastaviM(int x, int y) {
  PopupX = x > SirinaOkna - 150 ? SirinaOkna - 150 : x;
  PopupY = y;
}

}  // namespace kelmor
