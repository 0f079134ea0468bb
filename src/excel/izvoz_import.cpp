/*
 * Writes the bidder's cells from the sheet grid into a fresh copy of the import template and opens
 * that copy. The click handler lets only the unfiltered view through, and then the steps run in a
 * fixed order: check the template, delete the old copy, open the template, walk the rows, save
 * under the copy's name, start it. A failure to delete, open or save shows a message and ends the
 * run, so the user is shown a copy only after a completed save. Screen texts are Windows-1250,
 * while paths and cell values are UTF-8.
 */
#include "excel/izvoz_import.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "excel/napaka_zvezka.h"
#include "excel/prehod_vrstic.h"
#include "excel/xls_koraki.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/stevilo.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

constexpr int kPrviPonudnikov = 7;  // columns A to F belong to the tender

}  // namespace

bool OK_IZBOR(const TKELMOR_DELAJ& delaj) {
  return delaj.RadioButton1Checked && delaj.SB_ZAVIHEK.ItemIndex == 0;
}

IzvozImport::IzvozImport(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, Zaslon& zaslon,
                         ZaslonLista& zaslonLista)
    : m_vstop(vstop), m_delaj(delaj), m_zaslon(zaslon), m_zaslonLista(zaslonLista) {}

std::string IzvozImport::Predloga() const { return m_vstop.PotExe + "IMPORT.xlsx"; }
std::string IzvozImport::Kopija() const { return m_vstop.PotExe + "IMPORT_PONUDNIK.xlsx"; }

void IzvozImport::SpeedButton29Click() {
  if (!OK_IZBOR(m_delaj)) {
    m_delaj.SMMoj(
        W("Za EXPORT v XLS morajo biti izbrana VSA PODROČJA in Vsi sklopi (gumb Prikaz "
          "sklopov) !"));
    return;
  }
  DelajXLS_EXPORT();
}

void IzvozImport::DelajXLS_EXPORT() {
  const std::string predloga = Predloga();
  const std::string kopija = Kopija();
  std::error_code e;
  if (!fs::is_regular_file(predloga, e)) {
    m_zaslon.SporociloLevoZgoraj(W("Ni template xls ") + cp1250::fromUtf8(predloga));
    return;
  }
  // The status of the link itself is asked for, so a symbolic link whose target is gone still
  // counts as an old copy and gets removed.
  if (fs::exists(fs::symlink_status(kopija, e))) {
    // A copy open in LibreOffice would go on showing the old one after ours replaced it.
    std::string zakaj = ZaklenjenaZaPisanje(kopija);
    if (zakaj.empty() && !fs::remove(kopija, e)) zakaj = e.message();
    if (!zakaj.empty()) {
      m_zaslon.Pisk();
      m_zaslon.SporociloLevoZgoraj(W("Ne morem brisati starega xls ") +
                                   cp1250::fromUtf8(kopija + "\n" + zakaj));
      return;
    }
  }
  auto neOdpre = [&](const std::string& zakaj) {
    m_zaslon.Pisk();
    m_zaslon.SporociloLevoZgoraj(W("Ne morem odpreti template : ") + cp1250::fromUtf8(predloga) +
                                 "\n" + zakaj);
  };
  // Held in an optional because the workbook must outlive the try block, while the busy state z
  // ends with it, before a handler shows its message.
  std::optional<xlsx::Workbook> wb;
  try {
    Zaposlenost z(m_zaslon);
    wb.emplace(xlsx::Workbook::open(fs::path(predloga)));
  } catch (const xlsx::XlsxError& napaka) {
    return neOdpre(ZaslonskoBesediloZvezka(napaka));
  } catch (const std::exception& napaka) {
    return neOdpre(ZaslonskoBesedilo(napaka));
  }

  const BazaSlot& s = m_vstop.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  {
    PrehodVrstic prehod(m_delaj, m_zaslonLista, false);
    NapredekDela napredek(m_zaslon, W("EXPORT v XLS - priprava za IMPORT"), g.RowCount() - 1);
    // A row that fails its check keeps the selection and has shown its message once; asking
    // again at every further row would only repeat it.
    bool izbira = true;
    for (int r = 1; r < g.RowCount(); ++r) {
      if (izbira && !g.MoveToRow(r)) izbira = false;
      for (int c = 6; c <= 13; ++c) {
        // A zero-width column is hidden in the grid and is not exported either.
        if (c == 11 || !s.ImaStolpec(c) || g.ColWidth(c) == 0) continue;
        const StolpecDef& d = s.Stolpec(c);
        // Keeps the tender's columns untouched: a target of 6 (F) is skipped, 7 (G) is the first
        // one written.
        if (d.XlsStolpec < kPrviPonudnikov) continue;
        std::string t = g.Cell(c, r);
        // Numeric fields are converted for the workbook; a text that is no number goes trimmed, as
        // the bidder typed it.
        if (d.Polje > 0 && TipStev(s.Polja[static_cast<size_t>(d.Polje)].Tip))
          t = StevilkaZaZapis(t, m_vstop.TestProizvajalec).value_or(cp1250::trim(t));
        // Rows are matched by position alone, grid row 1 to workbook row 2, which is why a
        // filtered view is refused. An empty text writes nothing and leaves the template's cell as
        // it is.
        if (!t.empty()) wb->setValue(r + 1, d.XlsStolpec, cp1250::toUtf8(t));
      }
      napredek.Korak(r);
    }
    // Refused lot writes are reported, but the export still goes on to save.
    const std::string napaka = prehod.Zakljuci();
    if (!napaka.empty()) m_delaj.SMMoj(napaka);
  }

  auto neShrani = [&](const std::string& zakaj) {
    m_zaslon.Pisk();
    m_zaslon.SporociloLevoZgoraj(W("Ne morem shraniti ") + cp1250::fromUtf8(kopija) + "\n" + zakaj);
  };
  try {
    Zaposlenost z(m_zaslon);
    wb->saveAs(fs::path(kopija));
  } catch (const xlsx::XlsxError& napaka) {
    return neShrani(ZaslonskoBesediloZvezka(napaka));
  } catch (const std::exception& napaka) {
    return neShrani(ZaslonskoBesedilo(napaka));
  }
  m_zaslon.Osvezi();
  DatRun(m_zaslon, m_vstop.PotExe, "IMPORT_PONUDNIK.xlsx", "");
}

}  // namespace kelmor
