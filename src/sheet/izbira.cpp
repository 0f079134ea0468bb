// Row selection and the lot search.
#include "data/cp1250.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

bool TKELMOR_DELAJ::premikVrstice(int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  if (!POM_Celica(g.Row(), 0, "D")) return false;
  PremikVrstice = true;
  const std::string zavrnjeno = POM_ZapisiPolje(1, 100, g.Row());
  if (!zavrnjeno.empty()) {
    // A value the base cannot hold must not be lost by leaving the row.
    PremikVrstice = false;
    SMMoj(zavrnjeno);
    return false;
  }
  const int stara = g.Row();
  g.MoveToRow(row);
  m_zaslon.Osvezi();
  SklopTotal(stara, "");
  NastaviUndo(row);
  PremikVrstice = false;
  osveziDolgiOpis(row);
  return true;
}

bool TKELMOR_DELAJ::SG_TEMPLATE_POMSelectCell(int col, int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  bool dovoli = true;
  if (col != g.Col() && g.ColWidth(col) == 0) {
    // A hidden column is stepped over in the direction of the move.
    if (col > g.Col()) {
      if (col + 1 < g.ColCount()) g.MoveToCol(col + 1);
    } else {
      g.MoveToCol(col - 1);
    }
    g.SetFocus();
    return false;
  }
  const bool zakljucen = VSTOP.Zakljucen();
  if (zakljucen) {
    if (!PremikVrstice) {
      PremikVrstice = true;
      g.MoveToRow(row);
      m_zaslon.Osvezi();
      NastaviUndo(row);
      PremikVrstice = false;
    }
    osveziDolgiOpis(row);
    return true;
  }
  if (!DogodkiVklop) return true;
  if (!PremikVrstice && g.RowCount() > 1) {
    if (row == g.Row()) {
      dovoli = POM_Celica(g.Row(), g.Col(), "D");
      if (dovoli) {
        const std::string zavrnjeno = POM_ZapisiPolje(g.Col(), g.Col(), g.Row());
        if (!zavrnjeno.empty()) {
          SMMoj(zavrnjeno);
          dovoli = false;
        }
      }
    } else {
      dovoli = premikVrstice(row);
    }
  }
  POM_JeSklop(dovoli ? col : g.Col());
  return dovoli;
}

void TKELMOR_DELAJ::SG_TEMPLATE_POMMouseDown(int row) {
  if (row >= 1 && row < SG_TEMPLATE_POM.RowCount()) SG_TEMPLATE_POM.MoveToRow(row);
}

void TKELMOR_DELAJ::SpeedButton30Click() { PostaviSeNaSklop_POM(EditSklop_POM); }

void TKELMOR_DELAJ::PostaviSeNaSklop_POM(const std::string& edit) {
  StringGrid& g = SG_TEMPLATE_POM;
  if (g.RowCount() < 2) return;
  const std::string t = cp1250::trim(edit);
  if (t.empty()) return;
  if (t.find_first_not_of("0123456789.") != std::string::npos) {
    m_zaslon.Pisk();
    return;
  }
  for (int r = 1; r < g.RowCount(); ++r)
    if (g.Cell(0, r).rfind(t, 0) == 0) {
      g.MoveToRow(r);
      g.SetFocus();
      break;
    }
  if (g.Row() >= 6) g.SetTopRow(g.Row() - 5);
}

}  // namespace kelmor
