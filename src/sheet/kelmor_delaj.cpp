/*
 * Prepares the work window and answers what its grid rows stand for. The constructor ties the
 * grid's callbacks to the handlers, and Pripravi builds the columns from the current base's table,
 * which VsebinaDef has to fill first. Both work through slot(), so TrenutnaBaza must name the
 * wanted base before Pripravi runs. Grid rows reach base rows through VrsticaMap, which
 * baznaVrstica reads with bounds checks.
 */
#include "sheet/kelmor_delaj.h"

#include "data/cp1250.h"
#include "data/stolpci.h"

namespace kelmor {

TKELMOR_DELAJ::TKELMOR_DELAJ(VstopPodatki& vstop, Zaslon& zaslon) : VSTOP(vstop), m_zaslon(zaslon) {
  // The callbacks capture this, so the object must stay where it was built; the deleted copy
  // operations see to that.
  SG_TEMPLATE_POM.OnSelectCell = [this](int col, int row) {
    return SG_TEMPLATE_POMSelectCell(col, row);
  };
  SG_TEMPLATE_POM.OnEditRefused = [this](const std::string& napaka) {
    m_zaslon.Pisk();
    SMMoj(napaka);
  };
  SG_TEMPLATE_POM.OnCurrentChanged = [this] { POM_JeSklop(SG_TEMPLATE_POM.Col()); };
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
  // Other base numbers leave here, before slot() would index Baze with them.
  if (TrenutnaBaza != 1 && TrenutnaBaza != 2) return;
  kelmor::VsebinaDef(slot(), IdentNacin, [this](const std::string& m) { SMMoj(m); });
}

void TKELMOR_DELAJ::Pripravi() {
  VsebinaDef();
  BazaSlot& s = slot();
  StringGrid& g = SG_TEMPLATE_POM;
  g.SetColCount(s.StFix + s.StStolp);
  // A grid of 0 or 1 rows grows to the header and one data row; a larger one keeps its size.
  if (g.RowCount() < 2) g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetFixedCols(s.StFix);
  for (int c = 0; c < g.ColCount(); ++c) {
    if (!s.ImaStolpec(c)) continue;
    // Trunc(Sirina × 7.4) in integers: 7.4 has no exact binary form.
    g.SetColWidth(c, s.Stolpec(c).Sirina * 74 / 10);
    g.SetCell(c, 0, s.Stolpec(c).Naslov);
    // The editor takes no more than the field holds, so that nothing is cut when it is stored.
    const int f = s.Stolpec(c).Polje;
    // A column with no field behind it (Polje 0 or less) gets 0, and Polja is not indexed for it.
    g.SetMaxLength(c, f > 0 ? s.Polja[static_cast<size_t>(f)].Dol : 0);
  }
}

void TKELMOR_DELAJ::FormActivate(int sirina, int visina) {
  SirinaOkna = sirina;
  VisinaOkna = visina;
  if (m_prvaAktivacija) {
    m_prvaAktivacija = false;
    SG_TEMPLATE_POM.SetFocus();
  }
  // Switching for column 5 would open a computed column to typing whenever the cursor stands
  // there (every message box reactivates the window); the switch follows the cursor instead.
  const int c = SG_TEMPLATE_POM.Col();
  // With the cursor in a fixed column the switch is made for column EM instead.
  POM_JeSklop(c >= SG_TEMPLATE_POM.FixedCols() ? c : stolpec::EM);
  EditVseh_POM = std::to_string(SG_TEMPLATE_POM.RowCount() - 1);
  DogodkiVklop = true;
}

std::string TKELMOR_DELAJ::StanjeVnosa() const {
  const VstopPodatki& v = VSTOP;
  const auto ali = [](const std::string& t) { return t.empty() ? W("–") : cp1250::trim(t); };
  if (v.IzvozNacin()) {
    if (v.PotPonudnika.empty())
      return W("Ponudnik ni izbran: izberite ga z gumbom \"IzberiPonudnika\".");
    return W("Ponudnik: ") + ali(v.Firma) + W(", D.Š. ") + ali(v.DS) + W("  |  mapa: ") +
           W(v.PotPonudnika) + W("  |  zaključeno: ") + ali(v.Edit_Zak) + W("  |  verzija: ") +
           ali(v.Edit_Ver) + W("  |  samo branje");
  }
  if (!v.Zakljucen()) return {};
  return W("Vnos je zaključen ") + cp1250::trim(v.Edit_Zak) + W(" (verzija ") + ali(v.Edit_Ver) +
         W("): samo branje. Za popravke odprite vnos v vstopnem oknu.");
}

int TKELMOR_DELAJ::baznaVrstica(int k) const {
  const BazaSlot& s = slot();
  // Neither the map nor the grid is assumed to be as long as the other, so k must lie inside both;
  // the header, row 0, gives 0 too.
  if (k < 1 || static_cast<size_t>(k) >= s.VrsticaMap.size() || k >= SG_TEMPLATE_POM.RowCount())
    return 0;
  const int r = s.VrsticaMap[static_cast<size_t>(k)];
  return r >= 1 && r <= s.ROW ? r : 0;
}

const std::string& TKELMOR_DELAJ::podSklop(int k) const {
  // The static empty text allows returning a reference when no row is shown; otherwise the
  // reference points into Vrstice and lasts only as long as that entry.
  static const std::string prazno;
  const BazaSlot& s = slot();
  const int r = baznaVrstica(k);
  if (r == 0 || static_cast<size_t>(r) >= s.Vrstice.size()) return prazno;
  return s.Vrstice[static_cast<size_t>(r)].Sklop_N;
}

}  // namespace kelmor
