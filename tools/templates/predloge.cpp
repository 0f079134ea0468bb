#include "predloge.h"

#include <algorithm>

namespace kelmor::predloge {

using xlsx::CellRange;
using xlsx::HAlign;
using xlsx::VAlign;
using xlsx::Workbook;

namespace {

// The import drops the thousands dots of the shown text from column 11 on only, so a bidder's
// number left of it must show without them.
constexpr int kPrvaBrezPik = 11;

std::string formatZaDec(int dec, bool grupe) {
  std::string f = grupe ? "#,##0" : "0";
  if (dec > 0) f += "." + std::string(size_t(dec), '0');
  return f;
}

// Printed on A4 across, one page wide and as many down as the rows need, captions on each.
void Tiskanje(Workbook& wb, int vrsticaNapisov) {
  xlsx::PageSetup p;
  p.orientation = xlsx::Orientation::Landscape;
  p.paperSize = 9;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  p.marginLeft = p.marginRight = 0.4;
  p.marginTop = p.marginBottom = 0.6;
  wb.setPageSetup(p);
  wb.setPrintTitleRows(vrsticaNapisov, vrsticaNapisov);
}

}  // namespace

Workbook UvoznaPredloga(const std::vector<UvozStolpec>& stolpci,
                        const std::vector<std::vector<std::string>>& vrstice) {
  Workbook wb = Workbook::create("Import");
  int zadnji = 0;
  for (const auto& s : stolpci) zadnji = std::max(zadnji, s.xlsStolpec);
  const int zadnjaVrstica = int(vrstice.size()) + 1;

  // Column formats first, so that every cell written afterwards takes them.
  for (const auto& s : stolpci) {
    CellRange stolpec = CellRange::column(s.xlsStolpec);
    const bool grupe = !s.ponudnik || s.xlsStolpec >= kPrvaBrezPik;
    wb.setNumberFormat(stolpec, s.stevilka ? formatZaDec(s.dec, grupe) : "@");
    wb.setHorizontalAlignment(stolpec, s.stevilka ? HAlign::Right : HAlign::Left);
    wb.setVerticalAlignment(stolpec, VAlign::Top);
    wb.setColumnWidth(s.xlsStolpec, std::min(s.sirina, 50.0));
    if (!s.stevilka) wb.setWrapText(stolpec);
  }
  for (const auto& s : stolpci) wb.setText(1, s.xlsStolpec, s.naslov);
  CellRange glava{1, 1, 1, zadnji};
  wb.setBold(glava);
  wb.setFillColorIndex(glava, 36);
  wb.setWrapText(glava);
  wb.setHorizontalAlignment(glava, HAlign::Center);
  wb.setThinBorders(glava);

  for (size_t r = 0; r < vrstice.size(); ++r) {
    const auto& v = vrstice[r];
    for (size_t c = 0; c < v.size() && c < 6; ++c) wb.setValue(int(r) + 2, int(c) + 1, v[c]);
  }
  if (zadnjaVrstica >= 2) wb.setThinBorders(CellRange{2, 1, zadnjaVrstica, zadnji});
  wb.freezeFirstRow();
  wb.autoFitRows();
  Tiskanje(wb, 1);
  return wb;
}

Workbook PrenosPredloga() {
  Workbook wb = Workbook::create("Prenos");
  wb.setVerticalAlignment(CellRange::all(), VAlign::Top);
  Tiskanje(wb, 1);
  return wb;
}

Workbook PonudbaPredloga(const std::vector<PonudbaStolpec>& stolpci, int vrednost,
                         const std::string& naslov) {
  Workbook wb = Workbook::create("Ponudba");
  int n = 0;
  wb.setValue("B1", "Ponudnik: ");
  wb.setValue("B3", "Kontakt: ");
  wb.setValue("B5", "Kelmor: " + naslov);
  wb.setBold(CellRange::parse("B1:B5"));
  wb.setFontSize(CellRange::parse("B1:B5"), 12);

  std::vector<int> zasedeni;
  for (const auto& s : stolpci) {
    const int c = s.stolpec > 0 ? s.stolpec : n + 1;
    // Columns the printout leaves empty are hidden, so the ones after them print alongside.
    for (int prazen = n + 1; prazen < c; ++prazen) wb.setColumnWidth(prazen, 0);
    n = std::max(n, c);
    zasedeni.push_back(c);
    wb.setText(7, c, s.naslov);
    wb.setColumnWidth(c, s.sirina);
    wb.setNumberFormat(CellRange::cell(8, c), s.format);
    wb.setHorizontalAlignment(CellRange::cell(8, c),
                              s.format == "@" ? HAlign::Left : HAlign::Right);
  }
  for (int c : zasedeni) {
    CellRange glava = CellRange::cell(7, c);
    wb.setBold(glava);
    wb.setFillColorIndex(glava, 36);
    wb.setWrapText(glava);
    wb.setHorizontalAlignment(glava, HAlign::Center);
    wb.setVerticalAlignment(glava, VAlign::Top);
    wb.setThinBorders(CellRange{7, c, 8, c});
    wb.setWrapText(CellRange::cell(8, c));
  }

  // The total goes two rows below the last data row, into the value column.
  wb.setValue(10, vrednost - 1, "SKUPAJ z DDV:");
  wb.setBold(CellRange{10, vrednost - 1, 10, vrednost});
  wb.setFontSize(CellRange{10, vrednost - 1, 10, vrednost}, 12);
  wb.setHorizontalAlignment(CellRange::cell(10, vrednost - 1), HAlign::Right);
  wb.setNumberFormat(CellRange::cell(10, vrednost), "#,##0.00");
  wb.setValue("B13", "Kraj in datum:");
  const int podpis = std::max(3, vrednost - 2);
  wb.setValue(13, podpis, "Žig in podpis odgovorne osebe:");
  wb.setValue("B15", "_______________________");
  wb.setValue(15, podpis, "______________________________");
  wb.autoFitRows();
  Tiskanje(wb, 7);
  return wb;
}

}  // namespace kelmor::predloge
