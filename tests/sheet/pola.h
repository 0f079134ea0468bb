#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/vstop_podatki.h"
#include "razpis.h"
#include "sheet/kelmor_delaj.h"
#include "zaslon_zapis.h"

namespace kelmor::test {

using Vrednosti = std::vector<std::pair<std::string, std::string>>;

// The fixture tender's rows in base order (UTF-8):
//  1 heading (area 01)          6 lot 12 header (02)        10 lot 4 header (04)
//  2 lot 1 header (01)          7 lot 12 item 01, priced    11 lot 4 item 01, priced
//  3-5 lot 1 items, not priced  8 lot 12 item 02            (lot 1: NI, 12: DEL, 3: NI, 4: VSI)
//  9 lot 3, one line "00" (03)
std::vector<Vrednosti> ObicajneVrstice();

// A sheet over a fixture tender: loaded, prepared and filled as on entry into the sheet.
class Pola {
 public:
  struct Nastavitve {
    bool ident = true;
    std::string dolgiOpis;  // DOLGIOPIS
    std::string testProizvajalec;
    bool zakljucen = false;
  };
  static Nastavitve Z(bool ident, std::string dolgiOpis = {}, std::string test = {},
                      bool zakljucen = false) {
    return {ident, std::move(dolgiOpis), std::move(test), zakljucen};
  }
  explicit Pola(const std::vector<Vrednosti>& vrstice = ObicajneVrstice());
  Pola(const std::vector<Vrednosti>& vrstice, const Nastavitve& n);

  Razpis razpis;
  VstopRazpisa vstop{razpis};
  ZaslonZapis zaslon;
  TKELMOR_DELAJ delaj{vstop, zaslon};
  StringGrid& grid() { return delaj.SG_TEMPLATE_POM; }

  // What the bidder does: move to a cell, type into the current cell (as the Qt editor does).
  bool pojdi(int col, int row) { return grid().MoveTo(col, row); }
  bool vpisi(const std::string& utf8) {
    return grid().SetEditTextUtf8(grid().Col(), grid().Row(), utf8);
  }
  // Moves to (col, row) and types there.
  void vnesi(int col, int row, const std::string& utf8);

  std::string celica(int col, int row) const;                  // UTF-8, as in the grid
  std::string prikazano(int col, int row) const;               // UTF-8, trimmed
  std::string vBazi(int row, const std::string& polje) const;  // stored bytes, UTF-8
  std::string datoteka() const { return razpis.beri("Baza/POM.baz"); }
  std::vector<int> baznePrikazanih() const;  // VrsticaMap of the shown rows
  std::vector<std::string> sporocila() const { return zaslon.sporocila; }
};

// The entered columns of a valid item row, (grid column, UTF-8 text) in typing order.
extern const std::vector<std::pair<int, std::string>> kVeljavna;
// Types the entries cell by cell into grid row `row` (3: lot 1, item 01, quantity 100).
void Vnesi(Pola& p, const std::vector<std::pair<int, std::string>>& vnosi, int row = 3);

}  // namespace kelmor::test
