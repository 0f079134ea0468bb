#pragma once

#include <utility>
#include <vector>

#include "xlsx/workbook.h"

namespace kelmor {

// The fill of the bidder's input cells (Excel's Color 11064318, solid).
inline constexpr xlsx::Rgb kBarvaVnosa{254, 211, 168};

// The input columns of a protection run; 0 when not found.
struct VnosniStolpci {
  int Prvi = 0;
  int Zadnji = 0;
  bool Najdeni() const { return Prvi > 0 && Zadnji >= Prvi; }
};

// The blocks of item rows (first and last row) of the active sheet: rows 2 to at most 10000 up
// to the first row whose columns A and B are both empty; a row with B filled belongs to the
// current block, a row with A filled and B empty ends it.
std::vector<std::pair<int, int>> BlokiPostavk(const xlsx::Workbook& wb);

// The input columns from the header row and item row `s`: the first column whose header is
// filled and whose cell in row `s` is empty, up to the column before the first empty header
// (columns 1 to 100).
VnosniStolpci NajdiVnosneStolpce(const xlsx::Workbook& wb, int s);

// "Zaščiti XLS" on the active sheet (what the macros Makro1 and Makro2 did in Excel): every
// block of item rows gets, over the input columns found from the first block, the input fill,
// unlocked cells (so that LibreOffice lets the bidder in as well) and an allowed-edit range
// titled "Obseg1001", "Obseg1002", …; then the sheet is named "Import" and protected with
// `geslo`. Cells A1 and B1 are not touched. Throws xlsx::XlsxError; the caller saves.
std::vector<xlsx::ProtectedRange> ZasciziList(xlsx::Workbook& wb,
                                              const xlsx::ProtectionHash& geslo);

}  // namespace kelmor
