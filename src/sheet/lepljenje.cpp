// Copying the selected cells and pasting a spreadsheet's block into the sheet.
#include "sheet/lepljenje.h"

#include <algorithm>

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "data/stolpci.h"
#include "sheet/dolgo_delo.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/sklop.h"

namespace kelmor {
namespace {

// Refusals listed one by one in the closing message; the rest are counted.
constexpr size_t kNajvecVrstic = 40;

// Quotes a cell only when it holds a tab, a line break or a quote, so that Razcleni reads it back
// as one cell: 5" pipe becomes "5"" pipe".
std::string Navedi(const std::string& utf8) {
  if (utf8.find_first_of("\t\n\r\"") == std::string::npos) return utf8;
  std::string q = "\"";
  for (const char c : utf8) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

// One line of a message: line feeds become blanks.
std::string EnaVrstica(std::string t) {
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t;
}

// Makes a caption fit on one message line: each '&' becomes a blank, and blanks at the start or
// after another blank are dropped, so "Cena&  EM" gives "Cena EM".
std::string Naslov(const std::string& naslov) {
  std::string t;
  for (const char c : naslov) {
    if (c == '&') {
      t += ' ';
    } else if (c != ' ' || (!t.empty() && t.back() != ' ')) {
      t += c;
    }
  }
  return t;
}

}  // namespace

// The anchor remembers where the cursor stood when the rectangle was last extended. Comparing it
// with the cursor here means that cursor moves need not notify this class; the -1 left by Pocisti
// fails the last test.
bool IzborCelic::velja(const StringGrid& g) const {
  return m_sidroC == g.Col() && m_sidroR == g.Row() && m_konecC >= 0;
}

void IzborCelic::Razsiri(const StringGrid& g, int col, int row) {
  m_sidroC = g.Col();
  m_sidroR = g.Row();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow; a grid without columns would otherwise give -1.
  m_konecC = std::clamp(col, 0, std::max(g.ColCount() - 1, 0));
  m_konecR = std::clamp(row, g.FixedRows(), std::max(g.RowCount() - 1, g.FixedRows()));
}

void IzborCelic::Premakni(const StringGrid& g, int dc, int dr) {
  int c = velja(g) ? m_konecC : g.Col();
  int r = velja(g) ? m_konecR : g.Row();
  // Hidden columns are stepped over, as the cursor steps over them.
  do c += dc;
  while (dc != 0 && c > 0 && c < g.ColCount() - 1 && g.ColWidth(c) == 0);
  // A step that leaves the grid or ends on a hidden edge column keeps the old column. With 7
  // columns, the last one hidden, a step right from 5 stops at 6 and returns to 5. The row needs
  // no such test because Razsiri clamps it.
  if (c < 0 || c >= g.ColCount() || g.ColWidth(c) == 0) c = velja(g) ? m_konecC : g.Col();
  Razsiri(g, c, r + dr);
}

IzborCelic::Obseg IzborCelic::Pravokotnik(const StringGrid& g) const {
  if (!velja(g)) return {g.Col(), g.Row(), g.Col(), g.Row()};
  return {std::min(m_sidroC, m_konecC), std::min(m_sidroR, m_konecR), std::max(m_sidroC, m_konecC),
          std::max(m_sidroR, m_konecR)};
}

bool IzborCelic::Vsebuje(const StringGrid& g, int col, int row) const {
  const Obseg o = Pravokotnik(g);
  return col >= o.c1 && col <= o.c2 && row >= o.r1 && row <= o.r2;
}

bool IzborCelic::Vec(const StringGrid& g) const {
  const Obseg o = Pravokotnik(g);
  return o.c1 != o.c2 || o.r1 != o.r2;
}

Lepljenje::Lepljenje(TKELMOR_DELAJ& delaj, Zaslon& zaslon) : m_delaj(delaj), m_zaslon(zaslon) {}

std::string Lepljenje::Kopiraj() const {
  const StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const IzborCelic::Obseg o = Izbor.Pravokotnik(g);
  std::string out;
  for (int r = o.r1; r <= o.r2; ++r) {
    // The tab depends on whether a cell was already written in this line, not on the column
    // number, so a hidden column leaves no empty cell: columns 3 to 5 with 4 hidden give one tab.
    bool prvi = true;
    for (int c = o.c1; c <= o.c2; ++c) {
      if (g.ColWidth(c) == 0) continue;
      if (!prvi) out += '\t';
      prvi = false;
      out += Navedi(cp1250::toUtf8(cp1250::trim(g.Cell(c, r))));
    }
    out += '\n';
  }
  return out;
}

// Starts with one line of one empty cell and always adds to the last cell. For example, a, a tab,
// "b\nc" in quotes and "\r\n" give one line with two cells, the second keeping its line feed.
std::vector<std::vector<std::string>> Lepljenje::Razcleni(std::string_view t) {
  std::vector<std::vector<std::string>> vrstice(1, std::vector<std::string>(1));
  size_t i = 0;
  while (i < t.size()) {
    // Bound anew in each pass, because adding a cell or a line can move the stored strings.
    std::string& celica = vrstice.back().back();
    const char c = t[i];
    // A quote opens a quoted cell only at the cell's start; in 5" pipe it is an ordinary
    // character. A quote that is never closed falls through and is kept as text as well.
    if (c == '"' && celica.empty()) {
      // A quoted cell: up to the quote that is not doubled.
      size_t j = i + 1;
      std::string v;
      bool zaprt = false;
      for (; j < t.size(); ++j) {
        if (t[j] != '"') {
          v += t[j];
        } else if (j + 1 < t.size() && t[j + 1] == '"') {
          v += '"';
          ++j;
        } else {
          zaprt = true;
          break;
        }
      }
      if (zaprt) {
        celica = v;
        i = j + 1;
        continue;
      }
    }
    if (c == '\t') {
      vrstice.back().emplace_back();
    } else if (c == '\n' || c == '\r') {
      // "\r\n" ends one line, not two; a lone "\r" ends a line as well.
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      vrstice.emplace_back(1);
    } else {
      celica += c;
    }
    ++i;
  }
  // The line end that closes the block has opened one more line, dropped here. Only one is
  // dropped, so "a\n\n" keeps an empty second line, and an empty text yields no lines at all.
  if (vrstice.back().size() == 1 && vrstice.back()[0].empty()) vrstice.pop_back();
  return vrstice;
}

std::string Lepljenje::preveriLocila(const std::string& t) const {
  const bool zamenjano = m_delaj.VSTOP.TestProizvajalec == "?????";
  const char tisoc = zamenjano ? ',' : '.';
  const char decimalna = zamenjano ? '.' : ',';
  size_t p = t.find(tisoc);
  while (p != std::string::npos) {
    size_t n = p + 1;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    const bool skupina = n - p - 1 == 3 && (n == t.size() || t[n] == tisoc || t[n] == decimalna);
    if (!skupina)
      return W(zamenjano ? "Vejica je ločilo tisočic, decimalni znak je pika: *"
                         : "Pika je ločilo tisočic, decimalni znak je vejica: *") +
             t + "*";
    p = t.find(tisoc, p + 1);
  }
  return {};
}

std::string Lepljenje::opisVrstice(int k) const {
  const StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const std::string sklop = cp1250::trim(g.Cell(stolpec::Sklop, k));
  const std::string sub = cp1250::trim(g.Cell(stolpec::Sklop_N, k));
  return W("Sklop ") + sklop + (sub.empty() ? "" : "/" + sub) + " (vrstica " + std::to_string(k) +
         ")";
}

// Pastes one block line into grid row k, cell by cell, then checks and stores the whole row. A
// refused cell is reported and restored alone and does not make the result false; false means that
// the row check or the final write failed and the row was put back.
bool Lepljenje::prilepiVrstico(int k, const std::vector<int>& stolpci,
                               const std::vector<std::string>& vrednosti,
                               std::vector<Zavrnitev>& zavrnjeno) {
  TKELMOR_DELAJ& d = m_delaj;
  StringGrid& g = d.SG_TEMPLATE_POM;
  VstopPodatki& v = d.VSTOP;
  const int a = d.TrenutnaBaza;
  const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
  // What the row was, on screen and in the base, to put it back whole.
  std::vector<std::string> prej(static_cast<size_t>(g.ColCount()));
  for (int c = 0; c < g.ColCount(); ++c) prej[static_cast<size_t>(c)] = g.Cell(c, k);
  v.B_ReadRow(a, k);
  // A copy, since the rollback below reads the row again.
  const std::string zapis = v.Vrstica;

  std::string napaka;
  // Ends at the shorter list: surplus values are ignored, and a short block line leaves the
  // remaining columns as they are.
  for (size_t j = 0; j < vrednosti.size() && j < stolpci.size(); ++j) {
    const int c = stolpci[j];
    std::string t;
    napaka = PreveriVnos(vrednosti[j], t);
    t = cp1250::trim(t);
    if (napaka.empty() &&
        (c == stolpec::EM_v_EM_dob || c == stolpec::Cena_EM_ne_DDV || c == stolpec::Stopnja_DDV))
      napaka = preveriLocila(t);
    if (napaka.empty()) {
      g.SetCell(c, k, t);
      // The cell is written only after its check passes, and any message from the write then
      // counts as a refusal too.
      if (d.POM_Celica(k, c, "", napaka)) napaka = d.POM_ZapisiPolje(c, c, k);
    }
    if (napaka.empty()) continue;
    zavrnjeno.push_back({k, c, napaka});
    // Back to the old value, and its prices with it.
    g.SetCell(c, k, prej[static_cast<size_t>(c)]);
    // Messages from restoring the old value are discarded, as the refusal is already recorded.
    std::string zavrzi;
    if (d.POM_Celica(k, c, "", zavrzi)) d.POM_ZapisiPolje(c, c, k);
  }
  // When the row check passes, this assignment also clears a message left by the last refused
  // cell, which must not count against the row.
  if (d.POM_Celica(k, 0, "", napaka)) napaka = d.POM_ZapisiPolje(1, 100, k);
  if (napaka.empty()) return true;
  zavrnjeno.push_back({k, -1, napaka});
  for (int c = 0; c < g.ColCount(); ++c) g.SetCell(c, k, prej[static_cast<size_t>(c)]);
  // The fields as they were stored, byte for byte.
  for (int c = stolpec::Opis; c <= stolpec::SSS; ++c) {
    if (!s.ImaStolpec(c) || s.Stolpec(c).Polje <= 0) continue;
    const PoljeDef& p = s.Polja[static_cast<size_t>(s.Stolpec(c).Polje)];
    // Zac counts from 1 and substr from 0: a field with Zac 11 and Dol 5 is taken from offset 10.
    const std::string staro =
        zapis.substr(static_cast<size_t>(p.Zac - 1), static_cast<size_t>(p.Dol));
    v.B_ReadRow(a, k);
    // Only fields that differ from the saved record are written back; the row is read anew each
    // time so that the comparison sees the base's present state.
    if (v.PoljeVrstice(a, s.Stolpec(c).Polje) != staro) v.PopraviPoljeIme(a, k, staro, c, "");
  }
  return false;
}

void Lepljenje::Prilepi(std::string_view utf8) {
  TKELMOR_DELAJ& d = m_delaj;
  StringGrid& g = d.SG_TEMPLATE_POM;
  if (d.VSTOP.Zakljucen()) {
    m_zaslon.Pisk();
    d.SMMoj(W("Vnos je zaključen: lepiti ni mogoče."));
    return;
  }
  const auto blok = Razcleni(utf8);
  if (blok.empty() || g.RowCount() < 2) return;
  const BazaSlot& s = d.VSTOP.Baze[static_cast<size_t>(d.TrenutnaBaza)];
  std::vector<int> stolpci;
  for (int c = g.Col(); c < g.ColCount(); ++c)
    if (s.ImaStolpec(c) && s.Stolpec(c).Xls == "OI" && g.ColWidth(c) > 0) stolpci.push_back(c);
  // The first usable column must be the cursor's own. Otherwise a paste started on a tender column
  // would silently land further to the right.
  if (stolpci.empty() || stolpci[0] != g.Col()) {
    m_zaslon.Pisk();
    d.SMMoj(W("Lepiti je mogoče le v stolpce ponudnika (od \"Trgovsko ime\" do \"Stopnja DDV\")."));
    return;
  }
  // The row being typed in is saved first, as leaving it would save it.
  if (!d.ShraniTrenutnoVrstico()) return;

  // An item row maps to a base row whose Sklop_N is not blank. The empty view's row, which maps to
  // none, fails this test.
  const auto postavka = [&](int k) {
    const int r =
        k < static_cast<int>(s.VrsticaMap.size()) ? s.VrsticaMap[static_cast<size_t>(k)] : 0;
    return r >= 1 && r < static_cast<int>(s.Vrstice.size()) &&
           !cp1250::trimView(s.Vrstice[static_cast<size_t>(r)].Sklop_N).empty();
  };
  const int od = g.Row();
  std::vector<Zavrnitev> zavrnjeno;
  std::vector<int> shranjene;
  int prevec = 0;
  size_t sirina = 0;
  {
    DolgoDelo dd(d);
    NapredekDela napredek(m_zaslon, W("Lepljenje"), static_cast<int>(blok.size()));
    for (size_t i = 0; i < blok.size(); ++i) {
      sirina = std::max(sirina, blok[i].size());
      const int k = od + static_cast<int>(i);
      // Blank block lines are passed over silently where nothing can be pasted. On an item row
      // they still go to prilepiVrstico like any other line.
      const bool vsebina = std::any_of(blok[i].begin(), blok[i].end(), [](const std::string& x) {
        return !cp1250::trimView(x).empty();
      });
      if (k >= g.RowCount()) {
        if (vsebina) ++prevec;
        continue;
      }
      if (!postavka(k)) {
        if (vsebina) zavrnjeno.push_back({k, -1, W("vrstica ni postavka, vanjo se ne vnaša")});
        continue;
      }
      if (prilepiVrstico(k, stolpci, blok[i], zavrnjeno)) shranjene.push_back(k);
      napredek.Korak(static_cast<int>(i) + 1);
    }
    // Each lot's total once, after its last pasted row.
    const auto glava = [&g](int r) {
      return JeGlavaSklopa(cp1250::trimView(g.Cell(stolpec::Sklop, r)),
                           cp1250::trimView(g.Cell(stolpec::Sklop_N, r)));
    };
    // Tells whether the lot of row k ends before the next stored row: k is a lot of its own, or a
    // header stands after k up to and including that row. It relies on shranjene being in
    // ascending order.
    const auto meja = [&](int k, int naslednja) {
      if (JeSklopVEniVrstici(cp1250::trimView(g.Cell(stolpec::Sklop, k)),
                             cp1250::trimView(g.Cell(stolpec::Sklop_N, k))))
        return true;
      for (int r = k + 1; r <= naslednja; ++r)
        if (glava(r)) return true;
      return false;
    };
    std::string napaka;
    for (size_t i = 0; i < shranjene.size(); ++i) {
      const int k = shranjene[i];
      // With stored rows 5, 6 and 9 and a lot header at 8, the total runs for 6 and for 9 but not
      // for 5. The test for the last row comes first, so shranjene[i + 1] is not read past the
      // end.
      if (i + 1 == shranjene.size() || meja(k, shranjene[i + 1])) d.SklopTotal(k, "", napaka);
      if (d.ObSklopu) d.ObSklopu(s.VrsticaMap[static_cast<size_t>(k)]);
    }
    if (!napaka.empty()) zavrnjeno.push_back({od, -1, napaka});
  }
  // The undo copy is retaken after the paste, so undoing returns the current row to its pasted
  // state, not to the one before.
  d.NastaviUndo(g.Row());
  d.POM_JeSklop(g.Col());
  const int zadnja = std::min(od + static_cast<int>(blok.size()) - 1, g.RowCount() - 1);
  // Selects the pasted area. Every parsed line has at least one cell, so sirina is at least 1 and
  // the index cannot wrap; a block 3 wide over 2 usable columns ends at stolpci[1].
  Izbor.Razsiri(g, stolpci[std::min(sirina, stolpci.size()) - 1], zadnja);
  m_zaslon.Osvezi();

  std::string sporocilo;
  const auto dodaj = [&](const std::string& t) { TKELMOR_DELAJ::DodajSpor(t, sporocilo); };
  for (size_t i = 0; i < zavrnjeno.size() && i < kNajvecVrstic; ++i) {
    const Zavrnitev& z = zavrnjeno[i];
    const std::string kje =
        z.stolpec < 0 ? std::string() : ", " + Naslov(s.Stolpec(z.stolpec).Naslov);
    dodaj(opisVrstice(z.vrstica) + kje + ": " + EnaVrstica(z.sporocilo));
  }
  // Cells and whole rows count alike: 45 refusals give 40 lines and a remainder of 5.
  if (zavrnjeno.size() > kNajvecVrstic)
    dodaj(W("... in še ") + std::to_string(zavrnjeno.size() - kNajvecVrstic) + W(" zavrnjenih."));
  if (sirina > stolpci.size())
    dodaj(W("Stolpci bloka desno od \"") + Naslov(s.Stolpec(stolpci.back()).Naslov) +
          W("\" niso prilepljeni: izračunanih stolpcev in stolpcev razpisa ni mogoče pisati."));
  if (prevec > 0)
    dodaj(std::to_string(prevec) +
          W(" vrstic bloka je pod zadnjo vrstico lista in niso prilepljene."));
  // A paste with nothing to report ends without a beep or message.
  if (sporocilo.empty()) return;
  sporocilo = W("Prilepljenih vrstic: ") + std::to_string(shranjene.size()) +
              W(". Niso prilepljeni:\n") + sporocilo;
  m_zaslon.Pisk();
  d.SMMoj(sporocilo);
}

}  // namespace kelmor
