#include "vstop_podatki.h"

#include <cstdio>
#include <fstream>

#include "cp1250.h"
#include "tag_text.h"

namespace kelmor {
namespace {

std::string desno3(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", code);
  return buf;
}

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

bool VstopPodatki::Zakljucen() const { return !cp1250::trim(Edit_Zak).empty() || IzvozNacin(); }

std::string VstopPodatki::OdpriSeq(const std::string& path, std::vector<std::string>& lines) const {
  lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) in.open(path, std::ios::binary);
  if (!in) {
    BazaDatoteka probe;
    int code = probe.odpri(path);
    if (code == 0) code = 5;  // exists but cannot be read as text
    return W("Ne morem odpreti INI datoteke (" + path + ")" + " - " + std::to_string(code));
  }
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return {};
}

void VstopPodatki::CitajIni() {
  StBaz = 0;
  CBZIme.clear();
  BazeOK = false;
  Zavihki.clear();
  for (auto& slot : Baze) slot = BazaSlot{};

  std::vector<std::string> lines;
  ZadnjaNapaka = OdpriSeq(PotExe + "Kelmor.ini", lines);
  if (!ZadnjaNapaka.empty()) return;

  std::string tags;
  bool podrocja = false;
  for (const auto& raw : lines) {
    const std::string line = cp1250::trim(raw);
    if (podrocja) {
      if (!line.empty()) Zavihki.push_back(line);
    } else if (cp1250::upper(line).find("<%ZAVIHKI%>") != std::string::npos) {
      podrocja = true;
    } else {
      tags += line;
    }
  }

  NajdiSTRING(tags, "Tip");
  Edit_NazivKelmora = NajdiSTRING(tags, "Naziv");
  NajdiSTRING(tags, "TestSklopProizvajalec");
  NajdiSTRING(tags, "TestNapakaSklopProizvajalec");
  NajdiSTRING(tags, "TestPravaDelovnaSifra");
  TestProizvajalec = NajdiSTRING(tags, "TestProizvajalec");
  Ident = NajdiSTRING(tags, "Ident");
  Rekap = NajdiSTRING(tags, "Rekap");
  V_OD = NajdiSTRING(tags, "DatumOD");
  V_DO = NajdiSTRING(tags, "DatumDO");
  DOLGIOPIS = NajdiSTRING(tags, "DOLGIOPIS");
  Edit_NAZIV = NajdiSTRING(tags, "FirmaNAZIV");
  Edit_DS = NajdiSTRING(tags, "FirmaID");

  auto dodaj = [this](const std::string& vrsta, const std::string& pot, const std::string& ime,
                      const std::string& naslov) {
    if (StBaz >= kMaxBaz) {
      ZadnjaNapaka = W("Preveč baz v " + PotExe + "Kelmor.ini: največ jih je " +
                       std::to_string(kMaxBaz) + " (skupaj s CBZ).");
      return false;
    }
    BazaSlot& s = Baze[static_cast<size_t>(++StBaz)];
    s.Vrsta = vrsta;
    s.Pot = pot;
    s.Ime = ime;
    s.Naslov = naslov;
    s.Status.clear();
    return true;
  };

  for (std::string v = NajdiSTRING(tags, "BAZA"); !v.empty(); v = NajdiSTRING(tags, "BAZA")) {
    const size_t p = v.find('%');
    const std::string ime = p == std::string::npos ? v : cp1250::trim(v.substr(0, p));
    const std::string naslov = p == std::string::npos ? "" : cp1250::trim(v.substr(p + 1));
    if (!dodaj("SG", PotBaza, cp1250::toUtf8(ime) + ".baz", naslov)) return;
  }
  CBZIme = NajdiSTRING(tags, "CBZ");
  if (!CBZIme.empty() && !dodaj("CBZ", "", PotBaza + cp1250::toUtf8(CBZIme) + ".baz", "")) return;

  if (StBaz < 1) {
    ZadnjaNapaka = "Ni definirana nobena BAZA !";
  } else if (!IzvozNacin()) {
    BazeOK = NapolniBaze();
  }
}

bool VstopPodatki::NapolniBaze() {
  bool ok = true;
  for (int a = 1; a <= StBaz && ok; ++a) ok = NapolniBazo(a);
  return ok;
}

std::string VstopPodatki::OdpriSeqFile(BazaSlot& slot, const std::string& path) {
  const int code = slot.Dat->odpri(path);
  if (code == 0) return {};
  return W("Ne morem odpreti datoteke podatkov " + path + " - " + desno3(code));
}

const std::string& VstopPodatki::BR(BazaSlot& slot, std::int64_t pos, int count) {
  Buf.resize(static_cast<size_t>(count));
  slot.Dat->beri(pos, Buf.data(), Buf.size());
  return Buf;
}

std::string VstopPodatki::Preveri(const BazaSlot& s, std::int64_t size) const {
  const std::string pot = s.PolnaPot();
  const std::string kje = "Datoteka podatkov " + pot + ": ";
  const std::string glava = " (DOL=" + std::to_string(s.DOL) + ", COL=" + std::to_string(s.COL) +
                            ", ROW=" + std::to_string(s.ROW) + ")";
  if (s.DOL < 0 || s.COL < 0 || s.ROW < 0 || (s.ROW > 0 && s.DOL == 0))
    return W(kje + "glava ima neveljavne vrednosti" + glava + ".");
  if (s.COL > kMaxPolj)
    return W(kje + "ima " + std::to_string(s.COL) + " definicij polj, največ jih je " +
             std::to_string(kMaxPolj) + ".");
  if (s.ROW > kMaxVrstic)
    return W(kje + "ima " + std::to_string(s.ROW) + " vrstic, največ jih je " +
             std::to_string(kMaxVrstic) + ".");
  if (s.DOL > kMaxDol)
    return W(kje + "vrstica je dolga " + std::to_string(s.DOL) + " zlogov, največ jih je " +
             std::to_string(kMaxDol) + ".");
  const std::int64_t need =
      static_cast<std::int64_t>(s.COL + 1) * DolBloka + static_cast<std::int64_t>(s.DOL) * s.ROW;
  if (size < need)
    return W(kje + "je krajša, kot pravi njena glava" + glava + ": potrebnih je " +
             std::to_string(need) + " zlogov, v datoteki jih je " + std::to_string(size) + ".");
  return {};
}

bool VstopPodatki::NapolniBazo(int a) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  const std::string pot = s.PolnaPot();
  ZadnjaNapaka = OdpriSeqFile(s, pot);
  if (!ZadnjaNapaka.empty()) return false;

  auto neuspeh = [&](const std::string& msg) {
    ZadnjaNapaka = msg;
    s.Dat->zapri();
    s.Status.clear();
    return false;
  };

  const std::int64_t size = s.Dat->velikost();
  if (size < DolBloka)
    return neuspeh(W("Datoteka podatkov " + pot + " je krajša od glave (" + std::to_string(size) +
                     " od " + std::to_string(DolBloka) + " zlogov)."));

  const std::string header = BR(s, 0, DolBloka);
  Vrstica = header;
  s.Napolnjeno.clear();
  s.Status = "OK";
  s.StVrstic = -1;
  s.DOL = NajdiINT(header, "DOL");
  s.ROW = NajdiINT(header, "ROW");
  s.COL = NajdiINT(header, "COL");
  if (std::string err = Preveri(s, size); !err.empty()) return neuspeh(err);

  if (a == 1 && s.Vrsta != "CBZ") PrikaziPonudnika(header);

  s.StPolj = s.COL;
  s.Polja.assign(static_cast<size_t>(s.COL) + 1, PoljeDef{});
  s.Vrstice.assign(1, VrsticaStanje{});
  s.VrsticaMap.assign(1, 0);
  for (int k = 1; k <= s.COL; ++k) {
    std::string blok = BR(s, static_cast<std::int64_t>(k) * DolBloka, DolBloka);
    std::string pol = NajdiSTRING(blok, "POL");
    PoljeDef& f = s.Polja[static_cast<size_t>(k)];
    f.Stolpec = -1;
    f.Ime = NajdiDel(pol);
    f.Tip = NajdiDel(pol);
    f.Zac = DelINT(NajdiDel(pol));
    f.Dol = DelINT(NajdiDel(pol));
    f.Nat = DelINT(NajdiDel(pol));
    f.Dec = DelINT(NajdiDel(pol));
    f.Opis = NajdiDel(pol);
    if (cp1250::equalsNoCase(cp1250::trim(f.Ime), "EM_V_PAK_DOB")) {
      f.Tip = "numeric";
      f.Dec = 2;
    }
    if (f.Zac < 1 || f.Dol < 0 || f.Zac - 1 + f.Dol > s.DOL)
      return neuspeh(W("Datoteka podatkov " + pot + ": polje " + cp1250::toUtf8(f.Ime) +
                       " (začetek " + std::to_string(f.Zac) + ", dolžina " + std::to_string(f.Dol) +
                       ") leži zunaj vrstice dolžine " + std::to_string(s.DOL) + "."));
  }
  return true;
}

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

std::int64_t VstopPodatki::SeekLok(int a, int r) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  return static_cast<std::int64_t>(s.COL + 1) * DolBloka +
         static_cast<std::int64_t>(s.DOL) * (r - 1);
}

int VstopPodatki::BaznaVrstica(const BazaSlot& s, int k) const {
  if (k < 1 || static_cast<size_t>(k) >= s.VrsticaMap.size())
    throw IoNapaka(W("Vrstica mreže " + std::to_string(k) + " ne kaže na nobeno vrstico " +
                     s.PolnaPot() + "."));
  const int r = s.VrsticaMap[static_cast<size_t>(k)];
  if (r < 1 || r > s.ROW)
    throw IoNapaka(W("Vrstica " + std::to_string(r) + " ne obstaja v datoteki " + s.PolnaPot() +
                     " (" + std::to_string(s.ROW) + " vrstic)."));
  return r;
}

void VstopPodatki::B_ReadRow(int a, int k) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  const int r = BaznaVrstica(s, k);
  // Straight into Vrstica: a row read is the hot path of every fill.
  Vrstica.resize(static_cast<size_t>(s.DOL));
  s.Dat->beri(SeekLok(a, r), Vrstica.data(), Vrstica.size());
}

std::string VstopPodatki::BR_polje(int a, const std::string& mode, int c, int k) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  if (mode.empty()) B_ReadRow(a, k);
  if (!s.ImaStolpec(c)) return {};
  const int f = s.Stolpec(c).Polje;
  return cp1250::trim(PoljeVrstice(a, f));
}

int VstopPodatki::PoljeImeIndex(int a, const std::string& ime) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  const std::string_view want = cp1250::trimView(ime);
  for (int f = 1; f <= s.StPolj; ++f)
    if (cp1250::equalsNoCase(cp1250::trimView(s.Polja[static_cast<size_t>(f)].Ime), want)) return f;
  return 0;
}

std::string_view VstopPodatki::PoljeVrstice(int a, int f) const {
  const BazaSlot& s = Baze[static_cast<size_t>(a)];
  if (f < 1 || f > s.StPolj) return {};
  const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
  if (p.Zac < 1 || static_cast<size_t>(p.Zac - 1) >= Vrstica.size()) return {};
  return std::string_view(Vrstica).substr(static_cast<size_t>(p.Zac - 1),
                                          static_cast<size_t>(p.Dol));
}

std::string VstopPodatki::BR_poljeIme(int a, const std::string& mode, int k,
                                      const std::string& ime) {
  if (mode.empty()) B_ReadRow(a, k);
  return std::string(PoljeVrstice(a, PoljeImeIndex(a, ime)));
}

std::string VstopPodatki::PopraviPoljeIme(int a, int k, const std::string& value, int c,
                                          const std::string& ime) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  B_ReadRow(a, k);
  int f = 0;
  if (c <= -100)
    f = PoljeImeIndex(a, ime);
  else if (s.ImaStolpec(c))
    f = s.Stolpec(c).Polje;
  if (f < 1 || f > s.StPolj) return {};
  const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
  const bool stev = TipStev(p.Tip);
  if (stev && cp1250::trim(value).size() > static_cast<size_t>(p.Dol))
    return W("Vrednost " + cp1250::toUtf8(cp1250::trim(value)) + " je predolga za polje " +
             cp1250::toUtf8(p.Ime) + " (največ " + std::to_string(p.Dol) + " znakov).");
  const std::string v = FixDol(stev ? cp1250::trim(value) : value, p.Dol, stev ? "L" : "");
  Vrstica.replace(static_cast<size_t>(p.Zac - 1), static_cast<size_t>(p.Dol), v);
  s.Dat->pisi(SeekLok(a, BaznaVrstica(s, k)), Vrstica.data(), Vrstica.size());
  return {};
}

std::string VstopPodatki::PopraviPolje(int a, std::int64_t p, const std::string& value,
                                       const std::string& key, int n) {
  BazaSlot& s = Baze[static_cast<size_t>(a)];
  Vrstica = BR(s, p, n);
  int e = 0, z = 0;
  NajdiSTRINGV1V2(Vrstica, key, e, z);
  if (e <= 0 || z <= 0 || z <= e) return {};
  const auto napaka = [&](const std::string& why) {
    return W("Glava datoteke " + s.PolnaPot() + ": vrednosti za " + cp1250::toUtf8(key) +
             " ni mogoče zapisati, " + why);
  };
  if (value.find("%>") != std::string::npos) return napaka("ker vsebuje znaka \"%>\".");
  std::string t = Vrstica.substr(0, static_cast<size_t>(e)) + value +
                  Vrstica.substr(static_cast<size_t>(z - 1));
  if (t.size() > static_cast<size_t>(n)) t = stisniPresledke(t, t.size() - static_cast<size_t>(n));
  if (t.size() > static_cast<size_t>(n))
    return napaka("ker bi glava presegla " + std::to_string(n) + " zlogov.");
  Vrstica = FixDol(t, n);
  Buf = Vrstica;
  s.Dat->pisi(p, Buf.data(), Buf.size());
  return {};
}

}  // namespace kelmor
