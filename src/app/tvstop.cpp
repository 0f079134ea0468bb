/*
 * Drives the entry window: it loads the configuration and bases, takes the bidder's details, opens
 * the sheet window, and closes or reopens the entry. FormCreate sets the mode and paths, and
 * FormActivate then loads; in the export mode the bases may instead come later from a folder
 * chosen in SBBazaClick. Tag ties these together: it is 1 only after a successful load, and
 * VstopPOM refuses to go on while it is 0. Header changes go through ZapisiVGlavo, which reports a
 * failure itself.
 */
#include "tvstop.h"

#include <climits>
#include <ctime>

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor {
namespace {

// The local date as dd.mm.yyyy, for example 05.03.2024.
std::string SistemskiDatum() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
  return buf;
}

// Folder of the file with its trailing slash, or "./" for a bare name, so the result is never
// empty and can be put straight before a file name.
std::string MapaDatoteke(const std::string& pot) {
  const size_t p = pot.rfind('/');
  return p == std::string::npos ? std::string("./") : pot.substr(0, p + 1);
}

}  // namespace

TVSTOP::TVSTOP(Zaslon& zaslon, VstopOkna& okna, TKELMOR_DELAJ& delaj, VstopFunkcije& funkcije)
    : Danes(SistemskiDatum), m_zaslon(zaslon), m_okna(okna), m_delaj(delaj), m_funkcije(funkcije) {}

void TVSTOP::FormCreate(const std::string& parameter, const std::string& potExe) {
  // The sheet's number format ("," decimal, "." thousands) is fixed in the core, not the locale.
  Nacin = cp1250::trim(cp1250::fromUtf8(parameter));
  // A lone "?" counts as no parameter.
  if (Nacin == "?") Nacin.clear();
  const bool izvoz = IzvozNacin();
  PoljaPonudnikaOmogocena = !izvoz;
  BBZakOmogocen = !izvoz;
  SBBazaViden = izvoz;
  Button1Viden = izvoz;
  MemoMacroViden = izvoz;
  DolBloka = kDolBloka;
  PotExe = potExe;
  PotBaza = PotExe + "Baza/";
  Tag = 0;
  ZadnjaNapaka.clear();
  BazeOK = true;
}

void TVSTOP::FormActivate() {
  // Once the data is loaded, later activations do nothing; while Tag is 0, each one tries to load
  // again.
  if (Tag != 0) return;
  m_zaslon.Osvezi();
  {
    // The inner block ends `z` before any message is shown.
    Zaposlenost z(m_zaslon);
    CitajIni();
  }
  if (BazeOK) {
    Tag = 1;
    omogociPolja();
    PripraviDelo();
    return;
  }
  // The export mode waits for a bidder folder, but a configuration that cannot be read or
  // defines no base leaves nothing to wait for.
  if (IzvozNacin() && ZadnjaNapaka.empty()) return;
  m_zaslon.Pisk();
  m_zaslon.Sporocilo(ZadnjaNapaka);
  m_okna.ZapriVstop();
}

void TVSTOP::PripraviDelo() {
  m_delaj.IdentNacin = Ident == "1";
  m_delaj.SpeedButton32Viden = Rekap == "D";
  m_delaj.TrenutnaBaza = 1;
  m_delaj.Pripravi();
}

void TVSTOP::CitajIni() {
  // The qualified name calls the base class's reader; without it this method would call itself.
  // The rest carries the settings just read over to the sheet window.
  VstopPodatki::CitajIni();
  m_delaj.SB_ZAVIHEK.Viden = !Zavihki.empty();
  m_delaj.SB_ZAVIHEK.Items.clear();
  if (!Zavihki.empty()) {
    // The entry for all areas comes first, so Zavihki[0] sits at item 1 and item 0 is selected at
    // the start.
    m_delaj.SB_ZAVIHEK.Items.push_back(W("VSA PODROČJA"));
    for (const auto& z : Zavihki) m_delaj.SB_ZAVIHEK.Items.push_back(z);
  }
  m_delaj.SB_ZAVIHEK.ItemIndex = 0;

  // Stays false while CBDO is being set and turns true last, so code that checks it can tell this
  // setup from a user's click.
  m_delaj.CBDOPripravljen = false;
  m_delaj.CBDO.Checked = false;
  m_delaj.CBDO.Viden = false;
  if (!DOLGIOPIS.empty() && DOLGIOPIS[0] == 'D') {
    m_delaj.CBDO.Viden = true;
    // The first letter shows the box and the second ticks it: "DD" gives it ticked, "D" unticked,
    // and anything not starting with "D" hides it.
    m_delaj.CBDO.Checked = DOLGIOPIS.size() > 1 && DOLGIOPIS[1] == 'D';
  }
  m_delaj.PanelDOViden = m_delaj.CBDO.Checked;
  m_delaj.CBDOPripravljen = true;
}

// Changes `polje` only when the text passes PreveriVnos; after a refusal the old value stays.
bool TVSTOP::VnosPonudnika(std::string& polje, std::string_view utf8) {
  if (!PoljaPonudnikaOmogocena) return false;
  std::string besedilo;
  if (const std::string napaka = PreveriVnos(utf8, besedilo); !napaka.empty()) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(napaka);
    return false;
  }
  polje = std::move(besedilo);
  return true;
}

void TVSTOP::BitBtn1Click() {
  m_delaj.IdentNacin = Ident == "1";
  VstopPOM();
}

// Opens the sheet window once data is loaded and all three bidder fields are filled. The fields
// are written to the header of every base first.
void TVSTOP::VstopPOM() {
  const bool izvoz = IzvozNacin();
  m_delaj.Panel24Viden = izvoz;
  m_delaj.Panel25Viden = izvoz;
  // The institution must choose a bidder before anything else can be asked of it.
  if (Tag == 0) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(
        W("Podatki ponudnika niso naloženi. Izberite datoteko .baz ponudnika "
          "z gumbom \"IzberiPonudnika\"."));
    return;
  }
  Firma = cp1250::trim(Edit_NAZIV);
  DS = cp1250::trim(Edit_DS);
  Kontakt = cp1250::trim(Edit_KONTAKT);
  if (Firma.empty() || DS.empty() || Kontakt.empty()) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(W("Obvezno navesti Naziv ponudnika, D.Š. Ponudnika in Kontakt ponudnika!"));
    return;
  }
  const std::string danes = Danes();
  // The first failed write ends the whole step. ZapisiVGlavo has already shown the message, so
  // nothing more is said and the sheet window stays closed.
  for (int s = 1; s <= StBaz; ++s)
    if (!ZapisiVGlavo(s, "FIRMA", Firma) || !ZapisiVGlavo(s, "DS", DS) ||
        !ZapisiVGlavo(s, "DAT_INI", danes) || !ZapisiVGlavo(s, "KONTAKT", Kontakt))
      return;

  m_delaj.TrenutnaBaza = 1;
  m_delaj.Caption = W("KELMOR : ") + Edit_NazivKelmora;
  m_delaj.TS_POMCaption = Baze[1].Naslov;
  {
    Zaposlenost z(m_zaslon);
    m_delaj.NapolniSG("", "");
  }
  m_delaj.POM_JeSklop(m_delaj.SG_TEMPLATE_POM.Col());
  m_okna.PrikaziDelaj();
}

void TVSTOP::BitBtn2Click() { m_okna.ZapriVstop(); }

void TVSTOP::Button1Click() {
  if (IzvozNacin()) m_funkcije.XlsZasciti();
}

void TVSTOP::SBBazaClick() {
  const std::string izbrana =
      m_zaslon.IzberiDatoteko(kFilterBaz, PotPonudnika.empty() ? PotExe : PotPonudnika, "");
  if (izbrana.empty()) return;
  // Cleared before the old bases are closed, so a failed load leaves VstopPOM refusing to go on.
  Tag = 0;
  PotPonudnika = MapaDatoteke(izbrana);
  for (int s = 1; s <= StBaz; ++s) {
    BazaSlot& slot = Baze[static_cast<size_t>(s)];
    if (slot.Status == "OK") slot.Dat->zapri();
    slot.Status.clear();
    // CBZ slots keep their own path; the others move to the chosen folder.
    if (slot.Vrsta != "CBZ") slot.Pot = PotPonudnika;
  }
  bool ok = false;
  {
    Zaposlenost z(m_zaslon);
    // With no slot configured the load is not attempted and counts as failed.
    ok = StBaz > 0 && NapolniBaze();
  }
  if (!ok) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(W("Podatkov ponudnika iz mape " + PotPonudnika + " ni mogoče naložiti:\n") +
                       ZadnjaNapaka);
    return;
  }
  Tag = 1;
  omogociPolja();
  PripraviDelo();
  BazeOK = true;
}

// Toggles the entry. Closing stamps today's date and raises the version; reopening, after
// confirmation, clears the date and leaves the version alone.
void TVSTOP::BBZakClick() {
  // Only the bidder closes and reopens; in the export mode the entry always counts as closed.
  if (IzvozNacin()) return;
  const bool zaprt = Zakljucen();
  if (zaprt &&
      !m_zaslon.Potrdi(W("Vnos podatkov je bil zaključen:\n  - če je bila ponudba že izpisana "
                         "potem verzija ne bo pravilna\n\nŽeliš odpreti ponovno vnos podatkov "
                         "(OK)?")))
    return;
  const std::string datum = zaprt ? std::string() : Danes();
  // An empty version marks a reopening. The next one is computed once, before the loop, so every
  // base gets the same number instead of one more per base.
  const std::string verzija = datum.empty() ? std::string() : NaslednjaVerzija(Edit_Ver);
  Edit_Zak = datum;
  omogociPolja();
  for (int s = 1; s <= StBaz; ++s) {
    if (!ZapisiVGlavo(s, "DAT_ZAK", Edit_Zak)) return;
    if (verzija.empty()) continue;
    Edit_Ver = verzija;
    if (!ZapisiVGlavo(s, "VERZIJA", Edit_Ver)) return;
  }
}

bool TVSTOP::ZapisiVGlavo(int s, const std::string& key, const std::string& value) {
  // PopraviPolje returns an empty text on success and otherwise the message to show.
  const std::string napaka = PopraviPolje(s, 0, value, key, DolBloka);
  if (napaka.empty()) return true;
  m_zaslon.Pisk();
  m_zaslon.Sporocilo(napaka);
  return false;
}

// Reads an optional sign and the leading digits, ignores what follows, and adds one: "7" gives
// "8", "7a" gives "8", "" gives "1" and "-3" gives "-2".
std::string TVSTOP::NaslednjaVerzija(const std::string& ver) {
  const std::string t = cp1250::trim(ver);
  size_t i = 0;
  bool minus = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
  long long n = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    const int d = t[i] - '0';
    // Keeps n * 10 + d at or below LLONG_MAX - 1, so the final n + 1 still fits.
    if (n > (LLONG_MAX - 1 - d) / 10) {
      n = LLONG_MAX - 1;  // an absurd version saturates instead of overflowing
      break;
    }
    n = n * 10 + d;
  }
  if (minus) n = -n;
  return std::to_string(n + 1);
}

}  // namespace kelmor
