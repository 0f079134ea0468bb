// The row store: rows, fields and header tags of an open base file, read and written in place.
#include "cp1250.h"
#include "tag_text.h"
#include "vstop_podatki.h"

namespace kelmor {
namespace {

// Sets zunaj[k] to true for bytes outside tags. In "AB <%X=1%> C" positions 3 to 9 become false. A
// tag without its end counts as running to the end of the text.
void oznaciZunajOznak(const std::string& t, std::vector<bool>& zunaj) {
  zunaj.assign(t.size(), true);
  size_t i = 0;
  while ((i = t.find("<%", i)) != std::string::npos) {
    const size_t e = t.find("%>", i + 2);
    const size_t end = e == std::string::npos ? t.size() : e + 2;
    for (size_t k = i; k < end; ++k) zunaj[k] = false;
    i = end;
  }
}

// Removes up to `excess` blanks that stand outside every tag, last ones first.
std::string stisniPresledke(const std::string& t, size_t excess) {
  // Works on a mask so that positions stay valid while blanks are picked. Too few blanks outside
  // the tags means a result still too long, so the caller must check the size again.
  std::vector<bool> zunaj;
  oznaciZunajOznak(t, zunaj);
  std::vector<bool> brisi(t.size(), false);
  for (size_t i = t.size(); i > 0 && excess > 0; --i)
    if (zunaj[i - 1] && t[i - 1] == ' ') {
      brisi[i - 1] = true;
      --excess;
    }
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i)
    if (!brisi[i]) out += t[i];
  return out;
}

}  // namespace

// Offset of row r, counted from 1, behind the header and the COL field blocks. With COL=3 and
// DOL=100, row 2 starts at 4 * DolBloka + 100. The 64-bit products keep large files from
// overflowing.
std::int64_t VstopPodatki::SeekLok(int a, int r) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  return static_cast<std::int64_t>(s.COL + 1) * DolBloka +
         static_cast<std::int64_t>(s.DOL) * (r - 1);
}

// Turns grid row k into a row of the file through VrsticaMap. Both count from 1, and the result is
// checked against ROW so that SeekLok never gets a row outside the data.
int VstopPodatki::BaznaVrstica(const BazaSlot& s, int k) const {
  // IoNapaka speaks UTF-8, like every exception.
  if (k < 1 || static_cast<size_t>(k) >= s.VrsticaMap.size())
    throw IoNapaka("Vrstica mreže " + std::to_string(k) + " ne kaže na nobeno vrstico " +
                   s.PolnaPot() + ".");
  const int r = s.VrsticaMap[static_cast<size_t>(k)];
  if (r < 1 || r > s.ROW)
    throw IoNapaka("Vrstica " + std::to_string(r) + " ne obstaja v datoteki " + s.PolnaPot() +
                   " (" + std::to_string(s.ROW) + " vrstic).");
  return r;
}

// Leaves the row in the shared Vrstica, where PoljeVrstice looks for its fields until another read
// replaces it.
void VstopPodatki::B_ReadRow(int a, int k) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  const int r = BaznaVrstica(s, k);
  // Straight into Vrstica: a row read is the hot path of every fill.
  Vrstica.resize(static_cast<size_t>(s.DOL));
  s.Dat->beri(SeekLok(a, r), Vrstica.data(), Vrstica.size());
}

void VstopPodatki::B_NaprejDele(int a, int r,
                                const std::vector<std::pair<size_t, size_t>>& deli) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  // Here r is a row of the file, not a grid row as in B_ReadRowDele. A bad row or a base without
  // an open file is passed over without an exception.
  if (r < 1 || r > s.ROW || !s.Dat) return;
  const std::int64_t zacetek = SeekLok(a, r);
  for (const auto& [od, dolzina] : deli)
    s.Dat->naprej(zacetek + static_cast<std::int64_t>(od), dolzina);
}

void VstopPodatki::B_ReadRowDele(int a, int k, const std::vector<std::pair<size_t, size_t>>& deli) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  const int r = BaznaVrstica(s, k);
  // Bytes outside `deli` are not read and may still belong to an earlier row, so only fields
  // inside the parts may be used afterwards.
  Vrstica.resize(static_cast<size_t>(s.DOL));
  const std::int64_t zacetek = SeekLok(a, r);
  for (const auto& [od, dolzina] : deli) {
    // Compared by subtraction, as od + dolzina could wrap around.
    if (od >= Vrstica.size() || dolzina > Vrstica.size() - od)
      throw IoNapaka("Del vrstice " + std::to_string(od) + "+" + std::to_string(dolzina) +
                     " je zunaj vrstice datoteke " + s.PolnaPot() + ".");
    s.Dat->beri(zacetek + static_cast<std::int64_t>(od), Vrstica.data() + od, dolzina);
  }
}

std::string VstopPodatki::BR_polje(int a, const std::string& mode, int c, int k) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  // An empty mode reads the row; with any other the caller must already have it in Vrstica. The
  // read comes before the column check, so Vrstica changes even for an unknown column.
  if (mode.empty()) B_ReadRow(a, k);
  if (!s.ImaStolpec(c)) return {};
  const int f = s.Stolpec(c).Polje;
  return cp1250::trim(PoljeVrstice(a, f));
}

// Gives the field's number from 1, or 0 when no name matches; of two equal names the first wins.
int VstopPodatki::PoljeImeIndex(int a, const std::string& ime) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  const std::string_view want = cp1250::trimView(ime);
  for (int f = 1; f <= s.StPolj; ++f)
    if (cp1250::equalsNoCase(cp1250::trimView(s.Polja[static_cast<size_t>(f)].Ime), want)) return f;
  return 0;
}

// Turns the start, counted from 1, into an offset and clips the width to the row: DOL=20, Zac=15
// and Dol=10 give {14, 6}. {0, 0} stands for no usable field.
std::pair<size_t, size_t> VstopPodatki::RazponPolja(int a, int f) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  if (f < 1 || f > s.StPolj) return {0, 0};
  const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
  const size_t dol = static_cast<size_t>(std::max(s.DOL, 0));
  if (p.Zac < 1 || static_cast<size_t>(p.Zac - 1) >= dol) return {0, 0};
  const size_t od = static_cast<size_t>(p.Zac - 1);
  return {od, std::min(static_cast<size_t>(std::max(p.Dol, 0)), dol - od)};
}

// The view points into Vrstica, so it must be used or copied before the next row is read.
std::string_view VstopPodatki::PoljeVrstice(int a, int f) const {
  const auto [od, dolzina] = RazponPolja(a, f);
  if (dolzina == 0 || od >= Vrstica.size()) return {};
  return std::string_view(Vrstica).substr(od, dolzina);
}

std::string VstopPodatki::BR_poljeIme(int a, const std::string& mode, int k,
                                      const std::string& ime) {
  if (mode.empty()) B_ReadRow(a, k);
  // An unknown name gives index 0 and with it an empty text. Blanks are kept here, while BR_polje
  // trims them.
  return std::string(PoljeVrstice(a, PoljeImeIndex(a, ime)));
}

std::string VstopPodatki::PopraviPoljeIme(int a, int k, const std::string& value, int c,
                                          const std::string& ime) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  B_ReadRow(a, k);
  int f = 0;
  // c of -100 or below picks the field by `ime`; any other c is a grid column.
  if (c <= -100)
    f = PoljeImeIndex(a, ime);
  else if (s.ImaStolpec(c))
    f = s.Stolpec(c).Polje;
  if (f < 1 || f > s.StPolj) return {};
  const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
  const bool stev = TipStev(p.Tip);
  // Only numeric values are refused for their length, after trimming; other values go to FixDol
  // with the field's width.
  if (stev && cp1250::trim(value).size() > static_cast<size_t>(p.Dol))
    return "Vrednost " + cp1250::trim(value) + " je predolga za polje " + p.Ime + W(" (največ ") +
           std::to_string(p.Dol) + " znakov).";
  const std::string v = FixDol(stev ? cp1250::trim(value) : value, p.Dol, stev ? "L" : "");
  // The loader keeps every field inside the row; a slot filled by hand may not.
  if (p.Zac < 1 ||
      static_cast<std::int64_t>(p.Zac) - 1 + p.Dol > static_cast<std::int64_t>(Vrstica.size()))
    throw IoNapaka("Polje " + cp1250::toUtf8(p.Ime) + " leži zunaj vrstice datoteke " +
                   s.PolnaPot() + ".");
  // `v` has to be exactly p.Dol bytes, or the fields behind it would shift in Vrstica.
  Vrstica.replace(static_cast<size_t>(p.Zac - 1), static_cast<size_t>(p.Dol), v);
  // Only the field's bytes: the rest of the row is what was just read, and a short write
  // inside one page needs no journal record.
  s.Dat->pisi(SeekLok(a, BaznaVrstica(s, k)) + p.Zac - 1, Vrstica.data() + p.Zac - 1,
              static_cast<size_t>(p.Dol));
  return {};
}

// Replaces the value of tag `key` in the n bytes at file offset p. Returns "" when written and
// also when the tag is not found, in which case the file stays untouched.
std::string VstopPodatki::PopraviPolje(int a, std::int64_t p, const std::string& value,
                                       const std::string& key, int n) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  Vrstica = BR(s, p, n);
  int e = 0, z = 0;
  NajdiSTRINGV1V2(Vrstica, key, e, z);
  if (e <= 0 || z <= 0 || z <= e) return {};
  const auto napaka = [&](const std::string& why) {
    return "Glava datoteke " + cp1250::fromUtf8(s.PolnaPot()) + ": vrednosti za " + key +
           W(" ni mogoče zapisati, ") + why;
  };
  // Either pair would forge or cut a tag of the header ("Medilab <%DAT_ZAK=01.01.2020").
  for (const char* par : {"<%", "%>"})
    if (value.find(par) != std::string::npos)
      return napaka(W("ker vsebuje znaka \"") + par + "\".");
  // e counts the bytes before the value, and z is the position after it, counted from 1. In
  // "<%DS=12%>" e is 5 and z is 8, so the closing "%>" is kept.
  std::string t = Vrstica.substr(0, static_cast<size_t>(e)) + value +
                  Vrstica.substr(static_cast<size_t>(z - 1));
  // A longer value is paid for with blanks outside the tags, so that no other value changes: with
  // n = 100, a text of 103 bytes gives up three. If there are too few, the next check refuses the
  // write.
  if (t.size() > static_cast<size_t>(n)) t = stisniPresledke(t, t.size() - static_cast<size_t>(n));
  if (t.size() > static_cast<size_t>(n))
    return napaka("ker bi glava presegla " + std::to_string(n) + " zlogov.");
  // Brought back to n bytes, so that the write covers the same block and what follows in the file
  // keeps its place.
  Vrstica = FixDol(t, n);
  Buf = Vrstica;
  s.Dat->pisi(p, Buf.data(), Buf.size());
  return {};
}

}  // namespace kelmor
