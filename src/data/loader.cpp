// The loader: opens every base file of the tender and reads its header and field definitions.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp1250.h"
#include "tag_text.h"
#include "vstop_podatki.h"

namespace kelmor {
namespace {

// Right-aligned to three places: 5 becomes "  5", while a longer number is kept whole.
std::string desno3(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", code);
  return buf;
}

// "Cena (začetek 5, dolžina 14)"; a field without a name is named by its number.
std::string OpisPolja(const BazaSlot& s, int k) {
  // Polja counts from 1, so k must lie in 1..COL.
  const PoljeDef& f = s.Polja[static_cast<size_t>(k)];
  const std::string ime = f.Ime.empty() ? W("št. ") + std::to_string(k) + " (brez imena)" : f.Ime;
  return ime + W(" (začetek ") + std::to_string(f.Zac) + W(", dolžina ") + std::to_string(f.Dol) +
         ")";
}

// Writing one field must never cut another: "" or the message naming two fields that overlap.
std::string Prekrivanje(const BazaSlot& s) {
  // Fields of zero width take no bytes and are left out. Once the rest are sorted by start,
  // comparing neighbours is enough: if a field reaches into a later one, it also reaches into the
  // one right after it.
  std::vector<int> po;
  for (int k = 1; k <= s.COL; ++k)
    if (s.Polja[static_cast<size_t>(k)].Dol > 0) po.push_back(k);
  std::sort(po.begin(), po.end(), [&](int a, int b) {
    return s.Polja[static_cast<size_t>(a)].Zac < s.Polja[static_cast<size_t>(b)].Zac;
  });
  for (size_t i = 1; i < po.size(); ++i) {
    const PoljeDef& prej = s.Polja[static_cast<size_t>(po[i - 1])];
    const PoljeDef& zdaj = s.Polja[static_cast<size_t>(po[i])];
    // Start 5 with width 14 covers bytes 5 to 18, so the next field may start at 19 but not at 18.
    if (zdaj.Zac < prej.Zac + prej.Dol) {
      // Names the two fields in the order of their definitions, not of their places in the row.
      const int a = std::min(po[i - 1], po[i]), b = std::max(po[i - 1], po[i]);
      return "polji " + OpisPolja(s, a) + " in " + OpisPolja(s, b) + W(" se prekrivata.");
    }
  }
  return {};
}

}  // namespace

bool VstopPodatki::NapolniBaze() {
  bool ok = true;
  // Stops at the first base that fails, so ZadnjaNapaka tells of that one. Bases opened before it
  // stay open.
  for (int a = 1; a <= StBaz && ok; ++a) ok = NapolniBazo(a);
  return ok;
}

std::string VstopPodatki::OdpriSeqFile(BazaSlot& slot, const std::string& path) {
  const int code = slot.Dat->odpri(path);
  if (code == 0) return {};
  // The reason from NiDatoteka comes first; read-only access is looked into only when that gives
  // none. The bare code is shown if both are empty.
  std::string zakaj = NiDatoteka(path);
  if (zakaj.empty()) {
    if (const std::string ro = ZakajSamoZaBranje(path); !ro.empty())
      zakaj = ro +
              ": Kelmor piše v datoteke, ki jih odpre, zato mapo kopirajte na disk, kjer "
              "lahko pišete, in jo odprite tam";
  }
  return W("Ne morem odpreti datoteke podatkov ") + cp1250::fromUtf8(path) + " - " + desno3(code) +
         (zakaj.empty() ? "" : " (" + W(zakaj) + ")");
}

// The result refers to the shared Buf, which the next BR overwrites. A caller that needs the bytes
// longer must copy them, as NapolniBazo does with the header.
const std::string& VstopPodatki::BR(BazaSlot& slot, std::int64_t pos, int count) {
  Buf.resize(static_cast<size_t>(count));
  slot.Dat->beri(pos, Buf.data(), Buf.size());
  return Buf;
}

// The order of the checks matters: negative values and the upper limits are dealt with before the
// size is calculated from them. A file longer than needed is accepted.
std::string VstopPodatki::Preveri(const BazaSlot& s, std::int64_t size) const {
  const std::string kje = W("Datoteka podatkov ") + cp1250::fromUtf8(s.PolnaPot()) + ": ";
  const std::string glava = " (DOL=" + std::to_string(s.DOL) + ", COL=" + std::to_string(s.COL) +
                            ", ROW=" + std::to_string(s.ROW) + ")";
  if (s.DOL < 0 || s.COL < 0 || s.ROW < 0 || (s.ROW > 0 && s.DOL == 0))
    return kje + "glava ima neveljavne vrednosti" + glava + ".";
  if (s.COL > kMaxPolj)
    return kje + "ima " + std::to_string(s.COL) + W(" definicij polj, največ jih je ") +
           std::to_string(kMaxPolj) + ".";
  if (s.ROW > kMaxVrstic)
    return kje + "ima " + std::to_string(s.ROW) + W(" vrstic, največ jih je ") +
           std::to_string(kMaxVrstic) + ".";
  if (s.DOL > kMaxDol)
    return kje + "vrstica je dolga " + std::to_string(s.DOL) + W(" zlogov, največ jih je ") +
           std::to_string(kMaxDol) + ".";
  // One header block, COL field blocks, then the rows: COL=3, DOL=100 and ROW=10 need 4 * DolBloka
  // + 1000 bytes.
  const std::int64_t need =
      static_cast<std::int64_t>(s.COL + 1) * DolBloka + static_cast<std::int64_t>(s.DOL) * s.ROW;
  if (size < need)
    return kje + W("je krajša, kot pravi njena glava") + glava + ": potrebnih je " +
           std::to_string(need) + " zlogov, v datoteki jih je " + std::to_string(size) + ".";
  return {};
}

bool VstopPodatki::NapolniBazo(int a) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  const std::string pot = s.PolnaPot();
  ZadnjaNapaka = OdpriSeqFile(s, pot);
  if (!ZadnjaNapaka.empty()) return false;

  // Every failure after the open goes through here, so that the file is closed and Status no
  // longer says "OK".
  auto neuspeh = [&](const std::string& msg) {
    ZadnjaNapaka = msg;
    s.Dat->zapri();
    s.Status.clear();
    return false;
  };

  const std::int64_t size = s.Dat->velikost();
  if (size < DolBloka)
    return neuspeh(W("Datoteka podatkov ") + cp1250::fromUtf8(pot) + W(" je krajša od glave (") +
                   std::to_string(size) + " od " + std::to_string(DolBloka) + " zlogov).");

  const std::string header = BR(s, 0, DolBloka);
  Vrstica = header;
  s.Napolnjeno.clear();
  s.Status = "OK";
  s.StVrstic = -1;
  s.DOL = NajdiINT(header, "DOL");
  s.ROW = NajdiINT(header, "ROW");
  s.COL = NajdiINT(header, "COL");
  // Must come before the assign below, which takes its size from COL.
  if (std::string err = Preveri(s, size); !err.empty()) return neuspeh(err);

  // The bidder's details come from the first slot only, and not when that slot is the CBZ base.
  if (a == 1 && s.Vrsta != "CBZ") PrikaziPonudnika(header);

  s.StPolj = s.COL;
  // One entry more than COL, as fields count from 1 and entry 0 is a filler. Vrstice and
  // VrsticaMap also start with just a filler, so BaznaVrstica refuses every grid row until the map
  // is filled.
  s.Polja.assign(static_cast<size_t>(s.COL) + 1, PoljeDef{});
  s.Vrstice.assign(1, VrsticaStanje{});
  s.VrsticaMap.assign(1, 0);
  const std::string kje = W("Datoteka podatkov ") + cp1250::fromUtf8(pot) + ": ";
  for (int k = 1; k <= s.COL; ++k) {
    // Block 0 is the header, so the definition of field k starts at k * DolBloka.
    std::string blok = BR(s, static_cast<std::int64_t>(k) * DolBloka, DolBloka);
    // v1 still at 0 after the search means that no closed POL tag was found.
    int v1 = 0, v2 = 0;
    std::string pol = NajdiSTRING(blok, "POL", v1, v2);
    if (v1 == 0)
      return neuspeh(kje + W("blok definicije polja ") + std::to_string(k) + " (od zloga " +
                     std::to_string(k * DolBloka) + W(") nima zaprte oznake <%POL=…%>."));
    PoljeDef& f = s.Polja[static_cast<size_t>(k)];
    f.Stolpec = -1;
    // Each NajdiDel call takes the next part of `pol`, so these assignments must keep the order of
    // the parts in the file.
    f.Ime = NajdiDel(pol);
    f.Tip = NajdiDel(pol);
    f.Zac = DelINT(NajdiDel(pol));
    f.Dol = DelINT(NajdiDel(pol));
    f.Nat = DelINT(NajdiDel(pol));
    f.Dec = DelINT(NajdiDel(pol));
    f.Opis = NajdiDel(pol);
    // This field is handled as numeric with Dec 2 whatever its definition says; the name is
    // matched without regard to case or surrounding blanks.
    if (cp1250::equalsNoCase(cp1250::trim(f.Ime), "EM_V_PAK_DOB")) {
      f.Tip = "numeric";
      f.Dec = 2;
    }
    // In 64 bits: a start or width near the int range must not wrap past the check.
    if (f.Zac < 1 || f.Dol < 0 || static_cast<std::int64_t>(f.Zac) - 1 + f.Dol > s.DOL)
      return neuspeh(kje + "polje " + OpisPolja(s, k) + W(" leži zunaj vrstice dolžine ") +
                     std::to_string(s.DOL) + ".");
  }
  // Runs after the loop, when every field is known to lie within DOL, so start plus width cannot
  // overflow in the comparison.
  if (std::string err = Prekrivanje(s); !err.empty()) return neuspeh(kje + err);
  return true;
}

// Replaces the Edit_NAZIV and Edit_DS that CitajIni took from Kelmor.ini, so the header of the
// first base has the last word.
void VstopPodatki::PrikaziPonudnika(const std::string& header) {
  Firma = NajdiSTRINGV1V2(header, "FIRMA");
  DS = NajdiSTRINGV1V2(header, "DS");
  Kontakt = NajdiSTRINGV1V2(header, "KONTAKT");
  Edit_NAZIV = Firma;
  Edit_DS = DS;
  Edit_KONTAKT = Kontakt;
  Edit_Zak = NajdiSTRINGV1V2(header, "DAT_ZAK");
  Edit_Ver = NajdiSTRINGV1V2(header, "VERZIJA");
}

}  // namespace kelmor
