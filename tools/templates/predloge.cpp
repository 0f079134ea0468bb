#include "predloge.h"

#include <algorithm>

namespace kelmor::predloge {

using excel::CellRange;
using excel::HAlign;
using excel::VAlign;
using excel::Workbook;

namespace {

std::string formatZaDec(int dec) {
  std::string f = "#,##0";
  if (dec > 0) f += "." + std::string(size_t(dec), '0');
  return f;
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
    wb.setNumberFormat(stolpec, s.stevilka ? formatZaDec(s.dec) : "@");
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
  return wb;
}

Workbook PrenosPredloga() {
  Workbook wb = Workbook::create("Prenos");
  wb.setVerticalAlignment(CellRange::all(), VAlign::Top);
  return wb;
}

Workbook PonudbaPredloga(const std::vector<PonudbaStolpec>& stolpci, int vrednost,
                         const std::string& naslov) {
  Workbook wb = Workbook::create("Ponudba");
  const int n = int(stolpci.size());
  wb.setValue("B1", "Ponudnik: ");
  wb.setValue("B3", "Kontakt: ");
  wb.setValue("B5", "Kelmor: " + naslov);
  wb.setBold(CellRange::parse("B1:B5"));
  wb.setFontSize(CellRange::parse("B1:B5"), 12);

  for (int c = 1; c <= n; ++c) {
    const auto& s = stolpci[size_t(c - 1)];
    wb.setText(7, c, s.naslov);
    wb.setColumnWidth(c, s.sirina);
    wb.setNumberFormat(CellRange::cell(8, c), s.format);
    wb.setHorizontalAlignment(CellRange::cell(8, c),
                              s.format == "@" ? HAlign::Left : HAlign::Right);
  }
  CellRange glava{7, 1, 7, n};
  wb.setBold(glava);
  wb.setFillColorIndex(glava, 36);
  wb.setWrapText(glava);
  wb.setHorizontalAlignment(glava, HAlign::Center);
  wb.setVerticalAlignment(glava, VAlign::Top);
  wb.setThinBorders(CellRange{7, 1, 8, n});
  wb.setWrapText(CellRange{8, 1, 8, n});

  // The total goes two rows below the last data row, into the value column.
  wb.setValue(10, vrednost - 1, "SKUPAJ z DDV:");
  wb.setBold(CellRange{10, vrednost - 1, 10, vrednost});
  wb.setFontSize(CellRange{10, vrednost - 1, 10, vrednost}, 12);
  wb.setHorizontalAlignment(CellRange::cell(10, vrednost - 1), HAlign::Right);
  wb.setNumberFormat(CellRange::cell(10, vrednost), "#,##0.00");
  wb.setValue("B13", "Kraj in datum:");
  wb.setValue(13, std::max(3, n - 3), "Žig in podpis odgovorne osebe:");
  wb.setValue("B15", "_______________________");
  wb.setValue(15, std::max(3, n - 3), "______________________________");
  wb.autoFitRows();
  return wb;
}

}  // namespace kelmor::predloge
