// Undo of edits and closing the sheet window.
#include "sheet/kelmor_delaj.h"

namespace kelmor {

// There is one snapshot per column, so it serves a single row at a time. It must be taken again
// when another row becomes current or the row's content is replaced, as napolni does for row 1.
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
    // Only the grid cell is put back here; nothing is written to the base.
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
  g.MoveToRow(a < g.RowCount() - 1 ? a + 1 : a - 1);
  // The row is unchanged when the move was refused, and the result is then false.
  return g.Row() != a;
}

bool TKELMOR_DELAJ::ShraniTrenutnoVrstico() {
  StringGrid& g = SG_TEMPLATE_POM;
  // While events are off, as during a fill, the row counts as saved without being checked.
  if (g.RowCount() < 2 || VSTOP.Zakljucen() || !DogodkiVklop) return true;
  const int a = g.Row();
  if (PopustRazpisaNapacen(a)) {
    opustiVrstico(a);
    return true;
  }
  if (!POM_Celica(a, 0, "D")) {
    naPrvoNapako();
    return false;
  }
  // The lot is totalled only after the row is written, since SklopTotal may read values from the
  // stored row.
  std::string napaka = POM_ZapisiPolje(1, 100, a);
  if (napaka.empty()) SklopTotal(a, "", napaka);
  if (!napaka.empty()) {
    SMMoj(napaka);
    return false;
  }
  return true;
}

}  // namespace kelmor
