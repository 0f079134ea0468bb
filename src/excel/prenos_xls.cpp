/*
 * Copies the sheet's grid into a workbook made from a template, and runs the offer printouts
 * through the same frame. DelajXls picks template and target by mode, prepares and opens the
 * target, has it filled and finished, then saves it and hands it to the PDF writer (printouts
 * only) and to the desktop. For a sheet transfer, PisiList writes the cells and returns the last
 * column, from which ZakljuciList knows what to wrap and cap. Grid columns count from 0 and
 * workbook columns from 1, hence the many additions of one.
 */
#include "excel/prenos_xls.h"

#include <optional>

#include "data/baza.h"
#include "data/cp1250.h"
#include "data/stolpci.h"
#include "data/zaslon.h"
#include "excel/xls_koraki.h"
#include "sheet/dolgo_delo.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/stevilo.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

using xlsx::CellRange;

constexpr int kBarvaGlave = 36;
constexpr int kBarvaSklopa = 35;
constexpr double kNajvecjaSirina = 50;

const PoljeDef* Polje(const BazaSlot& s, const StolpecDef& d) {
  // Fields are numbered from 1 to StPolj; a column without such a field gives nullptr and is then
  // treated as text.
  if (d.Polje < 1 || d.Polje > s.StPolj) return nullptr;
  return &s.Polja[static_cast<size_t>(d.Polje)];
}

bool Stevilcno(const PoljeDef* p) { return p != nullptr && TipStev(p->Tip); }

// "#,##0.00" as the file format writes what a Slovenian Excel shows as "#.##0,00".
std::string FormatStevila(const StolpecDef& d, const PoljeDef& p) {
  int dec = d.Dec;
  // -99 asks for plain digits without separators; another negative value takes the decimals of the
  // field. With 2 decimals the result is "#,##0.00", with 0 it is "#,##0".
  if (dec == -99) return "###";
  if (dec < 0) dec = p.Dec;
  std::string f = "#,##0";
  if (dec > 0) f += "." + std::string(static_cast<size_t>(dec), '0');
  return f;
}

void FormatStolpca(xlsx::Workbook& wb, int k, const StolpecDef& d, const PoljeDef* p) {
  const CellRange stolpec = CellRange::column(k);
  if (!Stevilcno(p)) {
    wb.setNumberFormat(stolpec, "@");
    wb.setHorizontalAlignment(stolpec, xlsx::HAlign::Left);
    return;
  }
  wb.setNumberFormat(stolpec, FormatStevila(d, *p));
  wb.setHorizontalAlignment(stolpec, xlsx::HAlign::Right);
}

// The sub-lot of the base row shown in grid row r, as the fill read it.
std::string PodSklop(const BazaSlot& s, int r) {
  // Two lookups, grid row to base row to record, both counted from 1. A row that maps to nothing
  // gives an empty text, which PisiList takes for a lot row.
  if (r < 1 || static_cast<size_t>(r) >= s.VrsticaMap.size()) return {};
  const int b = s.VrsticaMap[static_cast<size_t>(r)];
  if (b < 1 || static_cast<size_t>(b) >= s.Vrstice.size()) return {};
  return cp1250::trim(s.Vrstice[static_cast<size_t>(b)].Sklop_N);
}

// PisiCelico's formats for a range of cells: bold, the fill when given, no wrap, top.
void OblikujKotPisiCelico(xlsx::Workbook& wb, const CellRange& r, int barva) {
  wb.setBold(r);
  // A colour of 0 means no fill, as for ordinary item rows.
  if (barva > 0) wb.setFillColorIndex(r, barva);
  wb.setWrapText(r, false);
  wb.setVerticalAlignment(r, xlsx::VAlign::Top);
}

// Wrapped columns stay at most 50 characters wide.
void OmejiSirine(xlsx::Workbook& wb, int prvi, int zadnji) {
  for (int k = prvi + 1; k <= zadnji + 1; ++k)
    if (wb.columnWidth(k) > kNajvecjaSirina) wb.setColumnWidth(k, kNajvecjaSirina);
}

}  // namespace

PrenosXls::PrenosXls(TKELMOR_DELAJ& delaj, Zaslon& zaslon) : m_delaj(delaj), m_zaslon(zaslon) {}

void PrenosXls::SpeedButton6Click() {
  DolgoDelo dd(m_delaj);
  DelajXls("");
}

std::string PrenosXls::Predloga(const std::string& mode) const {
  const std::string& pot = m_delaj.VSTOP.PotExe;
  // Has to come before the prefix test, which "PONUDBA_REK" would pass too. The test is harmless
  // for the empty mode: compare() then sees a shorter text and reports a difference.
  if (mode == "PONUDBA_REK") return pot + "abcdef_rek.xlsx";
  if (mode.compare(0, 7, "PONUDBA") == 0) return pot + "abcdef.xlsx";
  return pot + "Izvoz.xlsx";
}

std::string PrenosXls::Cilj(const std::string& mode) const {
  const std::string& pot = m_delaj.VSTOP.PotExe;
  if (mode == "PONUDBA_REK") return pot + "Ponudbeni_predračun_rekapitulacija.xlsx";
  if (mode.compare(0, 7, "PONUDBA") == 0) return pot + "Ponudbeni_predračun_razčlenjen.xlsx";
  const BazaSlot& s = m_delaj.VSTOP.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  return pot + cp1250::toUtf8(BrezSpecChar(s.Naslov)) + ".xlsx";
}

void PrenosXls::DelajXls(const std::string& mode) {
  const bool ponudba = mode.compare(0, 7, "PONUDBA") == 0;
  const std::string cilj = Cilj(mode);
  if (!PripraviDatoteko(m_delaj, m_zaslon, m_delaj.VSTOP.PotExe, Predloga(mode), cilj)) return;
  std::optional<xlsx::Workbook> wb = OdpriZaPisanje(m_delaj, m_zaslon, cilj);
  if (!wb) return;
  if (ponudba) {
    PisiPonudbo(*wb, mode == "PONUDBA_REK");
    ZakljuciPonudbo(*wb);
  } else {
    // The argument is evaluated first, so the cells are all written before the list is finished.
    ZakljuciList(*wb, 0, PisiList(*wb));
  }
  BrisiIdent(*wb, m_delaj.IdentNacin);
  // The PDF writer and the desktop program both get the file by its path, so it must be on disk
  // before them.
  wb->save();
  if (ponudba && m_pdf != nullptr) m_pdf->Shrani(cilj);
  DatRun(m_zaslon, "", cilj, "");
}

std::string PrenosXls::Stevilka(const std::string& t) const {
  // A text that is no number goes as it stands.
  return StevilkaZaZapis(t, m_delaj.VSTOP.TestProizvajalec).value_or(cp1250::trim(t));
}

int PrenosXls::VrsticPodatkov() const {
  const BazaSlot& s = m_delaj.VSTOP.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  const int n = m_delaj.SG_TEMPLATE_POM.RowCount() - 1;
  // Only a single data row can be the placeholder of an empty view. It counts when it maps to a
  // base row from 1 to ROW; with VrsticaMap[1] at 0 the result is 0 and just the heading is
  // written.
  if (n != 1 || s.VrsticaMap.size() < 2) return n;
  const int b = s.VrsticaMap[1];
  return b >= 1 && b <= s.ROW ? n : 0;
}

int PrenosXls::PisiList(xlsx::Workbook& wb) {
  const BazaSlot& s = m_delaj.VSTOP.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  const StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const int stTotal = m_delaj.PoljeIndex("Sklop_Total");
  wb.setNumberFormat(CellRange::column(1), "@");

  // The columns that go to the workbook, in order; the others leave no gap.
  struct Stolpec {
    int c;
    const StolpecDef* def;
    const PoljeDef* polje;
  };
  std::vector<Stolpec> stolpci;
  for (int c = 0; c < g.ColCount(); ++c) {
    if (!s.ImaStolpec(c)) continue;
    const StolpecDef& d = s.Stolpec(c);
    // Columns marked "N" or with a width of -999 or less stay out. If grid columns 0, 2 and 5
    // remain, they become workbook columns 1, 2 and 3.
    if (d.Xls == "N" || d.Sirina <= -999) continue;
    stolpci.push_back({c, &d, Polje(s, d)});
  }

  const int zadnja = VrsticPodatkov();
  const int zadnjiStolpec = static_cast<int>(stolpci.size());
  NapredekDela napredek(m_zaslon, W("Prenos v XLS"), zadnja);
  // Row 0 is the heading. Without columns the loop is skipped, as the row range below would end at
  // column 0.
  for (int r = 0; r <= zadnja && zadnjiStolpec > 0; ++r) {
    int barva = kBarvaGlave;
    if (r >= 1) barva = cp1250::trim(g.Cell(stolpec::Sklop_N, r)).empty() ? kBarvaSklopa : 0;
    // Read from the base row, whereas the colour above goes by the grid's own cell.
    const bool naSklopu = r >= 1 && PodSklop(s, r).empty();
    int k = 0;
    for (const Stolpec& st : stolpci) {
      ++k;
      std::string t = g.Cell(st.c, r);
      if (r == 0) {
        t = NaslovGlave(t);
      } else {
        // The lot total is kept on lot rows only and cleared on item rows; nothing is cleared when
        // the column index is not positive.
        if (st.c == stTotal && stTotal > 0 && !naSklopu) t.clear();
        if (Stevilcno(st.polje)) t = Stevilka(t);
      }
      wb.setValue(r + 1, k, cp1250::toUtf8(t));
    }
    // What PisiCelico and the border give each cell, given to the row's cells at once.
    const CellRange vrstica{r + 1, 1, r + 1, zadnjiStolpec};
    OblikujKotPisiCelico(wb, vrstica, barva);
    wb.setThinBorders(vrstica);
    // Formats apply to whole columns, so setting them once, with the heading, is enough.
    if (r == 0)
      for (int j = 0; j < zadnjiStolpec; ++j)
        FormatStolpca(wb, j + 1, *stolpci[static_cast<size_t>(j)].def,
                      stolpci[static_cast<size_t>(j)].polje);
    napredek.Korak(r);
  }
  // Gives -1 when no column was written, which makes ZakljuciList pass over its column ranges.
  return static_cast<int>(stolpci.size()) - 1;
}

void PrenosXls::ZakljuciList(xlsx::Workbook& wb, int prvi, int zadnji) {
  wb.freezeFirstRow();
  if (zadnji >= prvi) {
    // Turns wrapping back on, after PisiList switched it off for each row it wrote.
    wb.setWrapText(CellRange::columns(prvi + 1, zadnji + 1));
    const CellRange glava{1, prvi + 1, 1, zadnji + 1};
    wb.setWrapText(glava);
    wb.setThinBorders(glava);
  }
  wb.setVerticalAlignment(CellRange::all(), xlsx::VAlign::Top);
  // The layer fits widths and heights from the content alone, so fitting once, after the
  // formats, ends where fitting before and after them would; wrapped columns keep their cap.
  wb.autoFitColumns();
  OmejiSirine(wb, prvi, zadnji);
  // Last, because a column narrowed by the cap wraps into more lines and needs taller rows.
  wb.autoFitRows();
}

}  // namespace kelmor
