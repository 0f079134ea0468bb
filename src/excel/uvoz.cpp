#include "excel/uvoz.h"

#include <set>
#include <utility>

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "excel/izvoz_import.h"
#include "excel/napaka_zvezka.h"
#include "excel/prehod_vrstic.h"
#include "excel/xls_koraki.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/panel_import.h"
#include "sheet/stevilo.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

constexpr const char* kFilter = "Delovni zvezek Excel (*.xlsx)|*.xlsx";
constexpr int kPrviPonudnikov = 7;  // the bidder's columns start at G
constexpr int kZadnjiNapis = 998;   // captions are looked for up to this column

const std::string kZvezdice(34, '*');
const std::string kCrte(43, '-');

// One cell as the import reads it: the displayed text, trimmed, in Windows-1250; or why it
// cannot be read (a formula whose value was never computed, a character the files cannot hold).
struct Celica {
  std::string besedilo;
  std::string napaka;
};

Celica Beri(const xlsx::Workbook& wb, int r, int c) {
  Celica out;
  const std::string prikaz = wb.displayText(r, c);
  if (prikaz.empty()) {
    const xlsx::CellValue v = wb.value(r, c);
    if (!v.formula.empty() && v.kind == xlsx::CellValue::Kind::Empty)
      out.napaka = W("celica ") + CellRC(r, c) +
                   W(" ima formulo brez izračunane vrednosti (zvezek shranite v preglednici)");
    return out;
  }
  std::string t;
  const std::string napaka = PreveriVnos(prikaz, t);
  if (!napaka.empty())
    out.napaka = W("celica ") + CellRC(r, c) + ": " + napaka;
  else
    out.besedilo = cp1250::trim(t);
  return out;
}

std::string BrezPik(std::string t) {
  std::erase(t, '.');
  return t;
}

// A sheet message on one report line.
std::string EnaVrstica(std::string t) {
  for (char& z : t)
    if (z == '\n' || z == '\r') z = ' ';
  return t;
}

}  // namespace

Uvoz::Uvoz(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, PanelImport& porocilo, Zaslon& zaslon,
           ZaslonLista& zaslonLista)
    : m_vstop(vstop),
      m_delaj(delaj),
      m_porocilo(porocilo),
      m_zaslon(zaslon),
      m_zaslonLista(zaslonLista) {}

void Uvoz::SpeedButton28Click() {
  if (m_vstop.Zakljucen()) {
    m_delaj.SMMoj(W("Za uvoz ne sme biti vnos kelmora ZAKLJUČEN !"));
    return;
  }
  if (!OK_IZBOR(m_delaj)) {
    m_delaj.SMMoj(
        W("Za IMPORT iz XLS morajo biti izbrana VSA PODROČJA in Vsi sklopi (gumb Prikaz "
          "sklopov) !"));
    return;
  }
  // The row being edited is saved first, as any move would; one that fails its check keeps
  // the bidder there with the check's message, and nothing is imported over it.
  if (!m_delaj.ShraniTrenutnoVrstico()) return;
  m_delaj.NastaviUndo(m_delaj.SG_TEMPLATE_POM.Row());

  const std::string pot = m_zaslon.IzberiDatoteko(kFilter, m_vstop.PotExe, "IMPORT_PONUDNIK.xlsx");
  if (pot.empty()) return;
  auto neOdpre = [&](const std::string& zakaj) {
    m_zaslon.Pisk();
    m_zaslon.SporociloLevoZgoraj(W("Ne morem odpreti XLS datoteke") + "\n" + zakaj);
  };
  std::optional<xlsx::Workbook> wb;
  try {
    Zaposlenost z(m_zaslon);
    wb.emplace(xlsx::Workbook::open(std::filesystem::path(pot)));
  } catch (const xlsx::XlsxError& e) {
    return neOdpre(ZaslonskoBesediloZvezka(e));
  } catch (const std::exception& e) {
    return neOdpre(ZaslonskoBesedilo(e));
  }
  Uvozi(*wb);
}

bool Uvoz::Stevilcni(int c) const { return c >= StolpecEM() && c <= m_zadnji; }
int Uvoz::StolpecEM() const { return m_delaj.IdentNacin ? 11 : 10; }

void Uvoz::Napaka(int r, const std::string& sporocilo) {
  m_uspeh = false;
  m_porocilo.DodajNapako(W("V vrstici ") + std::to_string(r) + " je napaka : " + sporocilo);
  m_porocilo.Dodaj(kCrte);
}

void Uvoz::Uvozi(const xlsx::Workbook& wb) {
  Zaposlenost z(m_zaslon);
  m_porocilo.Viden = true;
  m_porocilo.Pocisti();
  m_uspeh = true;
  m_vrstice.clear();
  m_zaslon.Osvezi();

  PreveriStolpce(wb);
  if (m_uspeh) PreveriVrstice(wb);
  if (m_uspeh) {
    m_porocilo.Dodaj("VSE OK : izvajam import");
    m_porocilo.Dodaj(kZvezdice);
    Uveljavi();
  }
  m_vrstice.clear();

  m_zaslon.Pisk();
  m_zaslon.Osvezi();
  m_zaslon.Obvestilo("KONEC IMPORT");
  StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  if (g.RowCount() > 1) g.MoveTo(6, 1);
  m_zaslon.Osvezi();
}

void Uvoz::PreveriStolpce(const xlsx::Workbook& wb) {
  // Each workbook column belongs to the first grid column that names it.
  const BazaSlot& s = m_vstop.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  const StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  m_stolpci.assign(kZadnjiNapis + 1, -1);
  int zadnjiLista = 0;
  for (int c = 0; c < g.ColCount(); ++c) {
    if (!s.ImaStolpec(c)) continue;
    const int x = s.Stolpec(c).XlsStolpec;
    if (x < 1 || x > kZadnjiNapis || m_stolpci[static_cast<size_t>(x)] >= 0) continue;
    m_stolpci[static_cast<size_t>(x)] = c;
    zadnjiLista = std::max(zadnjiLista, x);
  }

  m_zadnji = 0;
  for (int c = 1; c <= kZadnjiNapis; ++c) {
    std::string napis = cp1250::fromUtf8(cp1250::trim(wb.displayText(1, c)));
    if (napis.empty()) break;
    m_zadnji = c;
    std::erase_if(napis, [](char z) { return z == '\n' || z == '\r' || z == '\t'; });
    const int gc = m_stolpci[static_cast<size_t>(c)];
    std::string pricakovan = gc >= 0 ? s.Stolpec(gc).Naslov : std::string();
    std::erase(pricakovan, '&');
    if (napis != pricakovan) {
      m_porocilo.DodajNapako("Nepravilni stolpec " + std::to_string(c) + ":" + napis);
      m_uspeh = false;
    }
  }
  // A column the sheet has but the workbook lost at its end is as wrong as a changed caption.
  if (m_zadnji < zadnjiLista) {
    m_porocilo.DodajNapako("Nepravilni stolpec " + std::to_string(m_zadnji + 1) + ":");
    m_uspeh = false;
  }
  if (!m_uspeh) return;
  m_porocilo.Dodaj("Stolpci so pravilni !");
  m_porocilo.Dodaj(kCrte);
}

void Uvoz::PreveriVrstice(const xlsx::Workbook& wb) {
  const int pricakovano = std::atoi(m_delaj.EditVseh_POM.c_str()) + 2;
  const int zadnja = wb.lastRow();
  NapredekDela napredek(m_zaslon, W("Preverjanje vrstic zvezka"), std::max(zadnja - 1, 0));
  // The data rows end at the first empty cell of column A; the workbook's own size bounds them.
  int r = 2;
  for (; r <= zadnja; ++r) {
    const Celica a = Beri(wb, r, 1);
    if (a.besedilo.empty() && a.napaka.empty()) break;
    PreveriVrstico(wb, r);
    napredek.Korak(r - 1);
  }
  if (r == pricakovano) {
    m_porocilo.Dodaj(W("Vrstic je pravilno število !"));
  } else {
    m_uspeh = false;
    m_porocilo.DodajNapako(r < pricakovano ? W("Vrstic je premalo !") : W("Vrstic je preveč !"));
  }
  m_porocilo.Dodaj(kCrte);
}

void Uvoz::PreveriVrstico(const xlsx::Workbook& wb, int r) {
  const int L = m_zadnji;
  Vrstica v;
  v.r = r;
  std::vector<std::string> celicne;  // cells that cannot be read

  std::string ddv;
  const Celica stopnja = Beri(wb, r, L);
  if (!stopnja.besedilo.empty() && stopnja.besedilo != "22,0" && stopnja.besedilo != "9,5")
    ddv = W("Napačni DDV");

  std::string stevilo;
  int praznih = 0;
  const int zadnjiObvezni = std::min(L, m_delaj.IdentNacin ? 13 : 12);
  for (int c = kPrviPonudnikov; c <= L; ++c) {
    const Celica celica = Beri(wb, r, c);
    std::string t = c >= 11 ? BrezPik(celica.besedilo) : celica.besedilo;
    if (!celica.napaka.empty()) {
      celicne.push_back(celica.napaka);
    } else if (c <= zadnjiObvezni && t.empty()) {
      ++praznih;
    }
    if (Stevilcni(c) && !t.empty()) {
      const auto n = Stevilo::Preberi(t, ',');
      if (!n)
        stevilo = W("napačno število !");
      else if (c == StolpecEM() && *n < Stevilo::Celo(1))
        stevilo = W("št.EM v PAK. mora biti večje od 0");
    }
    // The sheet reads a number with the roles of "." and "," exchanged under this switch.
    if (Stevilcni(c) && m_vstop.TestProizvajalec == "?????")
      TKELMOR_DELAJ::MenjajString(t, ",", ".");
    v.besedila.push_back(std::move(t));
  }

  const int obveznih = zadnjiObvezni - kPrviPonudnikov + 1;
  if (praznih == 0 && celicne.empty()) {
    if (!stevilo.empty()) Napaka(r, stevilo);
    if (!ddv.empty()) Napaka(r, ddv);
  } else if (praznih > 0 && praznih < obveznih) {
    Napaka(r, W("vsa obvezna polja morajo biti izpolnjena !") +
                  " vseh napak=" + std::to_string(praznih));
  }
  for (const std::string& n : celicne) Napaka(r, n);
  m_vrstice.push_back(std::move(v));
}

void Uvoz::Uveljavi() {
  StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  PrehodVrstic prehod(m_delaj, m_zaslonLista, true);
  NapredekDela napredek(m_zaslon, W("Uvoz vrednosti v list"), static_cast<int>(m_vrstice.size()));

  std::set<std::pair<int, std::string>> zapisane;  // (workbook row, message) already reported
  std::set<int> zavrnjene;                         // workbook rows the sheet refused
  const auto zabelezi = [&](int k, const std::vector<std::string>& sporocila) {
    for (const std::string& s : sporocila) {
      if (s.empty() || !zapisane.emplace(k + 1, s).second) continue;
      zavrnjene.insert(k + 1);
      m_porocilo.DodajNapako(W("V vrstici ") + std::to_string(k + 1) +
                             " je napaka : " + EnaVrstica(s));
    }
  };
  // One move of the current cell; a row the sheet will not let go of stays as it was before
  // the import (its undo copy, the stored values), so that the rows after it still go in.
  const auto premakni = [&](int col, int k) {
    const int prej = g.Row();
    bool ok = g.MoveTo(col, k);
    zabelezi(prej, prehod.Sporocila());
    if (ok || g.Row() == k) return true;
    const int ostala = g.Row();
    m_delaj.Preklici("R");
    ok = g.MoveTo(col, k);
    zabelezi(ostala, prehod.Sporocila());
    return ok;
  };

  const int L = m_zadnji;
  for (size_t i = 0; i < m_vrstice.size(); ++i) {
    const Vrstica& v = m_vrstice[i];
    const int k = v.r - 1;
    std::string uvozeno = std::to_string(v.r) + ":" + "Import = ";
    for (int c = kPrviPonudnikov; c <= L; ++c) {
      const std::string& t = v.besedila[static_cast<size_t>(c - kPrviPonudnikov)];
      uvozeno += "/" + t;
      const int gc = m_stolpci[static_cast<size_t>(c)];
      if (gc < 0 || k >= g.RowCount()) continue;
      if (!premakni(gc, k)) {
        m_porocilo.DodajNapako(W("Uvoz je ustavljen v vrstici ") + std::to_string(v.r));
        m_uspeh = false;
        return;
      }
      g.SetCell(gc, k, t);
    }
    m_porocilo.Dodaj(uvozeno);
    napredek.Korak(static_cast<int>(i) + 1);
  }
  // Leaving the last row stores it too.
  if (g.RowCount() > 1) premakni(6, 1);
  const std::string napaka = prehod.Zakljuci();
  zabelezi(g.Row(), prehod.Sporocila());
  if (!napaka.empty()) m_porocilo.DodajNapako(EnaVrstica(napaka));
  m_porocilo.Dodaj(kZvezdice);
  m_porocilo.Dodaj(W("KONČAN UVOZ"));
  if (!zavrnjene.empty() || !napaka.empty()) {
    m_uspeh = false;
    m_zaslon.Sporocilo(W("List ni sprejel vseh uvoženih vrednosti: vrstic z napako je ") +
                       std::to_string(zavrnjene.size()) +
                       W(". Te vrstice so ostale, kot so bile; vrstice in sporočila so v "
                         "poročilu."));
  }
}

}  // namespace kelmor
