// Row selection, drawing and the lot search.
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
  g.IzberiVrstico(row);
  m_zaslon.Osvezi();
  if (OdlozeniSklopi)
    OdlozeniSklopi->push_back(stara);
  else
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
      if (col + 1 < g.ColCount()) g.IzberiStolpec(col + 1);
    } else {
      g.IzberiStolpec(col - 1);
    }
    g.Fokus();
    return false;
  }
  const bool zakljucen = VSTOP.Zakljucen();
  if (zakljucen) {
    if (!PremikVrstice) {
      PremikVrstice = true;
      g.IzberiVrstico(row);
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
  if (row >= 1 && row < SG_TEMPLATE_POM.RowCount()) SG_TEMPLATE_POM.IzberiVrstico(row);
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
      g.IzberiVrstico(r);
      g.Fokus();
      break;
    }
  if (g.Row() >= 6) g.SetTopRow(g.Row() - 5);
}

namespace {

// Pieces of `sirina` characters, each trimmed, from line `vrstica` on, while the rest has text.
void razdeli(const std::string& t, int sirina, int& vrstica, std::vector<KosBesedila>& kosi) {
  for (size_t i = 0; i < t.size() && !cp1250::trimView(std::string_view(t).substr(i)).empty();
       i += static_cast<size_t>(sirina))
    kosi.push_back(
        {cp1250::trim(std::string_view(t).substr(i, static_cast<size_t>(sirina))), vrstica++});
}

}  // namespace

RisanjeCelice TKELMOR_DELAJ::SG_TEMPLATE_POMDrawCell(int col, int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  const BazaSlot& s = slot();
  RisanjeCelice d;
  const int privzeta = g.DefaultRowHeight();
  std::string t = g.Cell(col, row);
  if (row == 0) {
    d.Barva = BarvaCelice::Fiksna;
    g.SetRowHeight(0, 3 * privzeta);
    int vrstica = 0;
    size_t i = 0, p;
    while ((p = t.find('&', i)) != std::string::npos) {
      d.Kosi.push_back({t.substr(i, p - i), vrstica++});
      i = p + 1;
    }
    d.Kosi.push_back({t.substr(i), vrstica});
    d.VisinaVrstice = g.RowHeight(0);
    return d;
  }

  const std::string sub = cp1250::trim(podSklop(row));
  if (col == 0 && !sub.empty() && sub != "00") t.clear();
  if (col == 1 && !sub.empty()) t = sub[0] == '0' ? sub.substr(1, 1) : sub;

  if (col == g.Col() && row == g.Row())
    d.Barva = BarvaCelice::POM_Select;
  else if (row == g.Row())
    d.Barva = BarvaCelice::POM_Focus;
  else if (col == 0 || col == 1)
    d.Barva = BarvaCelice::Fiksna;
  else if (sub.empty())
    d.Barva = BarvaCelice::POM_NiSklop;
  else if (col < g.FixedCols())
    d.Barva = BarvaCelice::POM_Fix;
  else if (col <= 13)
    d.Barva = BarvaCelice::POM_Vnos;
  else
    d.Barva = BarvaCelice::POM_Avt;

  std::string drugi;
  if (col == 2) {
    const size_t p = t.find('&');
    if (p != std::string::npos) {
      drugi = cp1250::trim(t.substr(p + 1));
      t = cp1250::trim(t.substr(0, p));
    }
  }
  const int sirina = s.ImaStolpec(col) ? s.Stolpec(col).Sirina : 0;
  // A zero-width column is not shown; cutting it into pieces of no characters would never end.
  if (sirina > 0 && (static_cast<int>(t.size()) > sirina || !drugi.empty())) {
    int vrstica = 0;
    razdeli(t, sirina, vrstica, d.Kosi);
    razdeli(drugi, sirina, vrstica, d.Kosi);
    const int potrebna = static_cast<int>(d.Kosi.size()) * privzeta;
    if (g.RowHeight(row) < potrebna) g.SetRowHeight(row, potrebna);
  } else {
    d.Kosi.push_back({t, 0});
  }
  d.VisinaVrstice = g.RowHeight(row);
  return d;
}

}  // namespace kelmor
