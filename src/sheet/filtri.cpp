// Areas, display filters and the long description.
#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

// Builds the area key from the last two characters of the chosen entry: an entry ending in "03"
// gives "ZAVIHEK-03". The first entry, no choice or an index past the list gives "", which means
// no area.
std::string TKELMOR_DELAJ::SeZavihek() const {
  const int i = SB_ZAVIHEK.ItemIndex;
  if (i <= 0 || static_cast<size_t>(i) >= SB_ZAVIHEK.Items.size()) return {};
  const std::string t = cp1250::trim(SB_ZAVIHEK.Items[static_cast<size_t>(i)]);
  return "ZAVIHEK-" + (t.size() >= 2 ? t.substr(t.size() - 2) : t);
}

// Editing needs an open tender, an item row, a column up to Stopnja_POP (those after it are
// computed) and a usable tender discount.
void TKELMOR_DELAJ::POM_JeSklop(int col) {
  const int k = SG_TEMPLATE_POM.Row();
  const bool postavka = !cp1250::trimView(podSklop(k)).empty();
  SG_TEMPLATE_POM.Editing =
      !VSTOP.Zakljucen() && postavka && col <= stolpec::Stopnja_POP && !PopustRazpisaNapacen(k);
}

// Shared path of the four display filters: save the row, clear the marks, choose the lots if
// `prvi` is given, refill the grid. On false nothing was refilled, and the area list shows the
// earlier choice again.
bool TKELMOR_DELAJ::filter(const char* prvi, const char* drugi) {
  // A refill replaces the grid rows: the current row's typed values are saved first.
  if (!ShraniTrenutnoVrstico()) {
    SB_ZAVIHEK.ItemIndex = m_prikazanZavihek;
    return false;
  }
  m_prikazanZavihek = SB_ZAVIHEK.ItemIndex;
  // All marks go off here; the calling handler sets its own only after true, so a refused change
  // keeps the old mark.
  RadioButton1Checked = RB_SV_POMChecked = RadioButton11Checked = RadioButton13Checked = false;
  if (prvi) {
    IzborList.clear();
    IzberiSklope(prvi);
  }
  NapolniSG(drugi, SeZavihek());
  SG_TEMPLATE_POM.SetFocus();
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
  SG_TEMPLATE_POM.SetFocus();
}

void TKELMOR_DELAJ::SB_ZAVIHEKChange() {
  // Runs the marked filter again for the new area; with no mark set, nothing is refilled.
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
  return VSTOP.BR_polje(TrenutnaBaza, "", stolpec::JAR_P_ZAHTEVA, k);
}

void TKELMOR_DELAJ::CBDOClick() {
  PanelDOViden = CBDO.Checked;
  if (!CBDOPripravljen || !PanelDOViden) return;
  MemoDO = DolgiOpis(SG_TEMPLATE_POM.Row());
}

void TKELMOR_DELAJ::osveziDolgiOpis(int k) {
  if (!CBDO.Viden || !CBDO.Checked) return;
  std::string t = DolgiOpis(k);
  // An empty description does not open the panel, but an open panel is emptied so that it does not
  // keep the previous row's text.
  if (t.empty() && !PanelDOViden) return;
  PanelDOViden = true;
  MemoDO = std::move(t);
}

}  // namespace kelmor
