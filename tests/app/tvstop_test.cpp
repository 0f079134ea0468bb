/*
 * Drives the entry window through its click handlers, with no real windows: a test builds a tender
 * folder on disk, starts the program's objects on it, and then checks the window's fields, the
 * recorded messages and questions, and the header values in the base files. Zagnan runs the fixed
 * start order, so a test sees the state of a finished start-up as soon as it has constructed one.
 * A second Zagnan on the same folder plays a restart, where what was entered earlier can come back
 * from the files alone. The tests go from start-up through entering the sheet and closing or
 * reopening the offer to the export mode, which loads a bidder's own folder.
 */
#include "app/tvstop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/cp1250.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "sheet/kelmor_delaj.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

using test::OznakaVGlavi;
using test::Razpis;

// A fixed date, put in place of the clock by Zagnan, so that header dates can be compared exactly.
constexpr const char* kDanes = "22.12.2026";
constexpr const char* kVprasanje =
    "Vnos podatkov je bil zaključen:\n  - če je bila ponudba že izpisana potem verzija ne bo "
    "pravilna\n\nŽeliš odpreti ponovno vnos podatkov (OK)?";
constexpr const char* kObvezno =
    "Obvezno navesti Naziv ponudnika, D.Š. Ponudnika in Kontakt ponudnika!";

const std::vector<PoljeOpis> kCbzPolja = {{"Sifra", "varchar", 10, 0, "šifra"}};

// The first row has no Sklop_N and is the lot's heading; the two after it are items. Tests that
// move in the grid or count its rows depend on this order.
std::vector<std::vector<std::string>> Vrstice() {
  const auto& p = test::DemoPolja();
  return {
      test::Vrstica(p, {{"Sklop", "1"}, {"jar_p_zavihek", "01"}, {"ArtOpis", "SKLOP 1: IGLE"}}),
      test::Vrstica(p, {{"Sklop", "1"},
                        {"Sklop_N", "01"},
                        {"jar_p_zavihek", "01"},
                        {"ArtOpis", "Igla 0,8 mm"},
                        {"Kol_EM_za_leto", "1200"},
                        {"EM", "kos"}}),
      test::Vrstica(p, {{"Sklop", "1"},
                        {"Sklop_N", "02"},
                        {"jar_p_zavihek", "01"},
                        {"ArtOpis", "Igla 0,6 mm"},
                        {"Kol_EM_za_leto", "300"},
                        {"EM", "kos"}}),
  };
}

// A tender folder with the sheet base POM and the drug database CBZ.
void Napolni(Razpis& r, const std::string& dodatno = "") {
  // POM becomes Baze[1] and CBZ becomes Baze[2]. The default bidder is set so that a test can see
  // the base header's values win over it.
  r.ini(
      "<%Naziv=Bolnišnica – material 2027%><%DatumOD=04.01.2027%><%DatumDO=29.01.2027%>"
      "<%Ident=1%><%Rekap=D%><%DOLGIOPIS=DD%><%FirmaNAZIV=Privzeta d.o.o.%>"
      "<%FirmaID=SI1%><%BAZA=POM % POMOŽNI MATERIAL 2027%><%CBZ=CBZ%>" +
      dodatno + "\n<%ZAVIHKI%>\nIGLE - 01\nCEVI - 05\n");
  r.baza("POM", test::DemoPolja(), Vrstice());
  r.baza("CBZ", kCbzPolja, {});
}

// Counts the calls instead of showing or closing anything, so a test can tell "opened once" from
// "not opened".
struct Okna : VstopOkna {
  int prikazano = 0;
  int zaprto = 0;
  void PrikaziDelaj() override { ++prikazano; }
  void ZapriVstop() override { ++zaprto; }
};

// The entry window's logic with its main work window on one tender folder, started.
struct Zagnan {
  // The order of the members matters: kelmor is constructed with zaslon and okna, so both must
  // exist before it and outlive it, and the two references are bound to parts of kelmor.
  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor;
  TVSTOP& vstop;
  TKELMOR_DELAJ& delaj;

  explicit Zagnan(const std::string& mapa, const std::string& parameter = "")
      : kelmor(zaslon, okna, test::BrezNastavitev()), vstop(kelmor.Vstop()), delaj(kelmor.Delaj()) {
    // Set before both start-up calls, so that no step of the start can take the real date.
    vstop.Danes = [] { return std::string(kDanes); };
    kelmor.FormCreate(parameter, mapa);
    vstop.FormActivate();
  }
  void Ponudnik(const std::string& firma, const std::string& ds, const std::string& kontakt) {
    // Assigned directly, past the check and the lock in VnosPonudnika, so a test can fill the
    // fields even where a user could not.
    vstop.Edit_NAZIV = W(firma);
    vstop.Edit_DS = W(ds);
    vstop.Edit_KONTAKT = W(kontakt);
  }
  // The fields hold code page text, while the expected values in the tests are UTF-8.
  std::string Zak() const { return cp1250::toUtf8(vstop.Edit_Zak); }
  std::string Ver() const { return cp1250::toUtf8(vstop.Edit_Ver); }
};

std::string Oznaka(const Razpis& r, const std::string& baza, const std::string& key) {
  return OznakaVGlavi(r.baza(baza), key);
}

// DAT_ZAK and VERZIJA as every base header carries them.
void PreveriZakljucek(const Razpis& r, const std::string& zak, const std::string& ver) {
  // Closing and reopening must reach the headers of both bases, not just the sheet's; the trace
  // names the base that differs.
  for (const char* b : {"POM", "CBZ"}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Oznaka(r, b, "DAT_ZAK"), zak);
    EXPECT_EQ(Oznaka(r, b, "VERZIJA"), ver);
  }
}

// ---- Start-up

TEST(ZagonVstopa, LoadsTheTenderAndPreparesTheSheetBeforeAnyClick) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  // Tag is 1 once the bases are loaded; the tests of a failed start or of the export mode expect
  // 0.
  EXPECT_EQ(z.vstop.Tag, 1);
  EXPECT_EQ(z.vstop.Edit_NazivKelmora, W("Bolnišnica – material 2027"));
  EXPECT_EQ(z.vstop.V_OD, "04.01.2027");
  EXPECT_EQ(z.vstop.V_DO, "29.01.2027");
  // The first base's (empty) header values replace the configuration's default bidder.
  EXPECT_EQ(z.vstop.Edit_NAZIV, "");
  EXPECT_EQ(z.vstop.Baze[1].Status, "OK");
  EXPECT_EQ(z.vstop.Baze[2].Status, "OK");
  EXPECT_TRUE(z.delaj.IdentNacin);
  EXPECT_TRUE(z.delaj.SpeedButton32Viden);
  EXPECT_EQ(z.delaj.TrenutnaBaza, 1);
  EXPECT_EQ(z.delaj.SG_TEMPLATE_POM.ColCount(), 26);
  EXPECT_EQ(z.delaj.SG_TEMPLATE_POM.FixedCols(), 6);
  EXPECT_EQ(z.okna.zaprto, 0);
  EXPECT_TRUE(z.vstop.PoljaPonudnikaOmogocena);
  EXPECT_TRUE(z.vstop.BBZakOmogocen);
  EXPECT_FALSE(z.vstop.SBBazaViden);
}

TEST(ZagonVstopa, QuestionMarkIsTheBiddersUse) {
  Razpis r;
  Napolni(r);
  // The blanks around the sign must not matter: the mode ends up empty and the tender loads as it
  // does without a parameter.
  Zagnan z(r.pot(), " ? ");
  EXPECT_EQ(z.vstop.Nacin, "");
  EXPECT_EQ(z.vstop.Tag, 1);
  EXPECT_FALSE(z.vstop.Zakljucen());
}

TEST(ZagonVstopa, LaterActivationsChangeNothing) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.vstop.Edit_NAZIV = "typed";
  // A second load would put the header's empty name back over the typed one.
  z.vstop.FormActivate();
  EXPECT_EQ(z.vstop.Edit_NAZIV, "typed");
}

TEST(ZagonVstopa, ExportModeLoadsNothingAndLocksTheBidderFields) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot(), "!izvoz!");
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(z.okna.zaprto, 0);
  EXPECT_EQ(z.vstop.Tag, 0);
  // The configuration has been read, so both bases are known, but neither file has been opened:
  // their loading waits for SBBazaClick.
  EXPECT_EQ(z.vstop.StBaz, 2);
  EXPECT_NE(z.vstop.Baze[1].Status, "OK");
  EXPECT_FALSE(z.vstop.Baze[1].Dat->odprta());
  EXPECT_FALSE(z.vstop.PoljaPonudnikaOmogocena);
  EXPECT_FALSE(z.vstop.BBZakOmogocen);
  EXPECT_TRUE(z.vstop.SBBazaViden);
  EXPECT_TRUE(z.vstop.Button1Viden);
  EXPECT_TRUE(z.vstop.MemoMacroViden);
  // Counts as closed although no closing date exists, which keeps the export mode read-only.
  EXPECT_TRUE(z.vstop.Zakljucen());
}

// One way for the start to fail. With brezIni the configuration file is deleted, otherwise a
// non-empty ini replaces the one from the fixture.
struct NapakaZagona {
  const char* ime;
  const char* parameter;
  bool brezIni;
  const char* ini;      // "" keeps the fixture's
  const char* zacetek;  // the message begins with this
};

class NapakaZagonaTest : public testing::TestWithParam<NapakaZagona> {};

// A start-up error is shown once, after a beep, and ends the program.
TEST_P(NapakaZagonaTest, OneMessageThenTheProgramEnds) {
  const NapakaZagona& p = GetParam();
  Razpis r;
  Napolni(r);
  // The changes come after Napolni, so the rest of the folder is in order and the named cause is
  // what makes the start fail.
  if (*p.ini) r.ini(p.ini);
  if (p.brezIni) std::filesystem::remove(r.pot() + "Kelmor.ini");
  Zagnan z(r.pot(), p.parameter);
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  // rfind with position 0 looks at the very start of the text only, so a result of 0 means "begins
  // with".
  EXPECT_EQ(z.zaslon.sporocila[0].rfind(p.zacetek, 0), 0u) << z.zaslon.sporocila[0];
  EXPECT_EQ(z.zaslon.piski, 1);
  EXPECT_EQ(z.okna.zaprto, 1);
  EXPECT_EQ(z.vstop.Tag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, NapakaZagonaTest,
    testing::Values(NapakaZagona{"BaseFileMissing", "", false, "<%BAZA=NI % X%><%CBZ=CBZ%>",
                                 "Ne morem odpreti datoteke podatkov "},
                    NapakaZagona{"NoBaseDefined", "", false, "<%Naziv=X%>",
                                 "Ni definirana nobena BAZA !"},
                    NapakaZagona{"IniMissing", "", true, "", "Ne morem odpreti INI datoteke ("},
                    // The export mode waits for a bidder folder, but not without a configuration.
                    NapakaZagona{"ExportModeIniMissing", "!izvoz!", true, "",
                                 "Ne morem odpreti INI datoteke ("},
                    NapakaZagona{"ExportModeNoBaseDefined", "!izvoz!", false, "<%Naziv=X%>",
                                 "Ni definirana nobena BAZA !"}),
    [](const testing::TestParamInfo<NapakaZagona>& i) { return std::string(i.param.ime); });

TEST(ZagonVstopa, MissingBaseMessageNamesThePath) {
  Razpis r;
  Napolni(r);
  // A BAZA value without "%" is taken whole as the base's name, so NI leads to the file
  // Baza/NI.baz.
  r.ini("<%BAZA=NI%>");
  Zagnan z(r.pot());
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  EXPECT_EQ(z.zaslon.sporocila[0],
            "Ne morem odpreti datoteke podatkov " + r.pot() + "Baza/NI.baz -   2");
}

// The first letter of vrednost decides whether the box is shown and the second whether it is
// checked: "DN" shows it unchecked. Case counts, so "dd" hides it.
struct Dolgiopis {
  const char* ime;
  const char* vrednost;
  bool viden;
  bool oznacen;
};

class DolgiopisTest : public testing::TestWithParam<Dolgiopis> {};

TEST_P(DolgiopisTest, SetsTheLongDescriptionBoxAndPanel) {
  Razpis r;
  r.ini(std::string("<%BAZA=POM % T%><%DOLGIOPIS=") + GetParam().vrednost + "%>");
  r.baza("POM", test::DemoPolja(), Vrstice());
  Zagnan z(r.pot());
  EXPECT_EQ(z.delaj.CBDO.Viden, GetParam().viden);
  EXPECT_EQ(z.delaj.CBDO.Checked, GetParam().oznacen);
  // The panel follows the check mark, not the visibility of the box: with "D" the box is there and
  // the panel is not.
  EXPECT_EQ(z.delaj.PanelDOViden, GetParam().oznacen);
  // Holds for each of the cases, the hidden box included.
  EXPECT_TRUE(z.delaj.CBDOPripravljen);
}

INSTANTIATE_TEST_SUITE_P(Primeri, DolgiopisTest,
                         testing::Values(Dolgiopis{"ShownUnchecked", "D", true, false},
                                         Dolgiopis{"ShownChecked", "DD", true, true},
                                         Dolgiopis{"SecondLetterNotD", "DN", true, false},
                                         Dolgiopis{"LowerCaseHides", "dd", false, false},
                                         Dolgiopis{"EmptyHides", "", false, false}),
                         [](const testing::TestParamInfo<Dolgiopis>& i) {
                           // GoogleTest takes only letters, digits and underscores in a case name,
                           // so the cases carry names of their own instead of using their values.
                           return std::string(i.param.ime);
                         });

TEST(ZagonVstopa, AreasFillTheSelectorAfterAllAreas) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  EXPECT_TRUE(z.delaj.SB_ZAVIHEK.Viden);
  // The program puts the entry for all areas in front of the configured ones, so index 0 selects
  // no single area.
  EXPECT_EQ(z.delaj.SB_ZAVIHEK.Items,
            (std::vector<std::string>{W("VSA PODROČJA"), "IGLE - 01", "CEVI - 05"}));
  EXPECT_EQ(z.delaj.SB_ZAVIHEK.ItemIndex, 0);
}

TEST(ZagonVstopa, WithoutAreasTheSelectorStaysHidden) {
  Razpis r;
  // No area list, and both switches off, the opposite of what Napolni sets.
  r.ini("<%BAZA=POM % T%><%Ident=0%><%Rekap=N%>");
  r.baza("POM", test::DemoPolja(), Vrstice());
  Zagnan z(r.pot());
  EXPECT_FALSE(z.delaj.SB_ZAVIHEK.Viden);
  EXPECT_FALSE(z.delaj.IdentNacin);
  EXPECT_FALSE(z.delaj.SpeedButton32Viden);
}

TEST(ZagonVstopa, EscapeButtonClosesTheWindow) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.vstop.BitBtn2Click();
  EXPECT_EQ(z.okna.zaprto, 1);
}

// ---- Entering the sheet

struct ManjkajocPodatek {
  const char* ime;
  const char* firma;
  const char* ds;
  const char* kontakt;
};

class ManjkajocPodatekTest : public testing::TestWithParam<ManjkajocPodatek> {};

TEST_P(ManjkajocPodatekTest, RefusesAndWritesNothing) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  // Taken before the click and compared byte for byte after it, so even a partly stamped header
  // would show.
  const std::string prej = r.beri("Baza/POM.baz");
  z.Ponudnik(GetParam().firma, GetParam().ds, GetParam().kontakt);
  z.vstop.BitBtn1Click();
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{kObvezno});
  EXPECT_EQ(z.zaslon.piski, 1);
  EXPECT_EQ(z.okna.prikazano, 0);
  EXPECT_EQ(r.beri("Baza/POM.baz"), prej);
}

// Each case lacks a different one of the three fields. The contact of blanks shows that the fields
// are judged after trimming.
INSTANTIATE_TEST_SUITE_P(
    Primeri, ManjkajocPodatekTest,
    testing::Values(ManjkajocPodatek{"NoName", "", "SI1", "Ana"},
                    ManjkajocPodatek{"NoTaxNumber", "Firma", "", "Ana"},
                    ManjkajocPodatek{"BlanksOnlyContact", "Firma", "SI1", "   "}),
    [](const testing::TestParamInfo<ManjkajocPodatek>& i) { return std::string(i.param.ime); });

TEST(VstopPOM, StampsEveryHeaderAndOpensTheEditableSheet) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  // The blanks around the values must be gone both in the headers and in Firma.
  z.Ponudnik("  Medilab d.o.o. ", " SI12345678", "Ana Novak, 07 123 45 67  ");
  z.vstop.BitBtn1Click();
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  for (const char* b : {"POM", "CBZ"}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Oznaka(r, b, "FIRMA"), "Medilab d.o.o.");
    EXPECT_EQ(Oznaka(r, b, "DS"), "SI12345678");
    EXPECT_EQ(Oznaka(r, b, "DAT_INI"), kDanes);
    EXPECT_EQ(Oznaka(r, b, "KONTAKT"), "Ana Novak, 07 123 45 67");
    // Entering the sheet stamps the bidder and the date of entry but does not close the offer.
    EXPECT_EQ(Oznaka(r, b, "DAT_ZAK"), "");
  }
  EXPECT_EQ(z.vstop.Firma, "Medilab d.o.o.");
  EXPECT_EQ(z.okna.prikazano, 1);
  EXPECT_EQ(z.delaj.Caption, W("KELMOR : Bolnišnica – material 2027"));
  EXPECT_EQ(z.delaj.TS_POMCaption, W("POMOŽNI MATERIAL 2027"));
  EXPECT_FALSE(z.delaj.SG_TEMPLATE_POM.Editing) << "row 1 is the lot's heading";
  // Column 6 is the first one after the six fixed columns 0 to 5, and row 2 is the first item
  // below the heading. The move is asserted because Editing would otherwise still describe row 1.
  ASSERT_TRUE(z.delaj.SG_TEMPLATE_POM.MoveTo(6, 2));
  EXPECT_TRUE(z.delaj.SG_TEMPLATE_POM.Editing) << "row 2 is an item";
  EXPECT_FALSE(z.delaj.Panel24Viden);
  EXPECT_FALSE(z.delaj.Panel25Viden);
  // Three rows of the base and the grid's title row.
  EXPECT_EQ(z.delaj.SG_TEMPLATE_POM.RowCount(), 4);
  EXPECT_EQ(z.delaj.SG_TEMPLATE_POM.Cell(3, 2), W("Igla 0,8 mm"));
}

TEST(VstopPOM, ABidderNameThatWouldOverflowTheHeaderIsRefusedWhole) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  const std::string prej = r.beri("Baza/POM.baz");
  // The name is too long for the header to hold together with its other tags. The length has to be
  // checked before anything is written, since the file must stay the same to the byte.
  z.Ponudnik(std::string(480, 'x'), "SI1", "Ana");
  z.vstop.BitBtn1Click();
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  EXPECT_NE(z.zaslon.sporocila[0].find("FIRMA"), std::string::npos);
  EXPECT_EQ(z.okna.prikazano, 0);
  EXPECT_EQ(r.beri("Baza/POM.baz"), prej);
}

TEST(VstopPOM, AClosedEntryOpensTheSheetWithoutEditing) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.Ponudnik("Firma", "SI1", "Ana");
  z.vstop.BBZakClick();
  z.vstop.BitBtn1Click();
  // Closing stops the editing, not the reading: the sheet still opens.
  EXPECT_EQ(z.okna.prikazano, 1);
  EXPECT_FALSE(z.delaj.SG_TEMPLATE_POM.Editing);
}

// A closed offer keeps the identity it was closed with: its bidder fields cannot change.
TEST(BBZakClick, AClosedEntryLocksTheBidderFieldsAndTheSheetSaysSo) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  // Plays the field being edited. VnosPonudnika takes it by reference, changes it only when it
  // accepts the text, and returns whether it did.
  std::string polje = W("Prej");
  EXPECT_TRUE(z.vstop.PoljaPonudnikaOmogocena);
  EXPECT_EQ(z.delaj.StanjeVnosa(), "");
  z.vstop.BBZakClick();
  EXPECT_FALSE(z.vstop.PoljaPonudnikaOmogocena);
  EXPECT_FALSE(z.vstop.VnosPonudnika(polje, "Nova d.o.o."));
  EXPECT_EQ(polje, "Prej");
  EXPECT_EQ(cp1250::toUtf8(z.delaj.StanjeVnosa()),
            std::string("Vnos je zaključen ") + kDanes +
                " (verzija 1): samo branje. Za popravke odprite vnos v vstopnem oknu.");
  // Started on the same folder after the closing, so the lock it shows can come only from the
  // headers.
  Zagnan ponovno(r.pot());
  EXPECT_FALSE(ponovno.vstop.PoljaPonudnikaOmogocena) << "after a restart too";
  // Answers the question that a click on a closed offer asks; true stands for OK.
  z.zaslon.potrditve = {true};
  z.vstop.BBZakClick();
  EXPECT_TRUE(z.vstop.PoljaPonudnikaOmogocena) << "reopened";
}

// What the user types into a bidder field is checked as the grid checks it, never made "?".
TEST(VnosPonudnika, TextTheFilesCannotHoldIsRefusedWithAMessage) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  std::string polje = W("Medilab");
  // Č exists in the files' code page and is accepted. The later text with 中 does not fit it, so
  // the field keeps the last accepted value, with one beep and one message.
  EXPECT_TRUE(z.vstop.VnosPonudnika(polje, "Medilab Čakovec d.o.o."));
  EXPECT_EQ(polje, W("Medilab Čakovec d.o.o."));
  EXPECT_FALSE(z.vstop.VnosPonudnika(polje, "Medilab 中"));
  EXPECT_EQ(polje, W("Medilab Čakovec d.o.o."));
  EXPECT_EQ(z.zaslon.piski, 1);
  EXPECT_EQ(z.zaslon.sporocila.size(), 1u);
}

// ---- Closing and reopening

TEST(BBZakClick, ClosingAFreshOfferGivesVersionOneInEveryHeader) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.vstop.BBZakClick();
  // Closing an open offer asks nothing; the question belongs to reopening.
  EXPECT_EQ(z.zaslon.vprasanja, std::vector<std::string>{});
  EXPECT_EQ(z.Zak(), kDanes);
  EXPECT_EQ(z.Ver(), "1");
  EXPECT_TRUE(z.vstop.Zakljucen());
  PreveriZakljucek(r, kDanes, "1");
}

TEST(BBZakClick, CloseReopenCloseGivesVersionTwo) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.vstop.BBZakClick();
  z.zaslon.potrditve = {true};
  // Reopening clears the closing date and keeps the version. The number goes up at the next
  // closing, so the three clicks give 1, 1 and 2.
  z.vstop.BBZakClick();
  EXPECT_EQ(z.zaslon.vprasanja, std::vector<std::string>{kVprasanje});
  EXPECT_EQ(z.Zak(), "");
  EXPECT_EQ(z.Ver(), "1");
  PreveriZakljucek(r, "", "1");
  z.vstop.BBZakClick();
  EXPECT_EQ(z.Ver(), "2");
  PreveriZakljucek(r, kDanes, "2");
}

TEST(BBZakClick, CancelChangesNeitherTheWindowNorAnyFile) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot());
  z.vstop.BBZakClick();
  // Both files are read after the closing, so the comparison covers the cancelled click alone.
  const std::string pom = r.beri("Baza/POM.baz");
  const std::string cbz = r.beri("Baza/CBZ.baz");
  z.zaslon.potrditve = {false};
  z.vstop.BBZakClick();
  EXPECT_EQ(z.zaslon.vprasanja.size(), 1u);
  EXPECT_EQ(z.Zak(), kDanes);
  EXPECT_EQ(z.Ver(), "1");
  EXPECT_EQ(r.beri("Baza/POM.baz"), pom);
  EXPECT_EQ(r.beri("Baza/CBZ.baz"), cbz);
}

// The closed state and the version come back with the next start from the first base.
TEST(BBZakClick, AClosedEntryIsClosedAfterARestartAndCountsOn) {
  Razpis r;
  Napolni(r);
  {
    // The inner scope ends the first program before the next one starts, as a real restart would.
    Zagnan z(r.pot());
    z.Ponudnik("Medilab", "SI1", "Ana");
    z.vstop.BitBtn1Click();
    z.vstop.BBZakClick();
  }
  Zagnan z(r.pot());
  EXPECT_EQ(z.vstop.Edit_NAZIV, "Medilab");
  EXPECT_EQ(z.vstop.Edit_KONTAKT, "Ana");
  EXPECT_EQ(z.Zak(), kDanes);
  EXPECT_EQ(z.Ver(), "1");
  EXPECT_TRUE(z.vstop.Zakljucen());
  z.vstop.BBZakClick();  // reopen (OK)
  // Reopening kept version 1, so this closing writes 2. The click before it was confirmed although
  // no answer had been queued.
  z.vstop.BBZakClick();
  EXPECT_EQ(Oznaka(r, "POM", "VERZIJA"), "2");
}

TEST(BBZakClick, VersionNineBecomesTen) {
  Razpis r;
  Napolni(r);
  {
    Zagnan z(r.pot());
    // Writes the version into the first base's header only; an empty result means success. The
    // next start reads 9 from there, and closing then writes 10 into both headers, although CBZ
    // never held 9.
    ASSERT_EQ(z.vstop.PopraviPolje(1, 0, "9", "VERZIJA"), "");
  }
  Zagnan z(r.pot());
  EXPECT_EQ(z.Ver(), "9");
  z.vstop.BBZakClick();
  EXPECT_EQ(z.Ver(), "10");
  EXPECT_EQ(Oznaka(r, "POM", "VERZIJA"), "10");
  EXPECT_EQ(Oznaka(r, "CBZ", "VERZIJA"), "10");
}

TEST(BBZakClick, DoesNothingInTheExportMode) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot(), "!izvoz!");
  // Loads the bases first, so that the click on closing has files it could write to and leaves
  // them alone because of the mode.
  z.zaslon.datoteke = {r.baza("POM")};
  z.vstop.SBBazaClick();
  const std::string pom = r.beri("Baza/POM.baz");
  z.vstop.BBZakClick();
  EXPECT_EQ(z.zaslon.vprasanja, std::vector<std::string>{});
  EXPECT_EQ(r.beri("Baza/POM.baz"), pom);
}

struct Verzija {
  const char* ime;
  const char* prej;
  const char* potem;
};

class NaslednjaVerzijaTest : public testing::TestWithParam<Verzija> {};

TEST_P(NaslednjaVerzijaTest, CountsOnFromTheLeadingNumber) {
  EXPECT_EQ(TVSTOP::NaslednjaVerzija(GetParam().prej), GetParam().potem);
}

// Reads a decimal number after leading blanks and an optional sign, stops at the first other
// character and adds one. "12b" gives 13; "0x5" stops after the 0 and gives 1, as does a text
// without a leading number. A number too large for 64 bits ends at the largest value, with nothing
// added.
INSTANTIATE_TEST_SUITE_P(
    Primeri, NaslednjaVerzijaTest,
    testing::Values(Verzija{"Empty", "", "1"}, Verzija{"NineBecomesTen", "9", "10"},
                    Verzija{"Blanks", " 7 ", "8"}, Verzija{"TrailingLetters", "12b", "13"},
                    Verzija{"LeadingLetter", "b12", "1"}, Verzija{"PlusSign", "+4", "5"},
                    Verzija{"MinusSign", "-3", "-2"}, Verzija{"SignAlone", "-", "1"},
                    Verzija{"NotHex", "0x5", "1"},
                    Verzija{"SaturatesInsteadOfOverflowing", "99999999999999999999999",
                            "9223372036854775807"}),
    [](const testing::TestParamInfo<Verzija>& i) { return std::string(i.param.ime); });

// ---- The institution's mode

// A bidder's folder with the sheet base only, stamped with the bidder's identity.
std::string MapaPonudnika(const Razpis& r) {
  const std::string mapa = r.pot() + "ponudnik/";
  std::filesystem::create_directories(mapa);
  // Takes POM as it is now, so the bidder's run that stamps it must come first. CBZ is left out on
  // purpose of the fallback to the program's own one. A second call on the same folder would
  // throw, because the target exists.
  std::filesystem::copy_file(r.baza("POM"), mapa + "POM.baz");
  return mapa;
}

TEST(SBBazaClick, LoadsTheBiddersBasesAndTheProgramsDrugDatabase) {
  Razpis r;
  Napolni(r);
  {
    // A bidder's run that stamps the identity into POM; it has to end before the file is copied.
    Zagnan bidder(r.pot());
    bidder.Ponudnik("Medilab", "SI1", "Ana");
    bidder.vstop.BitBtn1Click();
  }
  const std::string mapa = MapaPonudnika(r);
  Zagnan z(r.pot(), "!izvoz!");
  // Queues the answer of the file dialog. The chosen file names the folder, and the bases are then
  // looked for there.
  z.zaslon.datoteke = {mapa + "POM.baz"};
  z.vstop.SBBazaClick();
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(z.vstop.Tag, 1);
  EXPECT_TRUE(z.vstop.BazeOK);
  EXPECT_EQ(z.vstop.PotPonudnika, mapa);
  EXPECT_EQ(z.vstop.Baze[1].PolnaPot(), mapa + "POM.baz");
  EXPECT_EQ(z.vstop.Baze[2].PolnaPot(), r.baza("CBZ"));
  EXPECT_EQ(z.vstop.Baze[2].Status, "OK");
  EXPECT_EQ(z.vstop.Edit_NAZIV, "Medilab");
  // The bidder never closed this offer, which is why the status line below shows dashes for the
  // date and the version; it is the export mode that makes it closed.
  EXPECT_TRUE(z.vstop.Zakljucen());
  // The configuration's switches hold for the institution's sheet too.
  EXPECT_TRUE(z.delaj.IdentNacin);
  EXPECT_EQ(z.delaj.SG_TEMPLATE_POM.ColWidth(8), 148);

  z.vstop.BitBtn1Click();
  EXPECT_EQ(z.okna.prikazano, 1);
  EXPECT_FALSE(z.delaj.SG_TEMPLATE_POM.Editing);
  EXPECT_TRUE(z.delaj.Panel24Viden);
  EXPECT_TRUE(z.delaj.Panel25Viden);
  EXPECT_EQ(cp1250::toUtf8(z.delaj.StanjeVnosa()),
            "Ponudnik: Medilab, D.Š. SI1  |  mapa: " + mapa +
                "  |  zaključeno: –  |  verzija: –  |  samo branje");
  // Entering writes the (locked) fields and today's date into the bidder's headers.
  EXPECT_EQ(OznakaVGlavi(mapa + "POM.baz", "DAT_INI"), kDanes);
  EXPECT_EQ(OznakaVGlavi(mapa + "POM.baz", "FIRMA"), "Medilab");
}

TEST(SBBazaClick, CancelLeavesEverythingAsItWas) {
  Razpis r;
  Napolni(r);
  Zagnan z(r.pot(), "!izvoz!");
  // With no file queued, the dialog returns as if it had been cancelled.
  z.vstop.SBBazaClick();
  EXPECT_EQ(z.vstop.Tag, 0);
  EXPECT_EQ(z.vstop.PotPonudnika, "");
  EXPECT_EQ(z.vstop.Baze[1].Pot, r.pot() + "Baza/");
}

TEST(SBBazaClick, AFailedReloadSaysSoAndTheSheetCannotBeEntered) {
  Razpis r;
  Napolni(r);
  const std::string prazna = r.pot() + "prazna/";
  std::filesystem::create_directories(prazna);
  Zagnan z(r.pot(), "!izvoz!");
  // DRUGO.baz is never created; what counts is its folder. POM.baz is not there either, and the
  // load must fail rather than fall back to the program's own POM, which would show a different
  // offer under this bidder.
  z.zaslon.datoteke = {prazna + "DRUGO.baz"};
  z.vstop.SBBazaClick();
  EXPECT_EQ(z.vstop.Tag, 0);
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  EXPECT_NE(z.zaslon.sporocila[0].find(prazna + "POM.baz"), std::string::npos)
      << z.zaslon.sporocila[0];
  z.zaslon.pocisti();
  // The three fields are filled, so the refusal can come only from the failed load.
  z.Ponudnik("Firma", "SI1", "Ana");
  z.vstop.BitBtn1Click();
  EXPECT_EQ(z.okna.prikazano, 0);
  EXPECT_EQ(z.zaslon.sporocila.size(), 1u);
}

TEST(SBBazaClick, EnteringBeforeABidderIsChosenIsRefused) {
  // The message must be the same with the fields filled and empty. If the fields were checked
  // first, the empty case would ask for data that cannot be typed here.
  for (const bool polja : {true, false}) {
    Razpis r;
    Napolni(r);
    Zagnan z(r.pot(), "!izvoz!");
    // The fields are locked here: a bidder not yet chosen must be named first, not the fields.
    if (polja) z.Ponudnik("Firma", "SI1", "Ana");
    z.vstop.BitBtn1Click();
    EXPECT_EQ(z.okna.prikazano, 0);
    ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
    EXPECT_NE(z.zaslon.sporocila[0].find("IzberiPonudnika"), std::string::npos) << polja;
    EXPECT_NE(z.delaj.StanjeVnosa().find("IzberiPonudnika"), std::string::npos);
  }
}

}  // namespace
}  // namespace kelmor
