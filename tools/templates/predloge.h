#pragma once

#include <string>
#include <vector>

#include "xlsx/workbook.h"

// The tender's four workbook templates: the import workbook, the sheet transfer and the two
// offer printouts. Texts are UTF-8; numbers are texts with "." as decimal point.
namespace kelmor::predloge {

// One column of the import workbook.
struct UvozStolpec {
  int xlsStolpec = 0;     // workbook column, from 1
  std::string naslov;     // caption with "&" already turned into line breaks
  bool stevilka = false;  // a numeric field
  int dec = 0;            // decimals shown for a numeric column
  double sirina = 10;     // width in characters
  bool ponudnik = false;  // filled by the bidder (columns from G)
};

// Row 1 the captions, rows 2 onward the tender's columns A to F of every row (`vrstice` hold
// the texts of those columns in order), the bidder's columns empty and formatted for input.
xlsx::Workbook UvoznaPredloga(const std::vector<UvozStolpec>& stolpci,
                               const std::vector<std::vector<std::string>>& vrstice);

// The sheet transfer's template: one empty sheet the transfer writes from A1.
xlsx::Workbook PrenosPredloga();

// One column of an offer printout.
struct PonudbaStolpec {
  std::string naslov;
  std::string format;  // number format of the data row, "@" for text
  double sirina = 10;
  int stolpec = 0;  // workbook column, from 1; 0: the one after the previous column
};

// Header lines in B1, B3, B5, captions in row 7, the one data row at row 8 and a footer below
// it (the total two rows under the data, then the signature lines) that row insertion moves.
// `vrednost` is the value column (from 1) that takes the total. All four print landscape, one
// page wide, with their caption row on every page.
xlsx::Workbook PonudbaPredloga(const std::vector<PonudbaStolpec>& stolpci, int vrednost,
                                const std::string& naslov);

}  // namespace kelmor::predloge
