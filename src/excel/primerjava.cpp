/*
 * Compares the bidders' offers by item and by lot and writes the outcome to a workbook with a
 * summary, a lot sheet and an item sheet. The constructor does the calculating: it merges the rows
 * of the offers into one item list, finds the lowest prices, sums the lots, ranks the complete
 * offers and adds up the best totals. Zapisi only lays these results out. A bidder is known
 * throughout by the index in m_ponudbe, which addresses prices, values, extents and places and
 * also fixes the bidder's columns, so that order must not change in between.
 */
#include "excel/primerjava.h"

#include <algorithm>
#include <map>

#include "xlsx/workbook.h"

namespace kelmor {
namespace {

constexpr int kZelena = 35;  // light green of Excel's palette: the best offer
constexpr const char* kCena = "#,##0.0000";
constexpr const char* kVrednost = "#,##0.00";

// Empty, unreadable, zero and negative texts all give nullopt, so a price of "0" counts as no
// offer. The decimal sign expected here is the point.
std::optional<Stevilo> Pozitivno(const std::string& t) {
  if (t.empty()) return std::nullopt;
  auto s = Stevilo::Preberi(t, '.');
  if (!s || !s->Pozitivno()) return std::nullopt;
  return s;
}

std::string Kljuc(const std::string& sklop, const std::string& sklopN) {
  // The separator keeps different pairs apart: without it, "1" with "23" and "12" with "3" would
  // both become "123".
  return sklop + '\x1f' + sklopN;
}

// Places of the totals among the complete offers: 1 for the lowest, equal totals share one.
std::vector<int> Mesta(const std::vector<Stevilo>& vrednost,
                       const std::vector<PrimerjavaPonudb::Obseg>& obseg) {
  // 0 stays for offers that are not complete. Complete totals of 100, 100 and 120 get places 1, 1
  // and 3, since a place is one more than the number of lower totals.
  std::vector<int> mesto(vrednost.size(), 0);
  for (size_t i = 0; i < vrednost.size(); ++i) {
    if (obseg[i] != PrimerjavaPonudb::Obseg::Cel) continue;
    int nizjih = 0;
    for (size_t j = 0; j < vrednost.size(); ++j)
      if (obseg[j] == PrimerjavaPonudb::Obseg::Cel && vrednost[j] < vrednost[i]) ++nizjih;
    mesto[i] = nizjih + 1;
  }
  return mesto;
}

}  // namespace

PrimerjavaPonudb::PrimerjavaPonudb(std::vector<PonudbaPrimerjave> ponudbe)
    : m_ponudbe(std::move(ponudbe)) {
  const size_t n = m_ponudbe.size();
  std::map<std::string, size_t> postavke;  // item key -> index
  std::map<std::string, size_t> sklopi;    // lot -> index
  std::map<std::string, std::string> nazivi;

  for (size_t p = 0; p < n; ++p) {
    std::string naslov;  // the last heading of the lot being read
    for (const VrsticaPonudbe& v : m_ponudbe[p].Vrstice) {
      // A row without a sub-lot is a heading, never an item; it is remembered only when it names a
      // lot.
      if (v.Sklop_N.empty()) {
        if (!v.Sklop.empty()) naslov = v.ArtOpis;
        continue;
      }
      const std::string k = Kljuc(v.Sklop, v.Sklop_N);
      // The index stored for a new key is the position the item gets in the push_back below.
      // Description, unit and quantity come from the first offer that has the item; later offers
      // add only their figures.
      auto [it, nova] = postavke.emplace(k, m_postavke.size());
      if (nova) {
        Postavka x{v.Sklop, v.Sklop_N, v.ArtOpis, v.EM, Pozitivno(v.Kolicina), {}, {}, {}};
        // Each item has a slot for every bidder, left empty for those who do not offer it.
        x.Cena.resize(n);
        x.Vrednost.resize(n);
        m_postavke.push_back(std::move(x));
      }
      // The first item row of a lot settles its name: its own description for sub-lot "00" or when
      // no heading came before, otherwise the heading.
      if (!nazivi.count(v.Sklop))
        nazivi[v.Sklop] = v.Sklop_N == "00" || naslov.empty() ? v.ArtOpis : naslov;
      // Taken only after the push_back, which may move the items and would leave an earlier
      // reference dangling.
      Postavka& x = m_postavke[it->second];
      // The discounted price wins whenever it is filled in. One that is filled in but not positive
      // does not fall back to the list price; the item then counts as not offered.
      auto cena = Pozitivno(v.CenaPopust.empty() ? v.Cena : v.CenaPopust);
      auto vrednost = Pozitivno(v.Vrednost);
      // Price and value are stored together or not at all. If an offer repeats an item, its last
      // row with both replaces the earlier figures.
      if (cena && vrednost) {
        x.Cena[p] = cena;
        x.Vrednost[p] = vrednost;
      }
    }
  }

  std::vector<std::vector<int>> ponujenih;  // per lot and bidder
  for (Postavka& x : m_postavke) {
    for (const auto& c : x.Cena)
      if (c && (!x.Najnizja || *c < *x.Najnizja)) x.Najnizja = c;
    // Lots keep the order in which their first items appeared, and ponujenih grows in step with
    // m_sklopi, so one index serves both.
    auto [it, nov] = sklopi.emplace(x.Sklop, m_sklopi.size());
    if (nov) {
      Sklop s;
      s.Sklop = x.Sklop;
      s.Naziv = nazivi[x.Sklop];
      s.Vrednost.assign(n, Stevilo());
      s.Obseg.assign(n, Obseg::Ni);
      m_sklopi.push_back(std::move(s));
      ponujenih.emplace_back(n, 0);
    }
    Sklop& s = m_sklopi[it->second];
    // Counts the items found in any offer, so an item listed by a single bidder leaves the others'
    // offers for that lot incomplete.
    ++s.Postavk;
    for (size_t p = 0; p < n; ++p) {
      if (!x.Vrednost[p]) continue;
      s.Vrednost[p] = s.Vrednost[p] + *x.Vrednost[p];
      ++ponujenih[it->second][p];
    }
  }

  for (size_t k = 0; k < m_sklopi.size(); ++k) {
    Sklop& s = m_sklopi[k];
    // In a lot of 5 items, 0 offered gives Ni, 3 gives Delno and 5 gives Cel.
    for (size_t p = 0; p < n; ++p)
      s.Obseg[p] = ponujenih[k][p] == 0           ? Obseg::Ni
                   : ponujenih[k][p] == s.Postavk ? Obseg::Cel
                                                  : Obseg::Delno;
    s.Mesto = Mesta(s.Vrednost, s.Obseg);
    // Bidders tied for first place are all listed, but the total is added once, from the first of
    // them, as theirs are equal. A lot without a complete offer adds nothing to the sum.
    for (size_t p = 0; p < n; ++p)
      if (s.Mesto[p] == 1) s.Najboljsi.push_back(static_cast<int>(p));
    if (!s.Najboljsi.empty())
      m_skupaj = m_skupaj + s.Vrednost[static_cast<size_t>(s.Najboljsi.front())];
  }
}

namespace {

using xlsx::CellRange;
using xlsx::Workbook;

void Naslovi(Workbook& wb, const std::vector<std::string>& naslovi) {
  for (size_t c = 0; c < naslovi.size(); ++c) wb.setText(1, static_cast<int>(c + 1), naslovi[c]);
  const CellRange vrsta = CellRange::row(1);
  wb.setBold(vrsta);
  wb.setWrapText(vrsta);
  wb.setVerticalAlignment(vrsta, xlsx::VAlign::Top);
  wb.freezeFirstRow();
}

void PisiStevilo(Workbook& wb, int r, int c, const std::optional<kelmor::Stevilo>& s) {
  if (s) wb.setNumber(r, c, s->Vrednost());
}

void Oznaci(Workbook& wb, int r, int c) {
  wb.setFillColorIndex(CellRange::cell(r, c), kZelena);
  wb.setBold(CellRange::cell(r, c));
}

// The captions fit their longest line; a few lines of caption get room.
void Prilagodi(Workbook& wb, int vrsticNaslova) {
  wb.autoFitColumns();
  // Keeps fitted widths between 8 and 60: a fitted 3 becomes 8, a fitted 75 becomes 60.
  for (int c = 1; c <= wb.lastColumn(); ++c)
    wb.setColumnWidth(c, std::min(60.0, std::max(wb.columnWidth(c), 8.0)));
  wb.setRowHeight(1, 15.0 * vrsticNaslova);
}

std::string Imena(const std::vector<PonudbaPrimerjave>& ponudbe, const std::vector<int>& kdo,
                  std::string PonudbaPrimerjave::*polje) {
  std::string t;
  for (int p : kdo) t += (t.empty() ? "" : " / ") + ponudbe[static_cast<size_t>(p)].*polje;
  return t;
}

}  // namespace

void PrimerjavaPonudb::Zapisi(const std::string& pot) const {
  const int n = static_cast<int>(m_ponudbe.size());
  auto wb = Workbook::create("Povzetek");

  Naslovi(wb, {"Sklop", "Naziv sklopa", "Postavk", "Ponudb", "Celovitih ponudb",
               "Najugodnejša celovita ponudba", "D.Š.", "Vrednost z DDV"});
  wb.setNumberFormat(CellRange::column(8), kVrednost);
  int r = 1;
  for (const Sklop& s : m_sklopi) {
    ++r;
    wb.setValue(r, 1, s.Sklop);
    wb.setText(r, 2, s.Naziv);
    wb.setNumber(r, 3, s.Postavk);
    const auto ponudb =
        std::count_if(s.Obseg.begin(), s.Obseg.end(), [](Obseg o) { return o != Obseg::Ni; });
    const auto celih =
        std::count_if(s.Obseg.begin(), s.Obseg.end(), [](Obseg o) { return o == Obseg::Cel; });
    wb.setNumber(r, 4, static_cast<double>(ponudb));
    wb.setNumber(r, 5, static_cast<double>(celih));
    // Without a complete offer the tax number and value columns stay empty.
    if (s.Najboljsi.empty()) {
      wb.setText(r, 6, "ni celovite ponudbe");
      continue;
    }
    wb.setText(r, 6, Imena(m_ponudbe, s.Najboljsi, &PonudbaPrimerjave::Ponudnik));
    wb.setText(r, 7, Imena(m_ponudbe, s.Najboljsi, &PonudbaPrimerjave::DS));
    wb.setNumber(r, 8, s.Vrednost[static_cast<size_t>(s.Najboljsi.front())].Vrednost());
  }
  // Leaves one blank row before the sum: three lots fill rows 2 to 4 and the sum goes to row 6.
  r += 2;
  wb.setText(r, 2, "Skupaj najugodnejše celovite ponudbe");
  wb.setNumber(r, 8, m_skupaj.Vrednost());
  wb.setBold(CellRange::row(r));
  Prilagodi(wb, 1);

  wb.addSheet("Sklopi");
  std::vector<std::string> naslovi = {"Sklop", "Naziv sklopa", "Postavk"};
  for (const PonudbaPrimerjave& p : m_ponudbe)
    for (const char* t : {"\nVrednost sklopa z DDV", "\nCel sklop", "\nMesto"})
      naslovi.push_back(p.Ponudnik + t);
  Naslovi(wb, naslovi);
  // Each bidder takes three columns from 4 + 3 * p on, the first bidder 4 to 6, the second 7 to 9;
  // the captions above follow the same order.
  for (int p = 0; p < n; ++p) wb.setNumberFormat(CellRange::column(4 + 3 * p), kVrednost);
  r = 1;
  for (const Sklop& s : m_sklopi) {
    ++r;
    wb.setValue(r, 1, s.Sklop);
    wb.setText(r, 2, s.Naziv);
    wb.setNumber(r, 3, s.Postavk);
    for (int p = 0; p < n; ++p) {
      const size_t i = static_cast<size_t>(p);
      const int c = 4 + 3 * p;
      if (s.Obseg[i] == Obseg::Ni) continue;
      wb.setNumber(r, c, s.Vrednost[i].Vrednost());
      wb.setText(r, c + 1, s.Obseg[i] == Obseg::Cel ? "DA" : "DELNO");
      // A partial offer shows its sum and "DELNO" but no place, as it was not ranked.
      if (s.Mesto[i] > 0) wb.setNumber(r, c + 2, s.Mesto[i]);
      if (s.Mesto[i] == 1) Oznaci(wb, r, c);
    }
  }
  Prilagodi(wb, 2);

  wb.addSheet("Postavke");
  naslovi = {"Sklop", "Podsklop", "Opis", "EM", "Količina", "Najnižja cena EM brez DDV"};
  for (const PonudbaPrimerjave& p : m_ponudbe)
    for (const char* t : {"\nCena EM brez DDV", "\nVrednost z DDV"})
      naslovi.push_back(p.Ponudnik + t);
  Naslovi(wb, naslovi);
  // Decimals are shown as soon as one quantity has them; missing quantities do not count against
  // whole numbers.
  const bool cele = std::all_of(m_postavke.begin(), m_postavke.end(), [](const Postavka& x) {
    return !x.Kolicina || *x.Kolicina == x.Kolicina->ZaokroziNa(0);
  });
  wb.setNumberFormat(CellRange::column(5), cele ? "#,##0" : "#,##0.00");
  wb.setNumberFormat(CellRange::column(6), kCena);
  for (int p = 0; p < n; ++p) {
    // Two columns per bidder here: 7 and 8 for the first, 9 and 10 for the second.
    wb.setNumberFormat(CellRange::column(7 + 2 * p), kCena);
    wb.setNumberFormat(CellRange::column(8 + 2 * p), kVrednost);
  }
  r = 1;
  for (const Postavka& x : m_postavke) {
    ++r;
    wb.setValue(r, 1, x.Sklop);
    wb.setText(r, 2, x.Sklop_N);
    wb.setText(r, 3, x.Opis);
    wb.setText(r, 4, x.EM);
    PisiStevilo(wb, r, 5, x.Kolicina);
    PisiStevilo(wb, r, 6, x.Najnizja);
    for (int p = 0; p < n; ++p) {
      const size_t i = static_cast<size_t>(p);
      PisiStevilo(wb, r, 7 + 2 * p, x.Cena[i]);
      PisiStevilo(wb, r, 8 + 2 * p, x.Vrednost[i]);
      // Najnizja is set whenever some bidder has a price, so it can be read once Cena[i] is known
      // to exist. Equal lowest prices are all marked.
      if (x.Cena[i] && *x.Cena[i] == *x.Najnizja) Oznaci(wb, r, 7 + 2 * p);
    }
  }
  Prilagodi(wb, 2);

  // Makes the summary the active sheet of the saved file.
  wb.activateSheet(0);
  wb.saveAs(pot);
}

}  // namespace kelmor
