// The offer printouts: the detailed offer and its recapitulation in the tender's templates.
#include <vector>

#include "app/prstni_odtis.h"
#include "data/cp1250.h"
#include "data/stolpci.h"
#include "data/zaslon.h"
#include "excel/prenos_xls.h"
#include "excel/xls_koraki.h"
#include "sheet/dolgo_delo.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/stevilo.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

using xlsx::CellRange;

// The template's layout: header lines in column B, data from row 8, column O for the Ident.
constexpr int kPrvaVrstica = 8;
// The offer's fingerprint goes into the free row between the header lines and the captions.
constexpr int kVrsticaOdtisa = 6;
constexpr int kStolpecIdent = 15;
constexpr double kVelikostSkupaj = 12;

// One printed value: which field of the base goes into which workbook column.
struct Vrednost {
  int stolpec;  // workbook column
  const char* polje;
};

// The detailed offer fills columns 3 to 13, the recapitulation 3 to 5. The value column that
// follows them is not listed here; PisiPonudbo writes it separately.
const std::vector<Vrednost>& Stolpci(bool rekapitulacija) {
  static const std::vector<Vrednost> razclenjeno = {
      {3, "ArtOpis"},        {4, "EM"},           {5, "Kol_EM_za_leto"},
      {6, "Opis"},           {7, "Proizvajalec"}, {8, "Kataloska_stevilka"},
      {9, "EM_v_EM_dob"},    {10, "Stopnja_DDV"}, {11, "Cena_EM_ne_DDV"},
      {12, "Cena_EM_z_DDV"}, {13, "Vred_ne_DDV"}};
  static const std::vector<Vrednost> rekap = {{3, "ArtOpis"}, {4, "EM"}, {5, "Kol_EM_za_leto"}};
  return rekapitulacija ? rekap : razclenjeno;
}

// The grand total's text: two decimals, "." before them, no grouping.
std::string Skupaj(const Stevilo& t) {
  // The grouping dots must go before the comma is replaced, or the new decimal point would be
  // removed with them: "1.234,50" becomes "1234.50".
  std::string s = t.Oblikuj(38, 2);
  TKELMOR_DELAJ::MenjajString(s, ".", "");
  TKELMOR_DELAJ::MenjajString(s, ",", ".");
  return cp1250::trim(s);
}

}  // namespace

void PrenosXls::SpeedButton18Click() {
  if (!PogojiPonudbe()) return;
  // dd lives until the function returns, so it spans the whole of DelajXls; a refused offer never
  // creates it.
  DolgoDelo dd(m_delaj);
  DelajXls("PONUDBA");
}

void PrenosXls::SpeedButton32Click() {
  if (!PogojiPonudbe()) return;
  DolgoDelo dd(m_delaj);
  DelajXls("PONUDBA_REK");
}

// Checks the conditions in order and reports only the first that fails, so the user may meet them
// one after another.
bool PrenosXls::PogojiPonudbe() {
  const char* napaka = nullptr;
  if (!m_delaj.VSTOP.Zakljucen())
    napaka = "Za izpis PONUDBE mora biti vnos kelmora ZAKLJUČEN !";
  else if (!m_delaj.RB_SV_POMChecked)
    napaka = "Za izpis PONUDBE mora biti izbrana opcija (Prikaz sklopov) Samo sklopi z vnosom !";
  else if (m_delaj.SB_ZAVIHEK.ItemIndex != 0)
    napaka = "Za izpis PONUDBE morajo biti izbrane vsa področja (ne pozamezen) !";
  if (napaka != nullptr) m_delaj.SMMoj(W(napaka));
  return napaka == nullptr;
}

// Fills the template for the current base: the header lines, then one workbook row for each grid
// row, and the grand total two rows below the last. With 3 grid rows the data stands in rows 8 to
// 10 and the total in row 12.
void PrenosXls::PisiPonudbo(xlsx::Workbook& wb, bool rekapitulacija) {
  const VstopPodatki& v = m_delaj.VSTOP;
  const BazaSlot& s = v.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  const StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const auto t = [](const std::string& x) { return cp1250::trim(x); };
  PisiCelico(wb, 1, 2, W("Ponudnik: ") + t(v.Edit_NAZIV) + " (" + t(v.Edit_DS) + ")");
  PisiCelico(wb, 3, 2, W("Kontakt: ") + t(v.Edit_KONTAKT));
  PisiCelico(wb, 5, 2,
             "Kelmor: " + s.Naslov + "   (rok za oddajo ponudbe " + t(v.V_OD) + " do " + t(v.V_DO) +
                 ")" + "    verzija : " + t(v.Edit_Ver));
  // The fingerprint of the bases as they are printed, for the institution to compare.
  PisiCelico(wb, kVrsticaOdtisa, 2,
             W("Prstni odtis ponudbe (SHA-256): ") + OdtisZaBranje(OdtisPonudbe(v)));

  // Each value's grid column and whether its field is numeric, looked up once.
  struct Polje {
    int stolpec = -1;
    bool stevilcno = false;
  };
  const auto poisci = [&](const char* ime) {
    Polje p;
    const int f = m_delaj.DolociPoljeCol(ime);
    if (f == 0) return p;
    // Stolpec is the grid column that IsciDef stored in the field when the columns were bound.
    p.stolpec = s.Polja[static_cast<size_t>(f)].Stolpec;
    p.stevilcno = TipStev(s.Polja[static_cast<size_t>(f)].Tip);
    return p;
  };
  std::vector<std::pair<int, Polje>> vrednosti;
  for (const Vrednost& x : Stolpci(rekapitulacija))
    vrednosti.emplace_back(x.stolpec, poisci(x.polje));
  const Polje vredZDDV = poisci("Vred_z_DDV");
  const Polje sklopTotal = poisci("Sklop_total");
  const Polje razred = m_delaj.IdentNacin ? poisci("Razred") : Polje{};
  // The first column after those listed in Stolpci: 5 is followed by 6, 13 by 14.
  const int stolpecVrednosti = rekapitulacija ? 6 : 14;

  const auto besedilo = [&](const Polje& p, int vrstica) {
    const std::string& c = g.Cell(p.stolpec, vrstica);
    return p.stevilcno ? Stevilka(c) : c;
  };
  const auto pisi = [&](int w, int stolpec, const Polje& p, int vrstica) {
    // The grid holds Windows-1250 and the workbook takes UTF-8, so the text is converted last,
    // after any number handling.
    wb.setValue(w, stolpec, cp1250::toUtf8(besedilo(p, vrstica)));
  };

  Stevilo skupaj;
  const int zadnja = VrsticPodatkov();
  NapredekDela napredek(m_zaslon, W("Izpis PONUDBE"), zadnja);
  for (int r = 1; r <= zadnja; ++r) {
    const int w = r + kPrvaVrstica - 1;
    // The first grid row uses the template's row 8 as it stands; each later one needs a row
    // inserted, which pushes what lies below further down.
    if (r >= 2) wb.insertRow(w);
    std::string sklop = t(g.Cell(stolpec::Sklop, r));
    std::string podSklop = t(g.Cell(stolpec::Sklop_N, r));
    // Sklop stays in column 1 when Sklop_N is empty or "00", the latter printed as "0". A row with
    // "01" shows only its "01".
    if (!podSklop.empty()) {
      if (podSklop == "00")
        podSklop = "0";
      else
        sklop.clear();
    }
    wb.setValue(w, 1, cp1250::toUtf8(sklop));
    wb.setValue(w, 2, cp1250::toUtf8(podSklop));
    for (const auto& [stolpec, p] : vrednosti) pisi(w, stolpec, p, r);
    pisi(w, stolpecVrednosti, vredZDDV, r);
    if (m_delaj.IdentNacin) pisi(w, kStolpecIdent, razred, r);
    // A value that is no number adds nothing.
    if (auto x = StevilkaZaZapis(g.Cell(vredZDDV.stolpec, r), v.TestProizvajalec))
      if (auto n = Stevilo::Preberi(*x, '.')) skupaj = skupaj + *n;
    // This overwrites the Vred_z_DDV written to the same cell above, so it has to come after it.
    // The grand total is still summed from Vred_z_DDV, not from Sklop_total.
    if (podSklop.empty()) pisi(w, stolpecVrednosti, sklopTotal, r);
    // Written inside the loop, so an offer without rows gets no total line.
    if (r == zadnja)
      PisiCelico(wb, r + kPrvaVrstica + 1, stolpecVrednosti, Skupaj(skupaj), 0, kVelikostSkupaj);
    napredek.Korak(r);
  }
  // Deleting moves the columns to its right one place left, so it waits until the rows are
  // written, and the column widths are fitted after it.
  if (!m_delaj.IdentNacin) wb.deleteColumn(kStolpecIdent);
  wb.setBold(CellRange::all());
  wb.autoFitColumns(1, 1);
  wb.autoFitColumns(13, 17);
}

// Row heights are fitted to what the cells hold, so the content must be written before this runs.
void PrenosXls::ZakljuciPonudbo(xlsx::Workbook& wb) {
  wb.autoFitRows();
  wb.setVerticalAlignment(CellRange::all(), xlsx::VAlign::Top);
}

}  // namespace kelmor
