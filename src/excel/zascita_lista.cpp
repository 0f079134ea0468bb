/*
 * Finds the blocks of item rows and the empty input columns of a sheet, opens those cells for
 * editing and locks the sheet around them. ZasciziList drives the run: the first row of the first
 * block decides the columns, and these joined with the rows of a block make its rectangle. Nothing
 * is kept between calls; the changes live in the workbook object until the caller saves it.
 */
#include "excel/zascita_lista.h"

#include <algorithm>
#include <string>

#include "data/cp1250.h"

namespace kelmor {
namespace {

constexpr int kZadnjaVrstica = 10000;
constexpr int kZadnjiStolpec = 100;
constexpr int kPrviObseg = 1001;

// Empty as the cell's trimmed FormulaR1C1 would read: a formula or any value counts.
bool Prazna(const xlsx::Workbook& wb, int row, int column) {
  const xlsx::CellValue v = wb.value(row, column);
  if (!v.formula.empty()) return false;
  switch (v.kind) {
    case xlsx::CellValue::Kind::Empty:
      return true;
    case xlsx::CellValue::Kind::Text:
    case xlsx::CellValue::Kind::Error:
      return cp1250::trimView(v.text).empty();
    default:
      return false;
  }
}

}  // namespace

std::vector<std::pair<int, int>> BlokiPostavk(const xlsx::Workbook& wb) {
  std::vector<std::pair<int, int>> bloki;
  int zacetek = 0, konec = 0;
  const int zadnja = std::min(wb.lastRow(), kZadnjaVrstica);
  for (int r = 2; r <= zadnja; ++r) {
    const bool a = !Prazna(wb, r, 1);
    const bool b = !Prazna(wb, r, 2);
    if (!a && !b) break;
    if (b) {
      if (zacetek == 0) zacetek = r;
      konec = r;
    } else if (zacetek > 0) {
      // With B filled in rows 2, 3 and 5, only A in row 4 and row 6 empty, the result is (2, 3)
      // and (5, 5).
      bloki.emplace_back(zacetek, konec);
      zacetek = 0;
    }
  }
  if (zacetek > 0) bloki.emplace_back(zacetek, konec);
  return bloki;
}

VnosniStolpci NajdiVnosneStolpce(const xlsx::Workbook& wb, int s) {
  VnosniStolpci st;
  for (int c = 1; c <= kZadnjiStolpec; ++c) {
    if (Prazna(wb, 1, c)) {
      if (st.Prvi > 0) st.Zadnji = c - 1;
      break;
    }
    if (st.Prvi == 0 && Prazna(wb, s, c)) st.Prvi = c;
  }
  return st;
}

std::vector<xlsx::ProtectedRange> ZasciziList(xlsx::Workbook& wb,
                                              const xlsx::ProtectionHash& geslo) {
  const auto bloki = BlokiPostavk(wb);
  VnosniStolpci st;
  if (!bloki.empty()) st = NajdiVnosneStolpce(wb, bloki.front().first);
  int stevec = kPrviObseg - 1;
  // Without input columns no cell is opened, yet the sheet is still renamed and protected below.
  if (st.Najdeni()) {
    for (const auto& [s, e] : bloki) {
      const xlsx::CellRange obseg{s, st.Prvi, e, st.Zadnji};
      wb.setFillRgb(obseg, kBarvaVnosa);
      wb.setLocked(obseg, false);
      wb.addProtectedRange("Obseg" + std::to_string(++stevec), obseg);
    }
  }
  wb.setSheetName("Import");
  wb.protectWithHash(geslo);
  return wb.protectedRanges();
}

}  // namespace kelmor
