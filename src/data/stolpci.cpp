/*
 * Lays out the sheet's columns for one base and ties each to a field of that base. VsebinaDef
 * rebuilds the slot's column list from a constant table; for each entry IsciDef finds the field by
 * name and stores the column number in it, so the link can be followed both ways. The slot's
 * fields must therefore be filled before VsebinaDef runs. Two small functions turn the "&" in
 * captions into line breaks or drop it.
 */
#include "stolpci.h"

#include "cp1250.h"

namespace kelmor {
namespace {

// One row of the table in VsebinaDef. The members are carried into a StolpecDef, except polje,
// which is first resolved to a field index.
struct Vnos {
  int stolpec;
  const char* naslov;  // UTF-8
  const char* polje;
  int sirina;
  int dec;
  const char* xls;
  int xlsStolpec;
};

}  // namespace

int IsciDef(BazaSlot& slot, const std::string& ime, int c, const Sporocanje& smmoj) {
  // Polja is counted from 1 up to and including StPolj, which leaves 0 free to mean "no such
  // field".
  for (int f = 1; f <= slot.StPolj; ++f) {
    PoljeDef& p = slot.Polja[static_cast<size_t>(f)];
    if (cp1250::equalsNoCase(p.Ime, ime)) {
      // The first match wins: a later field of the same name keeps whatever Stolpec it had.
      p.Stolpec = c;
      return f;
    }
  }
  if (smmoj) smmoj("Ni nasel def. polja :" + ime);
  return 0;
}

void VsebinaDef(BazaSlot& slot, bool id, const Sporocanje& smmoj) {
  // The rows run from -3 to 25 without a gap, so column c ends up at Stolpci[c + 3]; keep the
  // order when editing. With id set, Razred takes workbook column 9 and the numbered columns after
  // it move up by one: Cena_EM_ne_DDV is 12 with it and 11 without.
  const Vnos tabela[] = {
      {stolpec::JAR_P_ZAHTEVA, "JAR_P_ZAHTEVA", "JAR_P_ZAHTEVA", 0, -1, "", 0},
      {stolpec::PovpID, "PovpID", "PovpID", 0, -1, "", 0},
      {stolpec::PovpID_DET, "PovpID_DET", "PovpID_DET", 0, -1, "", 0},
      {stolpec::Sklop, "Sklop", "Sklop", 8, -1, "O", 1},
      {stolpec::Sklop_N, "P.S.", "Sklop_N", 7, -1, "O", 2},
      {stolpec::jar_p_zavihek, "PODROČ.", "jar_p_zavihek", 6, -1, "O", 3},
      {stolpec::ArtOpis, "Opis", "ArtOpis", 60, -1, "O", 4},
      {stolpec::Kol_EM_za_leto, "Količina EM&za pogodbeno&obdobje-2leti", "Kol_EM_za_leto", 12, -1,
       "O", 5},
      {stolpec::EM, "EM", "EM", 12, -1, "O", 6},
      {stolpec::Opis, "Trgovsko ime", "Opis", 40, -1, "OI", 7},
      {stolpec::Kataloska_stevilka, "Kataloška&številka", "Kataloska_stevilka", 20, -1, "OI", 8},
      {stolpec::Razred, "Ident", "Razred", id ? 20 : 0, -1, id ? "OI" : "", id ? 9 : -9},
      {stolpec::Proizvajalec, "Proizvajalec", "Proizvajalec", 30, -1, "OI", id ? 10 : 9},
      {stolpec::EM_v_EM_dob, "št. EM v&pakiranju", "EM_v_EM_dob", 11, 0, "OI", id ? 11 : 10},
      {stolpec::EM_v_PAK_dob, "št.prim.pakiranj&v pakiranju po kat.&št. proizvajalca",
       "EM_v_PAK_dob", 0, 0, "N", 0},
      {stolpec::Cena_EM_ne_DDV, "Cena brez DDV&na EM", "Cena_EM_ne_DDV", 14, 4, "OI", id ? 12 : 11},
      {stolpec::Stopnja_DDV, "Stopnja&DDV", "Stopnja_DDV", 7, 1, "OI", id ? 13 : 12},
      {stolpec::Stopnja_POP, "%&Popusta", "Stopnja_POP", 0, 3, "N", 0},
      {stolpec::Cena_EM_z_DDV, "Cena z DDV&na EM", "Cena_EM_z_DDV", 16, 4, "", 0},
      {stolpec::Cena_EM_ne_DDV_pop, "Cena brez DDV&popust na EM", "Cena_EM_ne_DDV_pop", 0, 4, "",
       0},
      {stolpec::Cena_EM_z_DDV_pop, "Cena z DDV&popust na EM", "Cena_EM_z_DDV_pop", 0, 4, "", 0},
      {stolpec::Cena_PAK_ne_DDV, "Cena brez DDV&na PAK.", "Cena_PAK_ne_DDV", 0, 4, "", 0},
      {stolpec::Cena_PAK_z_DDV, "Cena z DDV&na PAK.", "Cena_PAK_z_DDV", 0, 4, "", 0},
      {stolpec::Cena_PAK_ne_DDV_pop, "Cena brez DDV&popust na PAK.", "Cena_PAK_ne_DDV_pop", 0, 4,
       "", 0},
      {stolpec::Cena_PAK_z_DDV_pop, "Cena z DDV&popust na PAK.", "Cena_PAK_z_DDV_pop", 0, 4, "", 0},
      {stolpec::Vred_ne_DDV, "Vrednost brez DDV&    2 leti", "Vred_ne_DDV", 18, 2, "", 0},
      {stolpec::Vred_z_DDV, "Vrednost z DDV&     2 leti", "Vred_z_DDV", 18, 2, "", 0},
      {stolpec::Sklop_total, "Sklop Total&  2 leti", "Sklop_total", 18, 2, "", 0},
      {stolpec::SSS, "SSS", "SSS", 0, -1, "N", 0},
  };
  // Counters and list are cleared first, so a second call on the same slot does not double the
  // columns.
  slot.StSkrit = slot.StFix = slot.StStolp = 0;
  slot.Stolpci.clear();
  for (const Vnos& v : tabela) {
    StolpecDef d;
    d.Naslov = W(v.naslov);
    d.Stolpec = v.stolpec;
    d.Sirina = v.sirina;
    d.Dec = v.dec;
    d.Xls = v.xls;
    d.XlsStolpec = v.xlsStolpec;
    d.Polje = IsciDef(slot, v.polje, v.stolpec, smmoj);
    slot.Stolpci.push_back(d);
    if (v.stolpec < 0)
      ++slot.StSkrit;
    else if (v.stolpec < kStFix)
      ++slot.StFix;
    else
      ++slot.StStolp;
  }
}

std::string NaslovGlave(std::string_view naslov) {
  std::string t(naslov);
  size_t p = 0;
  // p is not advanced after a replacement: the character there is now a line break, so the next
  // find passes over it.
  for (int prelomov = 0; prelomov < 2 && (p = t.find('&', p)) != std::string::npos; ++prelomov)
    t[p] = '\n';
  return t;
}

std::string NaslovBrezPrelomov(std::string_view naslov) {
  std::string t;
  for (char c : naslov)
    if (c != '&') t += c;
  return t;
}

}  // namespace kelmor
