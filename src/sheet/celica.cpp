// Cell checks, the derived prices and the field writes of a row.
#include <stdexcept>

#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {
namespace {

// The columns a row write stores: the bidder's and the computed ones.
constexpr int kPrviZapisan = stolpec::Opis;
constexpr int kZadnjiZapisan = stolpec::SSS;

}  // namespace

// Messages are joined by a line break; the first one gets none in front.
void TKELMOR_DELAJ::DodajSpor(const std::string& sporocilo, std::string& napaka) {
  if (!napaka.empty()) napaka += '\n';
  napaka += sporocilo;
}

std::string TKELMOR_DELAJ::oblikujStevilo(int col, std::string_view besedilo, std::string& napaka,
                                          Stevilo* vrednost) {
  std::string t;
  oblikujSteviloV(col, besedilo, napaka, t, vrednost);
  return t;
}

// Writes the text into `izhod` in the column's number form. Empty text, or a column the base does
// not have, passes through trimmed, without a message and with `vrednost` untouched. An unreadable
// number adds a message and leaves the trimmed text in `izhod`.
void TKELMOR_DELAJ::oblikujSteviloV(int col, std::string_view besedilo, std::string& napaka,
                                    std::string& izhod, Stevilo* vrednost) {
  const BazaSlot& s = slot();
  const std::string_view t = cp1250::trimView(besedilo);
  if (t.empty() || !s.ImaStolpec(col)) {
    izhod.assign(t);
    return;
  }
  const StolpecDef& d = s.Stolpec(col);
  // A width of 0 means 18 places. A negative Dec takes the decimals from the column's base field,
  // or 0 when it has none.
  const int sirina = d.Sirina == 0 ? 18 : d.Sirina;
  int dec = d.Dec;
  if (dec < 0) dec = d.Polje > 0 ? s.Polja[static_cast<size_t>(d.Polje)].Dec : 0;
  // Most stored numbers are already in the sheet's form: they only need their padding.
  if (!vrednost && VSTOP.TestProizvajalec != "?????" && JeOblikovano(t, sirina, dec)) {
    // Only the left padding is added: five characters in a column of width 10 get five spaces in
    // front. A caller that asks for `vrednost` cannot come this way, because the number is not
    // parsed here.
    const size_t dolg = std::max(t.size(), static_cast<size_t>(sirina));
    izhod.assign(dolg - t.size(), ' ');
    izhod.append(t);
    return;
  }
  const auto v = PreberiCelico(t, VSTOP.TestProizvajalec);
  if (!v) {
    std::string brez(t);
    MenjajString_VP(brez, ".", "");
    DodajSpor(W("Napačna številka") + "\n*" + brez + "*", napaka);
    izhod.assign(t);
    return;
  }
  if (vrednost) *vrednost = *v;
  v->OblikujV(izhod, sirina, dec, sirina);
}

// Rewrites the cell in its number form and returns its value. `napaka` may already hold messages
// of other cells, so a failure is seen by its growth, not by its being filled. A failure returns
// zero, which keeps the callers' tests for negative values from adding a second message.
Stevilo TKELMOR_DELAJ::POM_Stevilo(int col, int k, const std::string& besedilo,
                                   std::string& napaka) {
  Stevilo v;
  const size_t prej = napaka.size();
  std::string t = oblikujStevilo(col, besedilo, napaka, &v);
  // On failure the cell keeps its own text.
  if (napaka.size() != prej) t = besedilo;
  SG_TEMPLATE_POM.SetCell(col, k, std::move(t));
  return napaka.size() != prej ? Stevilo() : v;
}

// Stores the changed cells of row `k` (the current row when `k` is 0 or less) and returns the
// refusals joined, or "" when all went well. A row without a base row stores nothing and reports
// nothing.
std::string TKELMOR_DELAJ::POM_ZapisiPolje(int od, int do_, int k) {
  if (k <= 0) k = SG_TEMPLATE_POM.Row();
  std::string napaka;
  if (baznaVrstica(k) == 0) return napaka;
  const BazaSlot& s = slot();
  const int a = TrenutnaBaza;
  // The range is clipped to the stored columns, so a caller may pass 1 to 100 for the whole row.
  for (int c = std::max(od, kPrviZapisan); c <= std::min(do_, kZadnjiZapisan); ++c) {
    if (!s.ImaStolpec(c) || s.Stolpec(c).Polje <= 0) continue;
    const PoljeDef& p = s.Polja[static_cast<size_t>(s.Stolpec(c).Polje)];
    const std::string v = cp1250::trim(SG_TEMPLATE_POM.Cell(c, k));
    // A number wider than its field skips the comparison below and goes straight to
    // PopraviPoljeIme, whose answer decides.
    const bool stev = TipStev(p.Tip);
    // A field that already holds exactly these bytes needs no write (the write is a whole row).
    if (!stev || v.size() <= static_cast<size_t>(p.Dol)) {
      VSTOP.B_ReadRow(a, k);
      if (VSTOP.PoljeVrstice(a, s.Stolpec(c).Polje) == FixDol(v, p.Dol, stev ? "L" : "")) continue;
    }
    const std::string m = VSTOP.PopraviPoljeIme(a, k, v, c, "");
    // A refused field does not stop the loop: the remaining columns are still written.
    if (!m.empty()) DodajSpor(m, napaka);
    // A text longer than its field is stored cut: the grid shows what the base now holds.
    if (m.empty() && !stev && v.size() > static_cast<size_t>(p.Dol))
      SG_TEMPLATE_POM.SetCell(c, k, v.substr(0, static_cast<size_t>(p.Dol)));
  }
  return napaka;
}

// An empty discount is valid; an unreadable one, or one of 100 or more, is not: 99.99 passes, 100
// does not.
bool TKELMOR_DELAJ::PopustNapacen(const std::string& besedilo) {
  if (cp1250::trimView(besedilo).empty()) return false;
  std::string napaka;
  Stevilo p;
  oblikujStevilo(stolpec::Stopnja_POP, besedilo, napaka, &p);
  return !napaka.empty() || Stevilo::Celo(100) <= p;
}

// Holds only for an item row whose discount column is hidden, where the value cannot be corrected
// in the grid.
bool TKELMOR_DELAJ::PopustRazpisaNapacen(int k) {
  const StringGrid& g = SG_TEMPLATE_POM;
  if (g.ColWidth(stolpec::Stopnja_POP) > 0 || cp1250::trimView(podSklop(k)).empty()) return false;
  return PopustNapacen(g.Cell(stolpec::Stopnja_POP, k));
}

// The heading as one line for messages: each & becomes a space and runs of spaces shrink to one,
// so "Cena&&EM" reads "Cena EM".
std::string TKELMOR_DELAJ::NapisStolpca(int col) const {
  const BazaSlot& s = slot();
  if (!s.ImaStolpec(col)) return {};
  std::string t = s.Stolpec(col).Naslov;
  for (char& ch : t)
    if (ch == '&') ch = ' ';
  std::string out;
  for (char ch : cp1250::trim(t))
    if (ch != ' ' || out.empty() || out.back() != ' ') out += ch;
  return out;
}

// Last step of POM_Celica: tests whether the typed and then the computed numbers fit their fields,
// and only then stores the computed ones. It returns the first group of objections, or what
// POM_ZapisiPolje refused. With `col` of 1 or more just that typed column is tested; without a
// recalculation nothing is written here.
std::string TKELMOR_DELAJ::zapisiIzracunane(int k, int col, bool preracunano) {
  const BazaSlot& s = slot();
  const StringGrid& g = SG_TEMPLATE_POM;
  // The field's length for a numeric column; -1 marks a column without a numeric field, which has
  // no limit to test.
  const auto sirina = [&](int c) {
    if (!s.ImaStolpec(c) || s.Stolpec(c).Polje <= 0) return -1;
    const PoljeDef& p = s.Polja[static_cast<size_t>(s.Stolpec(c).Polje)];
    return TipStev(p.Tip) ? p.Dol : -1;
  };
  const auto vnos = [&](int c) { return cp1250::trim(g.Cell(c, k)); };
  // The numbers the bidder typed: each too wide one is named by its column.
  std::string napaka;
  for (int c : {stolpec::EM_v_EM_dob, stolpec::Cena_EM_ne_DDV, stolpec::Stopnja_DDV}) {
    if (col >= 1 && c != col) continue;
    const int d = sirina(c);
    if (d >= 0 && vnos(c).size() > static_cast<size_t>(d)) {
      DodajSpor("Vrednost " + vnos(c) + W(" v stolpcu \"") + NapisStolpca(c) +
                    W("\" je predolga (največ ") + std::to_string(d) + " znakov).",
                napaka);
      if (m_prviNapacen == 0) m_prviNapacen = c;
    }
  }
  if (!napaka.empty() || !preracunano) return napaka;
  if (PopustNapacen(vnos(stolpec::Stopnja_POP))) {
    // Prices discounted by 100 % or more would be zero or negative.
    if (m_prviNapacen == 0) m_prviNapacen = stolpec::Stopnja_POP;
    return W("Napačni procent POPUSTA");
  }
  // The computed ones: one message for the column the bidder typed into.
  for (int c = stolpec::Cena_EM_z_DDV; c <= stolpec::Vred_z_DDV; ++c) {
    const int d = sirina(c);
    if (d < 0 || vnos(c).size() <= static_cast<size_t>(d)) continue;
    // Picks the typed column to blame. In a whole-row check (`col` below 1) this is the price,
    // unless EM_v_EM_dob differs from its Undo value while the price is absent or unchanged. If
    // only the package size went from 10 to 100000, the message names the package size.
    int vir = col >= 1 ? col : stolpec::Cena_EM_ne_DDV;
    if (col < 1 && s.ImaStolpec(stolpec::EM_v_EM_dob) &&
        g.Cell(stolpec::EM_v_EM_dob, k) != s.Stolpec(stolpec::EM_v_EM_dob).Undo &&
        (!s.ImaStolpec(stolpec::Cena_EM_ne_DDV) ||
         g.Cell(stolpec::Cena_EM_ne_DDV, k) == s.Stolpec(stolpec::Cena_EM_ne_DDV).Undo))
      vir = stolpec::EM_v_EM_dob;
    if (m_prviNapacen == 0) m_prviNapacen = vir;
    return "Vrednost " + vnos(vir) + W(" v stolpcu \"") + NapisStolpca(vir) +
           W("\" je prevelika: iz nje izračunane cene in vrednosti ne gredo v polja ponudbe.");
  }
  return POM_ZapisiPolje(stolpec::Cena_EM_z_DDV, stolpec::Vred_z_DDV, k);
}

// A column that is not there reads as "?" and clears `prisotno`; a text that is no number still
// counts as present, with the value zero.
Stevilo TKELMOR_DELAJ::poljeStevilo(const std::string& ime, int k, bool& prisotno) {
  const int f = DolociPoljeCol(ime);
  const std::string t = f == 0 ? std::string("?") : normaliziraj(f, k);
  prisotno = t != "?";
  if (!prisotno) return {};
  return Stevilo::Preberi(t, '.').value_or(Stevilo());
}

void TKELMOR_DELAJ::izracunano(int col, int k, const std::string& besedilo, std::string& napaka) {
  // Only the grid: the computed values are stored once the whole check has passed, so that
  // nothing derived from a refused value reaches the base.
  POM_Stevilo(col, k, besedilo, napaka);
}

void TKELMOR_DELAJ::izracunano(int col, int k, const Stevilo& v, bool prazno, std::string& napaka) {
  izracunano(col, k, prazno ? std::string() : v.Oblikuj(18, 4), napaka);
}

// Recalculates the row's prices in the grid from the quantity K, tax D, discount P, package E and
// price C. With C = 10, D = 22, P = 10, E = 5 and K = 100, the price with tax Z is 12.2, the
// discounted prices CP and ZP are 9 and 10.98, the package prices are 50, 61, 45 and 54.9, and the
// yearly values are 900 and 1098.
void TKELMOR_DELAJ::preracunaj(int k, const std::string& preverjeno, std::string& napaka) {
  if (baznaVrstica(k) != 0) VSTOP.B_ReadRow(TrenutnaBaza, k);
  bool imaK, imaD, imaP, imaE, imaC;
  const Stevilo K = poljeStevilo("Kol_EM_za_leto", k, imaK);
  const Stevilo D = poljeStevilo("Stopnja_DDV", k, imaD);
  const Stevilo P = poljeStevilo("Stopnja_POP", k, imaP);
  const Stevilo E = poljeStevilo("EM_v_EM_dob", k, imaE);
  const Stevilo C = poljeStevilo("Cena_EM_ne_DDV", k, imaC);
  // R(x × y × 100) / 10000 is x × y / 100 rounded to four decimals, ties to even.
  const auto odstotek = [](const Stevilo& x, const Stevilo& y) {
    return (x * y).Deli10(2).ZaokroziNa(4);
  };
  const auto zaokrozeno = [](const Stevilo& x, const Stevilo& y) { return (x * y).ZaokroziNa(4); };
  StringGrid& g = SG_TEMPLATE_POM;
  try {
    const Stevilo Z = C + odstotek(C, D);
    // A result that is not positive is shown as an empty cell instead of 0.
    izracunano(stolpec::Cena_EM_z_DDV, k, Z, !Z.Pozitivno(), napaka);
    Stevilo CP = C;
    if (imaP && imaC) {
      CP = C - odstotek(C, P);
      izracunano(stolpec::Cena_EM_ne_DDV_pop, k, CP, false, napaka);
    } else {
      izracunano(stolpec::Cena_EM_ne_DDV_pop, k, cp1250::trim(g.Cell(stolpec::Cena_EM_ne_DDV, k)),
                 napaka);
    }
    Stevilo ZP = Z;
    // The cell is read back because it is empty when Z was not positive; the discounted price must
    // then stay empty too.
    const std::string z15 = cp1250::trim(g.Cell(stolpec::Cena_EM_z_DDV, k));
    if (imaP && !z15.empty()) {
      ZP = Z - odstotek(Z, P);
      izracunano(stolpec::Cena_EM_z_DDV_pop, k, ZP, false, napaka);
    } else {
      izracunano(stolpec::Cena_EM_z_DDV_pop, k, z15, napaka);
    }
    // The order must follow the six adjacent columns from Cena_PAK_ne_DDV on, since the loop uses
    // the index as the column offset.
    const Stevilo vrednosti[] = {zaokrozeno(C, E),  zaokrozeno(Z, E),  zaokrozeno(CP, E),
                                 zaokrozeno(ZP, E), zaokrozeno(K, CP), zaokrozeno(K, ZP)};
    for (int i = 0; i < 6; ++i)
      izracunano(stolpec::Cena_PAK_ne_DDV + i, k, vrednosti[i], !vrednosti[i].Pozitivno(), napaka);
  } catch (const std::overflow_error&) {
    // Cells computed before the overflow stay in the grid; the message keeps them from being
    // stored.
    DodajSpor(W("Napačna številka") + "\n*" + preverjeno + "*", napaka);
  }
}

bool TKELMOR_DELAJ::POM_Celica(int k, int col, const std::string& mode) {
  std::string napaka;
  return POM_Celica(k, col, mode, napaka);
}

// Checks one column, or the whole row when `col` is below 1, recalculates after each numeric
// column and stores the computed values if nothing was refused. It returns true with `napaka`
// empty, or false with the reasons and the column to correct in m_prviNapacen. Mode "D" also shows
// the message. A row with an empty podSklop is no item and passes unchecked.
bool TKELMOR_DELAJ::POM_Celica(int k, int col, const std::string& mode, std::string& napaka) {
  napaka.clear();
  m_prviNapacen = 0;
  if (cp1250::trimView(podSklop(k)).empty()) return true;
  std::string vse;
  bool preracunano = false;
  const int od = col >= 1 ? col : 1;
  const int do_ = col >= 1 ? col : 100;
  const auto obvezno = [&](const std::string& v, const char* sporocilo) {
    if (v.empty()) DodajSpor(W(sporocilo), napaka);
  };
  const auto preracunajVrstico = [&](const std::string& v) {
    preracunaj(k, v, napaka);
    preracunano = true;
  };
  for (int c = od; c <= do_; ++c) {
    const bool preveri = (c >= stolpec::Opis && c <= stolpec::Stopnja_POP &&
                          c != stolpec::EM_v_PAK_dob && c != stolpec::Razred) ||
                         (c == stolpec::Razred && IdentNacin);
    if (!preveri) continue;
    const std::string v = cp1250::trim(SG_TEMPLATE_POM.Cell(c, k));
    const std::string prej = napaka;
    bool zamenjano = false;  // the message replaced the row's earlier ones
    // Gathers the text of the checked cells, to tell an untouched row from a half-filled one after
    // the loop.
    vse += v;
    switch (c) {
      case stolpec::Opis:
        obvezno(v, "Obvezen opis ponudnika");
        break;
      case stolpec::Kataloska_stevilka:
        obvezno(v, "Obvezna kataloška številka");
        break;
      case stolpec::Razred:
        obvezno(v, "Obvezen IDENT poleg kataloške");
        break;
      case stolpec::Proizvajalec:
        obvezno(v, "Obvezen proizvajalec");
        break;
      case stolpec::EM_v_EM_dob:
      case stolpec::Cena_EM_ne_DDV: {
        const bool enote = c == stolpec::EM_v_EM_dob;
        if (v.empty()) {
          DodajSpor(W(enote ? "Obvezno navesti ponujeno št. EM v ponujenem primarnem pakiranju"
                            : "Obvezno navesti ceno na EM brez DDV"),
                    napaka);
        } else if (POM_Stevilo(c, k, v, napaka) < Stevilo()) {
          // An offer never has a negative price or package.
          DodajSpor(W(enote ? "Št. EM v ponujenem primarnem pakiranju ne sme biti negativno"
                            : "Cena na EM brez DDV ne sme biti negativna"),
                    napaka);
        }
        // Runs after a refusal as well, so that the computed cells follow what was typed; storing
        // them is decided only at the end.
        preracunajVrstico(v);
        break;
      }
      case stolpec::Stopnja_DDV:
        if (v.empty()) {
          DodajSpor(W("Obvezno navesti stopnjo DDV"), napaka);
        } else {
          const Stevilo d = POM_Stevilo(c, k, v, napaka);
          // Allowed are 0, 22 and 9.5 (95 divided by 10). Unreadable text comes back as zero and
          // so passes here, which leaves the message from POM_Stevilo standing instead of
          // replacing it.
          const bool dovoljena =
              d.Nic() || d == Stevilo::Celo(22) || d == Stevilo::Celo(95).Deli10(1);
          if (!dovoljena) {
            napaka = W("Napačni procent DDV");
            zamenjano = true;
          }
        }
        preracunajVrstico(v);
        break;
      case stolpec::Stopnja_POP:
        // A discount may be left empty. At 100 or more the case ends before the recalculation, so
        // no zero or negative prices reach the grid.
        if (!v.empty() && Stevilo::Celo(100) <= POM_Stevilo(c, k, v, napaka)) {
          napaka = W("Napačni procent POPUSTA");
          zamenjano = true;
          break;
        }
        preracunajVrstico(v);
        break;
    }
    // The first refused column is kept, except when a message replaced the earlier ones: with an
    // empty Opis and a tax of 20 only the tax message remains, so the mark moves to Stopnja_DDV.
    if (napaka != prej && (zamenjano || m_prviNapacen == 0)) m_prviNapacen = c;
  }
  // A row left wholly empty is no offer and therefore no error. In a check of one column this lets
  // the user clear a single cell; the whole-row check still catches the gap.
  if (vse.empty()) napaka.clear();
  // The computed values reach the base only here, once no check has objected.
  if (napaka.empty()) napaka = zapisiIzracunane(k, col, preracunano);
  if (napaka.empty()) {
    m_prviNapacen = 0;
    return true;
  }
  if (mode == "D") SMMoj(napaka);
  return false;
}

}  // namespace kelmor
