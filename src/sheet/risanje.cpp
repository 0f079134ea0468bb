// The drawing rules of the sheet: holders' looks and how each cell is painted.
#include "sheet/risanje.h"

#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {

VidezBarve Videz(BarvaCelice barva) {
  switch (barva) {
    case BarvaCelice::Fiksna:
      return {112, 223, 0, "Courier New", 12, true, 0, 0, 0};
    case BarvaCelice::POM_Select:
      return {4, 173, 255, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Focus:
      return {176, 230, 255, "MS Sans Serif", 11, true, 0, 0, 128};
    case BarvaCelice::POM_NiSklop:
      return {0, 202, 202, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Fix:
      return {230, 198, 100, "MS Sans Serif", 12, true, 0, 0, 0};
    case BarvaCelice::POM_Vnos:
      return {255, 255, 255, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Avt:
      return {255, 255, 151, "MS Sans Serif", 11, true, 0, 0, 0};
  }
  // Reached only for a value outside the enum, which gets the look of POM_Vnos.
  return {255, 255, 255, "MS Sans Serif", 11, true, 0, 0, 0};
}

namespace {

// Pieces of `sirina` characters, each trimmed, from line `vrstica` on, while the rest has text.
void razdeli(const std::string& t, int sirina, int& vrstica, std::vector<KosBesedila>& kosi) {
  // Cuts at a fixed number of bytes, one per Windows-1250 character, and not at word ends: 25
  // characters at width 10 give pieces of 10, 10 and 5. The caller's line counter runs on, so a
  // second text continues below the first.
  for (size_t i = 0; i < t.size() && !cp1250::trimView(std::string_view(t).substr(i)).empty();
       i += static_cast<size_t>(sirina))
    kosi.push_back(
        {cp1250::trim(std::string_view(t).substr(i, static_cast<size_t>(sirina))), vrstica++});
}

}  // namespace

// Works out a cell's look without painting it, but may change the row height in the grid on the
// way.
RisanjeCelice TKELMOR_DELAJ::SG_TEMPLATE_POMDrawCell(int col, int row) {
  StringGrid& g = SG_TEMPLATE_POM;
  const BazaSlot& s = slot();
  RisanjeCelice d;
  const int privzeta = g.DefaultRowHeight();
  std::string t = g.Cell(col, row);
  if (row == 0) {
    d.Barva = BarvaCelice::Fiksna;
    // The header height is fixed at three default rows, however many lines the '&' marks give.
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
  // The lot number is drawn only where the sub-lot is empty or "00". Just the local copy is
  // cleared, so the cell keeps its value for the lot search.
  if (col == stolpec::Sklop && !sub.empty() && sub != "00") t.clear();
  // A leading zero is dropped: "07" is drawn as "7" and "00" as "0", while "12" stays.
  if (col == stolpec::Sklop_N && !sub.empty()) t = sub[0] == '0' ? sub.substr(1, 1) : sub;

  // The first match wins, so the current row's colours cover everything else, and a row without a
  // sub-lot shows as such before its column is looked at.
  if (col == g.Col() && row == g.Row())
    d.Barva = BarvaCelice::POM_Select;
  else if (row == g.Row())
    d.Barva = BarvaCelice::POM_Focus;
  else if (col == stolpec::Sklop || col == stolpec::Sklop_N)
    d.Barva = BarvaCelice::Fiksna;
  else if (sub.empty())
    d.Barva = BarvaCelice::POM_NiSklop;
  else if (col < g.FixedCols())
    d.Barva = BarvaCelice::POM_Fix;
  else if (col <= stolpec::Stopnja_DDV)
    d.Barva = BarvaCelice::POM_Vnos;
  else
    d.Barva = BarvaCelice::POM_Avt;

  std::string drugi;
  // The text after the first '&' starts on a line of its own, even when both parts would fit on
  // one.
  if (col == stolpec::jar_p_zavihek) {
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
    // Another cell of the row may need more height, so it is never lowered here; a grid fill puts
    // it back to the default.
    if (g.RowHeight(row) < potrebna) g.SetRowHeight(row, potrebna);
  } else {
    d.Kosi.push_back({t, 0});
  }
  d.VisinaVrstice = g.RowHeight(row);
  return d;
}

}  // namespace kelmor
