#pragma once

#include <string>
#include <vector>

#include "sheet/stevilo.h"

namespace kelmor {

class TKELMOR_DELAJ;
class Zaslon;

// The offer's figures at a glance, over every row of the sheet's base whatever the view shows.
struct PovzetekPonudbe {
  int sklopov = 0;      // lots with at least one item
  int vsi = 0;          // fully offered ("VSI")
  int del = 0;          // partly offered ("DEL"): a lot that would be invalid
  int ni = 0;           // without an entry ("NI")
  int postavk = 0;      // item rows (a Sklop_N)
  int zVrednostjo = 0;  // items priced: with a value (Vred_z_DDV), as the lot state counts them
  Stevilo brezDDV;      // the sum of Vred_ne_DDV
  Stevilo zDDV;         // the sum of Vred_z_DDV
};

// The state of the offer for the sheet window's status strip. The lot structure is the one the
// lot totals use (sklop.h), taken from the per-row Sklop and Sklop_N the fill keeps; the values
// are read once when the sheet opens (Zgradi) and then follow every saved row (VrsticaShranjena,
// one row read), never by reading the whole base again.
class StanjePonudbe {
 public:
  StanjePonudbe(TKELMOR_DELAJ& delaj, Zaslon& zaslon);

  // After the fill: every base row once.
  void Zgradi();
  // Base row r (1-based) was written: its values are read again.
  void VrsticaShranjena(int r);

  const PovzetekPonudbe& Povzetek() const { return m_povzetek; }
  // The strip's text (Windows-1250).
  std::string Besedilo() const;

  // "Naslednji nepopoln sklop": the grid row of the first item without a value in the next
  // partly offered lot after the lot of grid row `vrstica`, among the rows the grid shows,
  // wrapping at the end; 0 when there is none.
  int NaslednjiNepopolni(int vrstica) const;
  // Moves there (column "Trgovsko ime") through the grid's own selection, so the row being left
  // is checked and saved as always; says so when no partly offered lot is shown.
  void NaslednjiNepopolnSklop();

 private:
  struct Vrstica {
    int sklop = -1;  // index into m_sklopi; -1 outside every lot
    bool postavka = false;
    bool vrednost = false;
    Stevilo brez, z;
  };
  struct Sklop {
    int vrstic = 0;
    int zVrednostjo = 0;
    bool imaPostavko = false;
  };

  void beri(int r, Vrstica& v);
  void odstej(const Vrstica& v);
  void pristej(const Vrstica& v);
  void prestej(const Sklop& s, int predznak);
  static std::string stanje(const Sklop& s);

  TKELMOR_DELAJ& m_delaj;
  Zaslon& m_zaslon;
  std::vector<Vrstica> m_vrstice;  // 1-based, per base row
  std::vector<Sklop> m_sklopi;
  PovzetekPonudbe m_povzetek;
  int m_fBrez = 0, m_fZ = 0;  // field indexes of Vred_ne_DDV and Vred_z_DDV
  std::string m_buf;
};

}  // namespace kelmor
