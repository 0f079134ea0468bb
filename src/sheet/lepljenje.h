#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelmor {

class StringGrid;
class TKELMOR_DELAJ;
class Zaslon;

// A rectangle of cells with the grid's current cell as one corner. Extending it never moves the
// current cell (nothing is checked while selecting); once the current cell moves by any other
// way, the rectangle is that cell alone again.
class IzborCelic {
 public:
  struct Obseg {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;  // c1 <= c2, r1 <= r2
  };
  // The far corner goes to (col, row), kept inside the grid's data rows.
  void Razsiri(const StringGrid& g, int col, int row);
  // The far corner moves by (dc, dr) (Shift + arrow).
  void Premakni(const StringGrid& g, int dc, int dr);
  Obseg Pravokotnik(const StringGrid& g) const;
  bool Vsebuje(const StringGrid& g, int col, int row) const;
  // More than the current cell.
  bool Vec(const StringGrid& g) const;
  // Back to the current cell alone (a plain click, as in a spreadsheet).
  void Pocisti() { m_konecC = m_konecR = -1; }

 private:
  bool velja(const StringGrid& g) const;

  int m_sidroC = -1, m_sidroR = -1;
  int m_konecC = -1, m_konecR = -1;
};

// Copy and paste like a spreadsheet, in tab-separated text (UTF-8, lines ended by "\n"; a cell
// holding a tab, a line break or a quote is quoted with doubled quotes, as Calc and Excel do).
class Lepljenje {
 public:
  Lepljenje(TKELMOR_DELAJ& delaj, Zaslon& zaslon);

  IzborCelic Izbor;

  // Ctrl+C: the selected rectangle's cells as the grid holds them, trimmed; hidden columns are
  // left out, as the export leaves them out.
  std::string Kopiraj() const;

  // Ctrl+V: the block goes into the bidder's columns (those the export gives the bidder: "OI")
  // from the current cell to the right and down, one block column per bidder column. Each value
  // is checked, priced and saved as if typed and left: a cell that fails its check keeps its old
  // value, a row that then fails its row check is put back whole (grid and base), and the paste
  // goes on. Tender and computed columns are never written. The current row is saved first (its
  // check may refuse the paste); at the end one message lists every refused cell and row.
  void Prilepi(std::string_view utf8);

  // The block's cells, UTF-8 (quotes resolved, a last empty line dropped).
  static std::vector<std::vector<std::string>> Razcleni(std::string_view besedilo);

 private:
  struct Zavrnitev {
    int vrstica;
    int stolpec;  // -1: the whole row
    std::string sporocilo;
  };
  bool prilepiVrstico(int k, const std::vector<int>& stolpci,
                      const std::vector<std::string>& vrednosti, std::vector<Zavrnitev>& zavrnjeno);
  // A numeric text whose thousands separator stands where only a decimal one can (12.50): the
  // sheet would read it a hundred times larger.
  std::string preveriLocila(const std::string& besedilo) const;
  std::string opisVrstice(int k) const;

  TKELMOR_DELAJ& m_delaj;
  Zaslon& m_zaslon;
};

}  // namespace kelmor
