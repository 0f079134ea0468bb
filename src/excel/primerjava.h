#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sheet/stevilo.h"

namespace kelmor {

// One row of a bidder's sheet as the comparison reads it, wherever it comes from (the bidder's
// folder or the procurement database). Texts are UTF-8; numbers are decimal texts with "." as
// the database and StevilkaZaZapis give them ("1234.5"), "" when the field is empty.
struct VrsticaPonudbe {
  std::string Sklop, Sklop_N, ArtOpis, EM;
  std::string Kolicina;    // Kol_EM_za_leto
  std::string Cena;        // Cena_EM_ne_DDV
  std::string CenaPopust;  // Cena_EM_ne_DDV_pop: the price after the discount
  std::string Vrednost;    // Vred_z_DDV
};

// One bidder's offer: its name and tax number (UTF-8), where it was read, its rows in order.
struct PonudbaPrimerjave {
  std::string Ponudnik, DS, Vir;
  std::vector<VrsticaPonudbe> Vrstice;
};

// "Primerjava ponudb": the offers of a tender side by side. An item (a row with a sub-lot) is
// offered when it carries a price and a value with VAT above zero; the price compared is the
// price per unit without VAT after the discount (the price itself when there is none). A lot
// is the items that share its number; a bidder offers it whole when it offers every item of it,
// and its lot total is the sum of the values with VAT of the items it offers. Complete offers
// are ranked by their totals, equal totals sharing a place.
class PrimerjavaPonudb {
 public:
  enum class Obseg { Ni, Delno, Cel };

  struct Postavka {
    std::string Sklop, Sklop_N, Opis, EM;
    std::optional<Stevilo> Kolicina;
    std::vector<std::optional<Stevilo>> Cena, Vrednost;  // per bidder; nullopt = not offered
    std::optional<Stevilo> Najnizja;                     // the lowest price offered
  };
  struct Sklop {
    std::string Sklop, Naziv;
    int Postavk = 0;
    std::vector<Stevilo> Vrednost;  // per bidder: the total of the items it offers
    std::vector<PrimerjavaPonudb::Obseg> Obseg;
    std::vector<int> Mesto;      // per bidder: the place of its complete offer, 0 = none
    std::vector<int> Najboljsi;  // the bidders in first place
  };

  // The tender's items are those of the first offer in its order, then any item only a later
  // offer has.
  explicit PrimerjavaPonudb(std::vector<PonudbaPrimerjave> ponudbe);

  const std::vector<PonudbaPrimerjave>& Ponudbe() const { return m_ponudbe; }
  const std::vector<Postavka>& Postavke() const { return m_postavke; }
  const std::vector<Sklop>& Sklopi() const { return m_sklopi; }
  // The total of the best complete offer of every lot that has one.
  Stevilo Skupaj() const { return m_skupaj; }

  // Writes the workbook: "Povzetek" (the best complete offer of every lot and their total),
  // "Sklopi" (each bidder's lot totals, whole or in part, the places), "Postavke" (each item's
  // prices and values, the lowest price marked). Throws xlsx::XlsxError.
  void Zapisi(const std::string& pot) const;

 private:
  std::vector<PonudbaPrimerjave> m_ponudbe;
  std::vector<Postavka> m_postavke;
  std::vector<Sklop> m_sklopi;
  Stevilo m_skupaj;
};

}  // namespace kelmor
