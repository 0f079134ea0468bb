/*
 * Builds the tender fixture that the sheet tests share and the helpers that act on it as a bidder
 * would. The constructor writes an ini and a base through razpis, has vstop read them, and then
 * brings the sheet form through creation, preparation, first fill and activation in that order.
 * Tests type through the grid, so its checks and saves run as in use, and read results either from
 * the grid or from the stored base. Text is UTF-8 on the test side and is turned from the sheet's
 * code page when read back.
 */
#include "pola.h"

#include <stdexcept>

#include "data/cp1250.h"

namespace kelmor::test {

// Tests address these rows by position, so inserting or reordering one shifts the expected numbers
// throughout. Rows without Sklop_N are headings or lot headers, and "00" marks a lot that is its
// own single line.
std::vector<Vrednosti> ObicajneVrstice() {
  // The amounts must agree with each other, because the sheet recomputes them when the row is
  // saved: 2,00 + 22 % = 2,44 per unit, and 100 units give 200,00 and 244,00.
  const Vrednosti cena12 = {{"Sklop", "12"},
                            {"Sklop_N", "01"},
                            {"jar_p_zavihek", "02"},
                            {"ArtOpis", "Maska kirurška"},
                            {"Kol_EM_za_leto", "100"},
                            {"EM", "KOS"},
                            {"Opis", "Maska M"},
                            {"Kataloska_stevilka", "M-1"},
                            {"Razred", "ID-1"},
                            {"Proizvajalec", "Medi"},
                            {"EM_v_EM_dob", "1"},
                            {"Cena_EM_ne_DDV", "2,0000"},
                            {"Stopnja_DDV", "22,0"},
                            {"Cena_EM_z_DDV", "2,4400"},
                            {"Cena_EM_ne_DDV_pop", "2,0000"},
                            {"Cena_EM_z_DDV_pop", "2,4400"},
                            {"Cena_PAK_ne_DDV", "2,0000"},
                            {"Cena_PAK_z_DDV", "2,4400"},
                            {"Cena_PAK_ne_DDV_pop", "2,0000"},
                            {"Cena_PAK_z_DDV_pop", "2,4400"},
                            {"Vred_ne_DDV", "200,00"},
                            {"Vred_z_DDV", "244,00"},
                            {"Sklop_total", "244,00"},
                            {"SSS", "DA"}};
  // Lot 4 reuses the priced row and changes only its lot, area and names, so its total is 244,00
  // too. Sklop_N stays "01".
  Vrednosti cena4 = cena12;
  for (auto& [k, v] : cena4) {
    if (k == "Sklop") v = "4";
    if (k == "jar_p_zavihek") v = "04";
    if (k == "ArtOpis") v = "Cev";
    if (k == "Opis") v = "Cev C";
  }
  return {
      {{"jar_p_zavihek", "01"}, {"ArtOpis", "PODROČJE 01 - IGLE"}},
      {{"Sklop", "1"},
       {"jar_p_zavihek", "01"},
       {"ArtOpis", "SKLOP 1: IGLE"},
       {"JAR_P_ZAHTEVA", "Zahteve sklopa 1"}},
      {{"Sklop", "1"},
       {"Sklop_N", "01"},
       {"jar_p_zavihek", "01"},
       {"ArtOpis", "Igla 0,8"},
       {"JAR_P_ZAHTEVA", "Sterilno, posamično pakirano"},
       {"Kol_EM_za_leto", "100"},
       {"EM", "KOS"}},
      {{"Sklop", "1"},
       {"Sklop_N", "02"},
       {"jar_p_zavihek", "01"},
       {"ArtOpis", "Igla 1,2"},
       {"Kol_EM_za_leto", "1200"},
       {"EM", "KOS"}},
      {{"Sklop", "1"},
       {"Sklop_N", "03"},
       {"jar_p_zavihek", "01"},
       {"ArtOpis", "Igla 2,0"},
       {"Kol_EM_za_leto", "50"},
       {"EM", "KOS"}},
      {{"Sklop", "12"}, {"jar_p_zavihek", "02"}, {"ArtOpis", "SKLOP 12: MASKE"}},
      cena12,
      {{"Sklop", "12"},
       {"Sklop_N", "02"},
       {"jar_p_zavihek", "02"},
       {"ArtOpis", "Maska FFP2"},
       {"Kol_EM_za_leto", "10"},
       {"EM", "KOS"}},
      {{"Sklop", "3"},
       {"Sklop_N", "00"},
       {"jar_p_zavihek", "03"},
       {"ArtOpis", "SKLOP 3: ROKAVICE"},
       {"Kol_EM_za_leto", "500"},
       {"EM", "PAR"}},
      {{"Sklop", "4"}, {"jar_p_zavihek", "04"}, {"ArtOpis", "SKLOP 4: CEVI"}},
      cena4,
  };
}

// Takes the member defaults of Nastavitve: ident on, entry open and both texts empty.
Pola::Pola(const std::vector<Vrednosti>& vrstice) : Pola(vrstice, Nastavitve{}) {}

// The ini and the base have to exist before CitajIni reads them, and the settings on delaj have to
// be in place before Pripravi and the first fill.
Pola::Pola(const std::vector<Vrednosti>& vrstice, const Nastavitve& n) {
  std::string ini = "<%BAZA=POM % POMOŽNI MATERIAL%>\n<%Ident=" + std::string(n.ident ? "1" : "") +
                    "%>\n<%DOLGIOPIS=" + n.dolgiOpis +
                    "%>\n<%TestProizvajalec=" + n.testProizvajalec +
                    "%>\n<%ZAVIHKI%>\nIGLE - 01\nMASKE - 02\nROKAVICE - 03\n"
                    "CEVI - 04\n";
  // The four area tabs carry the codes 01 to 04, matching jar_p_zavihek in the fixture rows.
  razpis.ini(ini);
  std::vector<std::vector<std::string>> rows;
  // Each row names only the fields it needs; Vrstica lays them out by the field list of DemoPolja.
  for (const auto& v : vrstice) rows.push_back(Vrstica(DemoPolja(), v));
  razpis.baza("POM", DemoPolja(), rows);
  vstop.CitajIni();
  // A fixture that cannot be loaded stops the test here with the loader's own message, before the
  // form is built on it.
  if (!vstop.BazeOK) throw std::runtime_error(cp1250::toUtf8(vstop.ZadnjaNapaka));
  // Set before the Editing line further down, which asks vstop whether the entry is closed.
  if (n.zakljucen) vstop.Edit_Zak = "01.02.2027";
  delaj.FormCreate();
  delaj.IdentNacin = n.ident;
  // Base slot 1 holds POM; baznePrikazanih reads the same slot.
  delaj.TrenutnaBaza = 1;
  delaj.SB_ZAVIHEK.Viden = true;
  // The entry for all areas comes first, so item n is the nth tab: ItemIndex 4 selects area 04.
  delaj.SB_ZAVIHEK.Items = {W("VSA PODROČJA")};
  for (const auto& z : vstop.Zavihki) delaj.SB_ZAVIHEK.Items.push_back(z);
  delaj.CBDOPripravljen = false;
  delaj.CBDO.Viden = !n.dolgiOpis.empty() && n.dolgiOpis[0] == 'D';
  // The first letter D shows the box and a second D ticks it: "D" gives a visible unticked box,
  // "DD" a ticked one, and an empty text hides it. The size test guards the read of the second
  // letter.
  delaj.CBDO.Checked = delaj.CBDO.Viden && n.dolgiOpis.size() > 1 && n.dolgiOpis[1] == 'D';
  delaj.PanelDOViden = delaj.CBDO.Checked;
  delaj.CBDOPripravljen = true;
  delaj.Pripravi();
  // Empty arguments make the first fill; repeating them later leaves the grid as it is.
  delaj.NapolniSG("", "");
  grid().Editing = !vstop.Zakljucen();
  delaj.FormActivate(1000, 700);
}

void Pola::vnesi(int col, int row, const std::string& utf8) {
  // Moving off a row runs its check and may be refused. Without the throw, the text would land in
  // whatever cell is still current.
  if (!pojdi(col, row))
    throw std::runtime_error("move refused to " + std::to_string(col) + "," + std::to_string(row));
  if (!vpisi(utf8)) throw std::runtime_error("cell not editable: " + std::to_string(col));
}

// On row 3, with quantity 100, these give 10,00 + 22 % = 12,20 per unit and 1.220,00 in all.
// Column 11 is hidden and gets no entry. The extern declaration in pola.h gives this const
// external linkage.
const std::vector<std::pair<int, std::string>> kVeljavna = {
    {6, "Igla Pro"}, {7, "IP-08"}, {8, "ID-8"}, {9, "Medi"}, {10, "5"}, {12, "10"}, {13, "22"}};

// The last row typed stays unsaved; the caller has to leave it, for example with pojdi, before
// looking into the base.
void Vnesi(Pola& p, const std::vector<std::pair<int, std::string>>& vnosi, int row) {
  for (const auto& [c, v] : vnosi) p.vnesi(c, row, v);
}

std::string Pola::celica(int col, int row) const {
  return cp1250::toUtf8(delaj.SG_TEMPLATE_POM.Cell(col, row));
}

// Trims before converting, as trim works on the sheet's single-byte text.
std::string Pola::prikazano(int col, int row) const {
  return cp1250::toUtf8(cp1250::trim(delaj.SG_TEMPLATE_POM.Cell(col, row)));
}

// Reads the stored base through razpis and keeps the padding of the field, so an empty Opis comes
// back as 80 blanks.
std::string Pola::vBazi(int row, const std::string& polje) const {
  return PoljeVDatoteki(razpis.baza("POM"), row, polje);
}

std::vector<int> Pola::baznePrikazanih() const {
  std::vector<int> out;
  const BazaSlot& s = vstop.Baze[1];
  // Starts at 1 to skip the header row.
  for (int k = 1; k < delaj.SG_TEMPLATE_POM.RowCount(); ++k)
    out.push_back(s.VrsticaMap[static_cast<size_t>(k)]);
  return out;
}

}  // namespace kelmor::test
