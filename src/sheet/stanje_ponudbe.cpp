// The offer's state for the status strip and the walk over partly offered lots.
#include "sheet/stanje_ponudbe.h"

#include <stdexcept>

#include "data/cp1250.h"
#include "data/stolpci.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/sklop.h"

namespace kelmor {

StanjePonudbe::StanjePonudbe(TKELMOR_DELAJ& delaj, Zaslon& zaslon)
    : m_delaj(delaj), m_zaslon(zaslon) {}

// Rebuilds everything for the current base: first each row's lot, then the values and row counts,
// and the lot states last, since a state is known only when all rows of the lot are counted. Row
// and field numbers kept here belong to that base, so run it again after a change of base or of
// the lot structure.
void StanjePonudbe::Zgradi() {
  const VstopPodatki& v = m_delaj.VSTOP;
  const int a = m_delaj.TrenutnaBaza;
  const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
  m_povzetek = {};
  m_sklopi.clear();
  // Rows count from 1 and element 0 is unused, hence the size less one; an empty list gives -1 and
  // ends the work early.
  const int n = std::min(s.StVrstic, static_cast<int>(s.Vrstice.size()) - 1);
  m_vrstice.assign(static_cast<size_t>(std::max(n, 0)) + 1, {});
  m_fBrez = v.PoljeImeIndex(a, "Vred_ne_DDV");
  m_fZ = v.PoljeImeIndex(a, "Vred_z_DDV");
  if (n < 1) return;

  // The lot ranges of sklop.h over the base order: each item belongs to the rows between the
  // headers around it, a lot on its own line ("00" with a lot number) to that row alone.
  std::vector<std::string> sklop(static_cast<size_t>(n) + 1), sub(static_cast<size_t>(n) + 1);
  for (int r = 1; r <= n; ++r) {
    sklop[static_cast<size_t>(r)] = cp1250::trim(s.Vrstice[static_cast<size_t>(r)].Sklop);
    sub[static_cast<size_t>(r)] = cp1250::trim(s.Vrstice[static_cast<size_t>(r)].Sklop_N);
  }
  const auto glava = [&](int r) {
    return JeGlavaSklopa(sklop[static_cast<size_t>(r)], sub[static_cast<size_t>(r)]);
  };
  int obseg = -1;  // the lot of the range since the last header
  for (int r = 1; r <= n; ++r) {
    Vrstica& vr = m_vrstice[static_cast<size_t>(r)];
    vr.postavka = !sub[static_cast<size_t>(r)].empty();
    // For rows (lot, sub-lot) "1"/"", ""/"01", ""/"02", "2"/"00", ""/"01", the second and third
    // rows form lot 0, the fourth is lot 1 alone and the fifth opens lot 2.
    if (JeSklopVEniVrstici(sklop[static_cast<size_t>(r)], sub[static_cast<size_t>(r)])) {
      vr.sklop = static_cast<int>(m_sklopi.size());
      m_sklopi.push_back({});
      obseg = -1;
      continue;
    }
    // This header closes the range above it but is no member of a lot; a new lot is made only when
    // a row follows.
    if (glava(r)) {
      obseg = -1;
      continue;
    }
    if (obseg < 0) {
      obseg = static_cast<int>(m_sklopi.size());
      m_sklopi.push_back({});
    }
    vr.sklop = obseg;
  }
  for (int r = 1; r <= n; ++r) {
    Vrstica& vr = m_vrstice[static_cast<size_t>(r)];
    beri(r, vr);
    if (vr.sklop < 0) continue;
    Sklop& k = m_sklopi[static_cast<size_t>(vr.sklop)];
    // Every row of the range counts, even one without a sub-lot, as in SklopTotal. The flag lets
    // prestej leave out ranges that hold no item at all.
    ++k.vrstic;
    k.imaPostavko = k.imaPostavko || vr.postavka;
  }
  for (int r = 1; r <= n; ++r) pristej(m_vrstice[static_cast<size_t>(r)]);
  for (const Sklop& k : m_sklopi) prestej(k, 1);
}

// Refreshes only the value flag and the two amounts; the row's lot and item flag stay as Zgradi
// set them.
void StanjePonudbe::beri(int r, Vrstica& vr) {
  const VstopPodatki& v = m_delaj.VSTOP;
  const int a = m_delaj.TrenutnaBaza;
  const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
  m_buf.resize(static_cast<size_t>(std::max(s.DOL, 0)));
  // Its own buffer: the row store's Vrstica belongs to the row being worked on.
  s.Dat->beri(v.SeekLok(a, r), m_buf.data(), m_buf.size());
  const auto polje = [&](int f) -> std::string_view {
    if (f < 1 || f > s.StPolj) return {};
    const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
    // Zac counts from 1, so Zac 5 with Dol 3 means bytes 4 to 6 of the buffer. A field starting
    // past the end reads as empty.
    if (p.Zac < 1 || static_cast<size_t>(p.Zac - 1) >= m_buf.size()) return {};
    return cp1250::trimView(
        std::string_view(m_buf).substr(static_cast<size_t>(p.Zac - 1), static_cast<size_t>(p.Dol)));
  };
  const auto stevilo = [&](std::string_view t) {
    // A stored text that is no number counts as a value worth nothing, as in the lot total.
    if (auto x = StevilkaZaZapis(t, v.TestProizvajalec))
      if (auto n = Stevilo::Preberi(*x, '.')) return *n;
    return Stevilo();
  };
  const std::string_view z = polje(m_fZ);
  // Presence is judged by the text and not the amount, so a stored zero counts as a value.
  vr.vrednost = !z.empty();
  vr.z = stevilo(z);
  vr.brez = stevilo(polje(m_fBrez));
}

void StanjePonudbe::pristej(const Vrstica& v) {
  PovzetekPonudbe& p = m_povzetek;
  if (v.postavka) {
    ++p.postavk;
    if (v.vrednost) ++p.zVrednostjo;
  }
  if (v.sklop >= 0 && v.vrednost) ++m_sklopi[static_cast<size_t>(v.sklop)].zVrednostjo;
  try {
    p.brezDDV = p.brezDDV + v.brez;
    p.zDDV = p.zDDV + v.z;
  } catch (const std::overflow_error&) {
    // Values beyond any field's width cannot be summed; they count as present.
  }
}

// Takes back what pristej added for the row, so it needs the old values and must run before beri
// overwrites them.
void StanjePonudbe::odstej(const Vrstica& v) {
  PovzetekPonudbe& p = m_povzetek;
  if (v.postavka) {
    --p.postavk;
    if (v.vrednost) --p.zVrednostjo;
  }
  if (v.sklop >= 0 && v.vrednost) --m_sklopi[static_cast<size_t>(v.sklop)].zVrednostjo;
  try {
    p.brezDDV = p.brezDDV - v.brez;
    p.zDDV = p.zDDV - v.z;
  } catch (const std::overflow_error&) {
  }
}

std::string StanjePonudbe::stanje(const Sklop& s) {
  return StanjeSklopa(static_cast<size_t>(s.zVrednostjo), static_cast<size_t>(s.vrstic));
}

// Adds the lot to the summary (1) or takes it out (-1). The state is worked out from the lot's
// present counts, so a lot must be taken out before they change, or the wrong counter would go
// down.
void StanjePonudbe::prestej(const Sklop& s, int predznak) {
  if (!s.imaPostavko) return;
  PovzetekPonudbe& p = m_povzetek;
  p.sklopov += predznak;
  const std::string st = stanje(s);
  (st == "VSI" ? p.vsi : st == "DEL" ? p.del : p.ni) += predznak;
}

void StanjePonudbe::VrsticaShranjena(int r) {
  // Row 0, which the map gives for the blank row of an empty view, is ignored here.
  if (r < 1 || static_cast<size_t>(r) >= m_vrstice.size()) return;
  Vrstica& v = m_vrstice[static_cast<size_t>(r)];
  Sklop* k = v.sklop >= 0 ? &m_sklopi[static_cast<size_t>(v.sklop)] : nullptr;
  // When the last missing value of a three-row lot is saved, the lot leaves del at 2 of 3 and
  // enters vsi at 3 of 3.
  if (k) prestej(*k, -1);
  odstej(v);
  beri(r, v);
  pristej(v);
  if (k) prestej(*k, 1);
}

std::string StanjePonudbe::Besedilo() const {
  const PovzetekPonudbe& p = m_povzetek;
  const auto znesek = [](const Stevilo& s) { return cp1250::trim(s.Oblikuj(38, 2)); };
  return W("Sklopi: ") + std::to_string(p.vsi) + W(" v celoti, ") + std::to_string(p.del) +
         W(" delno, ") + std::to_string(p.ni) + W(" brez vnosa (od ") + std::to_string(p.sklopov) +
         W(")   Postavke s ceno: ") + std::to_string(p.zVrednostjo) + W(" od ") +
         std::to_string(p.postavk) + W("   Vrednost brez DDV: ") + znesek(p.brezDDV) +
         W("   z DDV: ") + znesek(p.zDDV);
}

// Takes and returns grid rows, with 0 for no gap found; VrsticaMap leads from them to the base
// rows by which m_vrstice is indexed.
int StanjePonudbe::NaslednjiNepopolni(int vrstica) const {
  const BazaSlot& s = m_delaj.VSTOP.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  const int n = m_delaj.SG_TEMPLATE_POM.RowCount() - 1;
  const auto bazna = [&](int k) {
    if (k < 1 || static_cast<size_t>(k) >= s.VrsticaMap.size()) return 0;
    const int r = s.VrsticaMap[static_cast<size_t>(k)];
    return r >= 1 && static_cast<size_t>(r) < m_vrstice.size() ? r : 0;
  };
  const int r0 = bazna(vrstica);
  // The -1 for a row outside any lot matches no candidate, because vrzel has already refused rows
  // without a lot.
  const int sklop0 = r0 > 0 ? m_vrstice[static_cast<size_t>(r0)].sklop : -1;
  const auto vrzel = [&](int k, bool tudiTrenutni) {
    const int r = bazna(k);
    if (r == 0) return false;
    const Vrstica& v = m_vrstice[static_cast<size_t>(r)];
    if (!v.postavka || v.vrednost || v.sklop < 0) return false;
    // Skipping the current lot makes the forward search go on to another lot instead of the next
    // gap in the same one.
    if (v.sklop == sklop0 && !tudiTrenutni) return false;
    return stanje(m_sklopi[static_cast<size_t>(v.sklop)]) == "DEL";
  };
  for (int k = vrstica + 1; k <= n; ++k)
    if (vrzel(k, false)) return k;
  // Past the end: from the top again, the current lot's own gaps included.
  for (int k = 1; k <= std::min(vrstica, n); ++k)
    if (vrzel(k, true)) return k;
  return 0;
}

void StanjePonudbe::NaslednjiNepopolnSklop() {
  StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const int k = NaslednjiNepopolni(g.Row());
  if (k == 0) {
    m_zaslon.Pisk();
    m_delaj.SMMoj(m_povzetek.del == 0
                      ? W("Ni delno ponujenega sklopa.")
                      : W("Delno ponujeni sklopi niso med prikazanimi vrsticami (Prikaz sklopov ? "
                          "- Vsi sklopi, VSA PODROČJA)."));
    return;
  }
  // Leaves five rows visible above the target: row 20 puts row 15 on top. From row 6 on the top
  // row is at least 1, so the header is never scrolled to.
  if (g.MoveTo(stolpec::Opis, k) && g.Row() >= 6) g.SetTopRow(g.Row() - 5);
  g.SetFocus();
  m_zaslon.Osvezi();
}

}  // namespace kelmor
