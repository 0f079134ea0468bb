// Row selection and the lot search.
#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

// Moves to the column POM_Celica marked. A mark of 0, or one inside the fixed columns, means there
// is nowhere to go.
void TKELMOR_DELAJ::naPrvoNapako() {
  StringGrid& g = SG_TEMPLATE_POM;
  if (m_prviNapacen < g.FixedCols() || m_prviNapacen == g.Col()) return;
  // The bidder is sent to what must be corrected; the move itself checks nothing.
  PremikVrstice = true;
  g.MoveToCol(m_prviNapacen);
  PremikVrstice = false;
}

std::string TKELMOR_DELAJ::popustRazpisa(int k) const {
  const StringGrid& g = SG_TEMPLATE_POM;
  return W("Sklop ") + cp1250::trim(g.Cell(stolpec::Sklop, k)) + W(", pod-sklop ") +
         cp1250::trim(g.Cell(stolpec::Sklop_N, k)) + W(": popust iz razpisa (") +
         cp1250::trim(g.Cell(stolpec::Stopnja_POP, k)) +
         W(") je napačen, zato te vrstice ni mogoče vnesti ali shraniti. Obvestite naročnika.");
}

void TKELMOR_DELAJ::opustiVrstico(int k) {
  if (!PMSGPopup()) return;
  // The message is put together before Preklici runs, from the cells as they stand at that moment.
  const std::string sporocilo = popustRazpisa(k) + W("\nVnos v vrstici ni bil shranjen.");
  Preklici("R");
  SMMoj(sporocilo);
}

// Leaves the current row for `row`: check, store, move, total, then set up undo for the new row.
// False keeps the user where they are, because a check or a write was refused.
bool TKELMOR_DELAJ::premikVrstice(int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  if (PopustRazpisaNapacen(g.Row())) {
    // The bidder cannot correct the tender's discount: the row stays as stored, the move goes on.
    opustiVrstico(g.Row());
    PremikVrstice = true;
    g.MoveToRow(row);
    m_zaslon.Osvezi();
    NastaviUndo(row);
    PremikVrstice = false;
    osveziDolgiOpis(row);
    if (PopustRazpisaNapacen(row)) SMMoj(popustRazpisa(row));
    return true;
  }
  // Column 0 asks for the check of the whole row, not just the current cell.
  if (!POM_Celica(g.Row(), 0, "D")) {
    naPrvoNapako();
    return false;
  }
  // While this flag is set, the selection event raised by the move below neither checks nor stores
  // again. It must be cleared on every way out.
  PremikVrstice = true;
  const std::string zavrnjeno = POM_ZapisiPolje(1, 100, g.Row());
  if (!zavrnjeno.empty()) {
    // A value the base cannot hold must not be lost by leaving the row.
    PremikVrstice = false;
    SMMoj(zavrnjeno);
    return false;
  }
  // Kept because Row() changes with the move, while the total belongs to the row just left.
  const int stara = g.Row();
  g.MoveToRow(row);
  m_zaslon.Osvezi();
  if (OdlozeniSklopi)
    OdlozeniSklopi->push_back(stara);
  else
    SklopTotal(stara, "");
  NastaviUndo(row);
  PremikVrstice = false;
  osveziDolgiOpis(row);
  // Editing stays off there; the bidder is told why.
  if (PopustRazpisaNapacen(row)) SMMoj(popustRazpisa(row));
  return true;
}

// Decides whether the grid may select the cell. A move within the row checks and stores one cell,
// a move to another row goes through premikVrstice, and a closed tender is only browsed.
bool TKELMOR_DELAJ::SG_TEMPLATE_POMSelectCell(int col, int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  bool dovoli = true;
  if (col != g.Col() && g.ColWidth(col) == 0) {
    // A hidden column is stepped over in the direction of the move.
    if (col > g.Col()) {
      // The move raises this event again, so several hidden columns in a row are passed one by
      // one. The original target is refused with false.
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
  // Long runs switch the events off (DolgoDelo) and move through the rows without checks or
  // writes.
  if (!DogodkiVklop) return true;
  if (!PremikVrstice && g.RowCount() > 1) {
    if (row == g.Row() && !PopustRazpisaNapacen(row)) {
      dovoli = POM_Celica(g.Row(), g.Col(), "D");
      if (dovoli) {
        const std::string zavrnjeno = POM_ZapisiPolje(g.Col(), g.Col(), g.Row());
        if (!zavrnjeno.empty()) {
          SMMoj(zavrnjeno);
          dovoli = false;
        }
      }
    } else if (row != g.Row()) {
      dovoli = premikVrstice(row);
    }
  }
  // After a refusal the old cell stays current, so editing is set for its column and not for the
  // target.
  POM_JeSklop(dovoli ? col : g.Col());
  return dovoli;
}

void TKELMOR_DELAJ::SG_TEMPLATE_POMMouseDown(int row) {
  if (row >= 1 && row < SG_TEMPLATE_POM.RowCount()) SG_TEMPLATE_POM.MoveToRow(row);
}

void TKELMOR_DELAJ::SpeedButton30Click() { PostaviSeNaSklop_POM(EditSklop_POM); }

// Goes to the first row whose column 0 begins with the typed text: "12" stops at "12.1", but also
// at "120" if that comes first. Text with anything besides digits and dots only beeps.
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
  // Leaves five rows visible above the current one: row 20 puts row 15 at the top.
  if (g.Row() >= 6) g.SetTopRow(g.Row() - 5);
}

}  // namespace kelmor
