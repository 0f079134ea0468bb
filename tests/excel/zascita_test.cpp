// "Zaščiti XLS", "Odkleni XLS" and its menu, read back by openpyxl and hashlib.
#include "excel/zascita.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "excel/zascita_lista.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "zascita_pomoc.h"

namespace kelmor {
namespace {

using test::PreberiZOpenpyxl;
using test::Razpis;
using test::ZascitaPreskus;
using Vrstice = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

// Thirteen filled header cells, A to M. The last one sets the right edge of the input ranges,
// which is why the cases using this header expect ranges that end in M.
const std::vector<std::string> kGlava13 = {
    "Sklop",     "P.S.",  "PODROČ.", "Opis",   "Količina", "EM", "Trgovsko ime",
    "Kataloška", "Ident", "Proizv.", "št. EM", "Cena",     "DDV"};

// A heading row leaves the second cell empty, where Postavka puts the item number, and has nothing
// after column D.
std::vector<std::string> Naslov(const std::string& sklop, const std::string& opis) {
  return {sklop, "", "01", opis};
}
// An item row with A to F filled, so its first gap under kGlava13 is G. A larger `stolpcev` fills
// further cells with "x": 8 reaches H and 13 reaches M, leaving no gap under that header. A value
// below 6 would cut the row short.
std::vector<std::string> Postavka(const std::string& sklop, int ps, int stolpcev = 6) {
  std::vector<std::string> v = {sklop, std::to_string(ps), "01", "Gaza", "100", "kos"};
  v.resize(stolpcev, "x");
  return v;
}

// Rows 1..n: the header, then `f` adds the rest.
Vrstice List(const std::vector<std::string>& glava, const std::function<void(Vrstice&)>& f) {
  Vrstice v{glava};
  f(v);
  return v;
}

// One sheet layout and what protecting it must give. Cells on both sides of a range's edges are
// listed, so a range that is one row or column too wide or too narrow fails on a named cell.
struct Primer {
  const char* ime;
  Vrstice vrstice;
  const char* obsegi;                   // as "title=range …"
  std::vector<std::string> vnosne;      // cells that must be input cells
  std::vector<std::string> zaklenjene;  // cells that must stay locked, unfilled
};

// The layouts differ in where the first item row has its gap and in which rows interrupt the
// items. Range titles count up from Obseg1001, one for each unbroken block of item rows.
std::vector<Primer> Primeri() {
  return {
      {"RowTwoEmptyGivesNoRanges",
       List(kGlava13,
            [](Vrstice& v) {
              // Row 2 is empty and the item stands in row 3. The item has a gap at G, yet no range
              // is expected, because the empty row comes before it.
              v.push_back({});
              v.push_back(Postavka("1", 1));
            }),
       "",
       {},
       {"G3", "A1", "B1"}},
      {"AHeadingRowSplitsTheItemsIntoTwoRanges",
       List(kGlava13,
            [](Vrstice& v) {
              // The loop counters are sheet rows: headings in 2 to 4, items in 5 to 20, a heading
              // in 21, items in 22 to 30. Item numbers restart in the second block, 5 - 4 = 1 up
              // to 16 and then 22 - 21 = 1 up to 9. The heading in row 21 closes G5:M20 and the
              // next item opens G22:M30.
              for (int r = 2; r <= 4; ++r) v.push_back(Naslov("1", "SKLOP 1"));
              for (int r = 5; r <= 20; ++r) v.push_back(Postavka("1", r - 4));
              v.push_back(Naslov("2", "SKLOP 2"));
              for (int r = 22; r <= 30; ++r) v.push_back(Postavka("2", r - 21));
            }),
       "Obseg1001=G5:M20 Obseg1002=G22:M30",
       {"G5", "M5", "G20", "M20", "G22", "M30"},
       {"F5", "N5", "G4", "G21", "M21", "G31", "F30"}},
      {"TheFirstItemRowsGapStartsTheInputsAndLaterBlocksReuseThem",
       List({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
            [](Vrstice& v) {
              // The header ends at J. In row 3 the fourth cell is the first gap, so the inputs
              // start at D and run to J, including E although it holds "kos". Row 5 is filled from
              // A to H and its own first gap would be I, but the expected range is D5:J5: the
              // starting column comes from the first item row and is kept for later blocks.
              v.push_back(Naslov("1", "SKLOP 1"));
              v.push_back({"1", "1", "Gaza", "", "kos"});
              v.push_back(Naslov("2", "SKLOP 2"));
              v.push_back(Postavka("2", 1, 8));
            }),
       "Obseg1001=D3:J3 Obseg1002=D5:J5",
       {"D3", "E3", "J3", "D5", "H5", "J5"},
       {"C3", "K3", "D4", "C5"}},
      {"BlankCellsAreEmptyAndEndTheScan",
       List(kGlava13,
            [](Vrstice& v) {
              // Row 5 holds nothing but spaces and an empty string, which must count as an empty
              // row. The range therefore stops at row 4, and the item in row 6 stays locked
              // although it looks like the ones above it.
              v.push_back(Naslov("1", "SKLOP 1"));
              v.push_back(Postavka("1", 1));
              v.push_back(Postavka("1", 2));
              v.push_back({"   ", ""});
              v.push_back(Postavka("1", 3));
            }),
       "Obseg1001=G3:M4",
       {"G3", "M4"},
       {"G6", "G5"}},
      {"AFirstItemRowFilledUpToTheLastHeaderGivesNoRanges",
       List(kGlava13,
            [](Vrstice& v) {
              // Thirteen filled cells under thirteen headers leave no gap between A and M, so
              // there is no column where the inputs could start.
              v.push_back(Naslov("1", "SKLOP 1"));
              v.push_back(Postavka("1", 1, 13));
            }),
       "",
       {},
       {"G3", "M3"}},
  };
}

// The parameterised tests register as Robovi/ZasciziXls, a suite name apart from the plain
// ZasciziXls tests below, so the two kinds can share the name in the source.
class ZasciziXls : public testing::TestWithParam<Primer> {};

// Runs one layout through the whole path: write the workbook, protect it as the user would, then
// read the saved file with openpyxl instead of the program's own reader, so that a mistake shared
// by writer and reader cannot hide.
TEST_P(ZasciziXls, RangesColoursNameAndPasswordAsExcelAndOpenpyxlReadThem) {
  const Primer& p = GetParam();
  Razpis r;
  ZascitaPreskus z(r.pot());
  const std::string pot = r.pot() + "IMPORT.xlsx";
  test::ZapisiZvezek(pot, p.vrstice);
  // The recorder screen answers the file dialog with this path. Without it the dialog counts as
  // cancelled, as CancellingTheChoiceDoesNothing relies on.
  z.zaslon.datoteke = {pot};
  z.zascita.XlsZasciti();
  // The dialog must open with IMPORT.xlsx in the program's folder already proposed.
  EXPECT_EQ(z.zaslon.zacetkiIzbire, std::vector<std::string>{r.pot() + "IMPORT.xlsx"});
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{"OK"});
  EXPECT_EQ(z.zaslon.obvestila, std::vector<std::string>{"OK"}) << "a notice";

  // A1 and B1 are read in every case because their values are compared below, whether or not the
  // case lists them.
  std::vector<std::string> celice = {"A1", "B1"};
  celice.insert(celice.end(), p.vnosne.begin(), p.vnosne.end());
  celice.insert(celice.end(), p.zaklenjene.begin(), p.zaklenjene.end());
  auto v = PreberiZOpenpyxl(pot, test::kPreskusnoGeslo, celice);
  // Stops here if the script failed; the comparisons below would otherwise report empty values
  // instead of the script's own message.
  ASSERT_EQ(v.count("error"), 0u) << v["error"];
  // ZapisiZvezek names the sheet List1 by default, so this shows that protecting also renames it.
  EXPECT_EQ(v["title"], "Import");
  EXPECT_EQ(v["protection.sheet"], "1");
  EXPECT_EQ(v["protection.algorithm"], "SHA-512");
  EXPECT_EQ(v["protection.spin"], "100000");
  EXPECT_EQ(v["protection.verified"], "1") << "hashlib verifies the password against the hash";
  EXPECT_EQ(v["ranges"], p.obsegi);
  EXPECT_EQ(v["A1.value"], p.vrstice[0][0]) << "A1 ends as it was";
  EXPECT_EQ(v["B1.value"], p.vrstice[0][1]) << "B1 ends as it was";
  for (const auto& c : p.vnosne) {
    EXPECT_EQ(v[c + ".fill"], "solid/FFFED3A8") << c;
    EXPECT_EQ(v[c + ".locked"], "0") << c;
  }
  for (const auto& c : p.zaklenjene) {
    EXPECT_EQ(v[c + ".fill"], "None/") << c;
    EXPECT_EQ(v[c + ".locked"], "1") << c;
  }
  EXPECT_EQ(test::Beri(pot).find(test::kPreskusnoGeslo), std::string::npos);
}

// The case's name becomes the end of the test's name. GoogleTest accepts just ASCII letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Robovi, ZasciziXls, testing::ValuesIn(Primeri()),
                         [](const testing::TestParamInfo<Primer>& i) { return i.param.ime; });

// No file is set on the screen, so the dialog is asked for once and returns nothing. A cancelled
// choice must end silently, without "OK" and without an error.
TEST(ZasciziXls, CancellingTheChoiceDoesNothing) {
  Razpis r;
  ZascitaPreskus z(r.pot());
  z.zascita.XlsZasciti();
  EXPECT_EQ(z.zaslon.zacetkiIzbire.size(), 1u);
  EXPECT_TRUE(z.zaslon.sporocila.empty());
}

TEST(ZasciziXls, TheDefaultPasswordIsTheOneTheInstitutionsWorkbooksExpect) {
  // The clear value is this test's own fixture; the program holds only its hash.
  const std::string pricakovano = "tulvexon";
  // Built by hand instead of with ZascitaPreskus, whose constructor replaces the settings'
  // password with the test's own; here the default one has to stay in force.
  Razpis r;
  VstopPodatki vstop;
  vstop.PotExe = r.pot();
  test::ZaslonZapis zaslon;
  Nastavitve privzete;
  Zascita zascita(vstop, zaslon, privzete);
  const std::string pot = r.pot() + "IMPORT.xlsx";
  test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
  zaslon.datoteke = {pot};
  zascita.XlsZasciti();
  ASSERT_EQ(zaslon.sporocila, std::vector<std::string>{"OK"});
  auto v = PreberiZOpenpyxl(pot, pricakovano);
  EXPECT_EQ(v["protection.verified"], "1");
  // The header ends at C and the item fills A and B, so the input range is a single cell, written
  // C2 and not C2:C2.
  EXPECT_EQ(v["ranges"], "Obseg1001=C2");
  const GesloZascite g = privzete.Geslo();
  // Checks the default a second way, without the workbook: hashing the clear value with the
  // settings' salt and iteration count must give the stored hash.
  EXPECT_EQ(test::HashHashlib(pricakovano, g.Sol, g.Ponovitve), g.Hash);
}

// The demo import workbook is protected under the name abcdef.xlsx because the two menu actions
// find that file by name in the program's folder and ask for no choice. The same file then goes
// through unlock, lock and a repeated lock, with the first protected state as the reference.
TEST(OdkleniXls, UnlockingThenLockingGivesBackTheProtectedSheetWithItsRanges) {
  Razpis r;
  ZascitaPreskus z(r.pot());
  const std::string pot = r.pot() + "abcdef.xlsx";
  std::filesystem::copy_file(KELMOR_DEMO_DIR "/IMPORT.xlsx", pot);
  z.zaslon.datoteke = {pot};
  z.zascita.XlsZasciti();
  ASSERT_EQ(z.zaslon.sporocila, std::vector<std::string>{"OK"});
  // G4 is an input cell and F4 the locked cell left of it, so the pair watches the edge of the
  // range through the whole round trip.
  const auto zasciten = PreberiZOpenpyxl(pot, test::kPreskusnoGeslo, {"G4", "F4"});
  ASSERT_EQ(zasciten.count("error"), 0u) << zasciten.at("error");
  ASSERT_NE(zasciten.at("ranges"), "");

  z.zascita.OdpriABCDEFGXLS1Click();
  auto odklenjen = PreberiZOpenpyxl(pot, test::kPreskusnoGeslo, {"G4", "F4"});
  // Unlocking takes off the sheet's protection but keeps the ranges and the cells' lock flags, so
  // locking again restores the same editable cells.
  EXPECT_EQ(odklenjen["protection.sheet"], "0");
  EXPECT_EQ(odklenjen["ranges"], zasciten.at("ranges")) << "the input ranges stay";
  EXPECT_EQ(odklenjen["G4.locked"], "0");

  z.zascita.ZopriABCDEFGXLS1Click();
  auto zaklenjen = PreberiZOpenpyxl(pot, test::kPreskusnoGeslo, {"G4", "F4"});
  EXPECT_EQ(zaklenjen["protection.sheet"], "1");
  EXPECT_EQ(zaklenjen["protection.verified"], "1");
  EXPECT_EQ(zaklenjen["ranges"], zasciten.at("ranges"));
  EXPECT_EQ(zaklenjen["G4.locked"], "0");
  EXPECT_EQ(zaklenjen["F4.locked"], "1");
  EXPECT_EQ(zaklenjen["title"], "Import");

  // Compares raw bytes, so a repeated lock that saved the workbook again with different bytes, for
  // example under a fresh salt, would fail even if it opened the same.
  const std::string prej = test::Beri(pot);
  z.zascita.ZopriABCDEFGXLS1Click();
  EXPECT_EQ(test::Beri(pot), prej) << "a locked workbook stays as it is";
  // The one message is the "OK" of XlsZasciti at the start; the unlock and both locks added none.
  EXPECT_TRUE(z.zaslon.sporocila.size() == 1) << "no message on success";
}

TEST(OdkleniXls, IzberiXlsUnlocksTheChosenWorkbookUnderItsName) {
  Razpis r;
  ZascitaPreskus z(r.pot());
  const std::string pot = r.pot() + "ponudba.xlsx";
  test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
  z.zaslon.datoteke = {pot};
  z.zascita.XlsZasciti();
  // Forgets the "OK" and the proposed path left by XlsZasciti, so that the checks below see what
  // N3Click did and nothing older.
  z.zaslon.pocisti();
  z.zaslon.zacetkiIzbire.clear();

  z.zascita.N3Click();  // cancelled
  // This dialog starts in the folder itself, while XlsZasciti proposes IMPORT.xlsx inside it.
  EXPECT_EQ(z.zaslon.zacetkiIzbire, std::vector<std::string>{r.pot()});
  // An empty password is enough, since this looks at the sheet's protection flag and not at the
  // password check.
  EXPECT_EQ(PreberiZOpenpyxl(pot, "")["protection.sheet"], "1");

  z.zaslon.datoteke = {pot};
  z.zascita.N3Click();
  EXPECT_TRUE(z.zaslon.sporocila.empty());
  auto v = PreberiZOpenpyxl(pot, "");
  EXPECT_EQ(v["protection.sheet"], "0");
  EXPECT_EQ(v["ranges"], "Obseg1001=C2");
}

// KELMOR needs an object that shows and closes windows; with empty bodies the program runs without
// a display.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// "Zaščiti XLS" of the entry window, through the program's root and its settings.
TEST(ZasciziXls, TheEntryWindowsButtonProtectsOnlyInTheInstitutionsMode) {
  // The start parameter chooses the mode: "!izvoz!" is the institution's and an empty one the
  // bidder's. Both passes use the same click on the same kind of workbook, so the parameter alone
  // explains the different outcome.
  for (const std::string parameter : {"!izvoz!", ""}) {
    Razpis r;
    // A small tender with one group and one record, so that the entry window has something to load
    // when it is activated.
    r.ini("<%Naziv=Bolnišnica%><%BAZA=POM % POMOŽNI MATERIAL%>\n<%ZAVIHKI%>\nIGLE - 01\n");
    r.baza("POM", test::DemoPolja(), {test::Vrstica(test::DemoPolja(), {{"Sklop", "1"}})});
    Nastavitve n;
    n.Beri(r.pot() + "kelmor.conf");
    n.NastaviGeslo(test::PreskusniHash());
    // The hash must be in the file before KELMOR is built on that path. The check of
    // "protection.verified" at the end then proves that it travelled through the settings file,
    // since the test hands it over in no other way.
    ASSERT_EQ(n.Shrani(), "");
    const std::string pot = r.pot() + "IMPORT.xlsx";
    test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
    const std::string prej = test::Beri(pot);

    test::ZaslonZapis zaslon;
    Okna okna;
    KELMOR kelmor(zaslon, okna, r.pot() + "kelmor.conf");
    kelmor.FormCreate(parameter, r.pot());
    kelmor.Vstop().FormActivate();
    // Drops the messages recorded during start-up, so the later comparison sees those of the
    // button.
    zaslon.pocisti();
    zaslon.datoteke = {pot};
    kelmor.Vstop().Button1Click();
    if (parameter.empty()) {
      EXPECT_TRUE(zaslon.zacetkiIzbire.empty()) << "the bidder's mode has no protection";
      // The unchanged bytes show that the click did not touch the workbook, even though a file was
      // ready to be chosen.
      EXPECT_EQ(test::Beri(pot), prej);
      continue;
    }
    EXPECT_EQ(zaslon.zacetkiIzbire, std::vector<std::string>{pot});
    EXPECT_EQ(zaslon.sporocila, std::vector<std::string>{"OK"});
    auto v = PreberiZOpenpyxl(pot, test::kPreskusnoGeslo);
    EXPECT_EQ(v["protection.verified"], "1") << "the password of the settings file";
    EXPECT_EQ(v["ranges"], "Obseg1001=C2");
  }
}

// A failure leaves the file as it was and says so.
struct Napaka {
  // Used as the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* ime;
  const char* datoteka;                              // the workbook the action works on
  std::function<void(const std::string&)> pripravi;  // makes it (or not)
  // Receives the test's own ZascitaPreskus, because the folder and the screen do not exist yet
  // when the table is built.
  std::function<void(ZascitaPreskus&)> dejanje;
  std::string sporocilo;  // the message: "{}" stands for the file's path
  bool zacetek = false;   // the message only starts with this (the rest is the layer's reason)
};

// Protected with `geslo`, hashed with a salt of its own.
void Zavarovan(const std::string& pot, const std::string& geslo) {
  test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
  auto wb = xlsx::Workbook::open(pot);
  wb.protect(geslo);
  wb.save();
}
// Protected with the settings' password hash.
void ZavarovanPreskusno(const std::string& pot) {
  test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
  auto wb = xlsx::Workbook::open(pot);
  // Copies the settings' salt together with the hash, so the sheet matches the settings exactly.
  // Zavarovan differs in this: even with the same password its hash is another one, and the case
  // OdpriTheSamePasswordWithAnotherSalt expects a refusal.
  const GesloZascite& g = test::PreskusniHash();
  wb.protectWithHash({g.Algoritem, g.Hash, g.Sol, uint32_t(g.Ponovitve)});
  wb.save();
}
// Used where something other than existing protection must be the reason for the failure.
void Nezavarovan(const std::string& pot) {
  test::ZapisiZvezek(pot, {{"Sklop", "P.S.", "Cena"}, {"1", "1"}});
}
// Has to run after the workbook is written, because it takes the write permission away from owner,
// group and others.
void SamoZaBranje(const std::string& pot) { ::chmod(pot.c_str(), 0444); }
// Plain text under an .xlsx name: the file exists and can be read but is no workbook. The
// temporary stream closes at the end of the statement, so the text is on disk before the action
// runs.
void NiZvezek(const std::string& pot) { std::ofstream(pot) << "Sklop;P.S.;Cena\n1;1;\n"; }

// This and Zapri need no file choice, since the menu actions look for abcdef.xlsx themselves.
void Odpri(ZascitaPreskus& z) { z.zascita.OdpriABCDEFGXLS1Click(); }
void Zapri(ZascitaPreskus& z) { z.zascita.ZopriABCDEFGXLS1Click(); }
// Returns the action instead of running it. `ime` is captured by value because the function
// outlives this call, and the full path is put together later, when z.mapa is known.
std::function<void(ZascitaPreskus&)> Zasciti(const std::string& ime) {
  return [ime](ZascitaPreskus& z) {
    z.zaslon.datoteke = {z.mapa + ime};
    z.zascita.XlsZasciti();
  };
}
// Works like Zasciti but chooses the file through N3Click, the unlock action that asks for a
// workbook.
std::function<void(ZascitaPreskus&)> Izberi(const std::string& ime) {
  return [ime](ZascitaPreskus& z) {
    z.zaslon.datoteke = {z.mapa + ime};
    z.zascita.N3Click();
  };
}

// The cases pair a state of the file with an action and the exact text the user must see. The
// first line of the message names the action and the path, the second the reason.
std::vector<Napaka> Napake() {
  // For the missing-file cases. The test calls `pripravi` unconditionally, and an empty
  // std::function would throw there.
  auto nic = [](const std::string&) {};
  return {
      {"OdpriWithoutAbcdef", "abcdef.xlsx", nic, Odpri, "Ne morem odkleniti {}.\nDatoteke ni."},
      {"ZopriWithoutAbcdef", "abcdef.xlsx", nic, Zapri, "Ne morem zakleniti {}.\nDatoteke ni."},
      {"OdpriNotAWorkbook", "abcdef.xlsx", NiZvezek, Odpri,
       "Ne morem odkleniti {}.\nDatoteka {} ni delovni zvezek Excel (.xlsx)."},
      {"ZopriNotAWorkbook", "abcdef.xlsx", NiZvezek, Zapri,
       "Ne morem zakleniti {}.\nDatoteka {} ni delovni zvezek Excel (.xlsx)."},
      {"ZasciziNotAWorkbook", "IMPORT.xlsx", NiZvezek, Zasciti("IMPORT.xlsx"),
       "Ne morem zaščititi {}.\nDatoteka {} ni delovni zvezek Excel (.xlsx)."},
      {"IzberiNotAWorkbook", "x.xlsx", NiZvezek, Izberi("x.xlsx"),
       "Ne morem odkleniti {}.\nDatoteka {} ni delovni zvezek Excel (.xlsx)."},
      {"OdpriReadOnly", "abcdef.xlsx",
       [](const std::string& p) {
         // Protected with the settings' hash, so the password check has no ground to refuse and
         // the missing write permission is what is left.
         ZavarovanPreskusno(p);
         SamoZaBranje(p);
       },
       Odpri, "Ne morem odkleniti {}.\nDatoteka je samo za branje."},
      {"ZopriReadOnly", "abcdef.xlsx",
       [](const std::string& p) {
         // Left unprotected because locking a workbook that is already locked succeeds without
         // changing it.
         Nezavarovan(p);
         SamoZaBranje(p);
       },
       Zapri, "Ne morem zakleniti {}.\nDatoteka je samo za branje."},
      {"ZasciziReadOnly", "IMPORT.xlsx",
       [](const std::string& p) {
         // Left unprotected so that the refusal of an already protected sheet cannot take the
         // place of the expected message.
         Nezavarovan(p);
         SamoZaBranje(p);
       },
       Zasciti("IMPORT.xlsx"), "Ne morem zaščititi {}.\nDatoteka je samo za branje."},
      {"ZasciziOpenInLibreOffice", "IMPORT.xlsx",
       [](const std::string& p) {
         Nezavarovan(p);
         // LibreOffice marks a document it has open with a file named .~lock.NAME# beside it;
         // creating that file imitates this without starting LibreOffice. The message goes on
         // after the bracket with text the case does not fix, hence the comparison of its
         // beginning alone.
         std::ofstream(fs::path(p).parent_path() / ".~lock.IMPORT.xlsx#") << "x";
       },
       Zasciti("IMPORT.xlsx"), "Ne morem zaščititi {}.\nLibreOffice ima datoteko odprto (", true},
      {"OdpriAnotherPassword", "abcdef.xlsx", [](const std::string& p) { Zavarovan(p, "drugo"); },
       Odpri, "Ne morem odkleniti {}.\nZaščite lista ni mogoče preveriti z geslom iz nastavitev."},
      {"ZopriAnotherPassword", "abcdef.xlsx", [](const std::string& p) { Zavarovan(p, "drugo"); },
       Zapri, "Ne morem zakleniti {}.\nZaščite lista ni mogoče preveriti z geslom iz nastavitev."},
      {"OdpriTheSamePasswordWithAnotherSalt", "abcdef.xlsx",
       [](const std::string& p) { Zavarovan(p, test::kPreskusnoGeslo); }, Odpri,
       "Ne morem odkleniti {}.\nZaščite lista ni mogoče preveriti z geslom iz nastavitev."},
      {"ZasciziAlreadyProtected", "IMPORT.xlsx", ZavarovanPreskusno, Zasciti("IMPORT.xlsx"),
       "Ne morem zaščititi {}.\nList je že zaščiten; najprej ga odklenite (Odkleni XLS)."},
      {"ZasciziAFolder", "mapa.xlsx",
       [](const std::string& p) { std::filesystem::create_directory(p); }, Zasciti("mapa.xlsx"),
       "Ne morem zaščititi {}.\nTo ni datoteka."},
  };
}

std::string Vstavi(std::string vzorec, const std::string& pot) {
  // Starts over from the front until no "{}" is left, so a message that names the path twice, as
  // the ones for a file that is not a workbook do, gets both filled in. The path itself must not
  // contain "{}", or the loop would never end.
  for (size_t i; (i = vzorec.find("{}")) != std::string::npos;) vzorec.replace(i, 2, pot);
  return vzorec;
}

// Lists names in the folder itself, not in subfolders, and includes those that begin with a dot,
// such as the LibreOffice lock file.
std::vector<std::string> Datoteke(const std::string& mapa) {
  std::vector<std::string> imena;
  for (const auto& e : std::filesystem::directory_iterator(mapa))
    imena.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so without sorting two listings of the same folder
  // could compare as different.
  std::sort(imena.begin(), imena.end());
  return imena;
}

class ZascitaNapaka : public testing::TestWithParam<Napaka> {};

// The order matters: the file is prepared first, then its bytes and the folder's names are
// recorded, and then the action runs. What the preparation created thus belongs to the expected
// state, and what the action leaves behind does not.
TEST_P(ZascitaNapaka, IsShownAndTheFileStaysAsItWas) {
  const Napaka& n = GetParam();
  Razpis r;
  ZascitaPreskus z(r.pot());
  const std::string pot = r.pot() + n.datoteka;
  n.pripravi(pot);
  // False for the missing file and for the folder named mapa.xlsx, which have no bytes to compare;
  // for these the folder listing at the end still shows whether something was created or removed.
  const bool obstaja = std::filesystem::is_regular_file(pot);
  const std::string prej = obstaja ? test::Beri(pot) : "";
  const auto imena = Datoteke(r.pot());
  n.dejanje(z);
  // Stops the test when there is no message, since the lines below read the first element.
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  const std::string pricakovano = Vstavi(n.sporocilo, pot);
  if (n.zacetek)
    EXPECT_EQ(z.zaslon.sporocila[0].substr(0, pricakovano.size()), pricakovano)
        << z.zaslon.sporocila[0];
  else
    EXPECT_EQ(z.zaslon.sporocila[0], pricakovano);
  if (obstaja) {
    EXPECT_EQ(test::Beri(pot), prej) << "the file is unchanged";
  }
  EXPECT_EQ(Datoteke(r.pot()), imena) << "no file is left behind";
}

// A case shows up as, for example,
// Primeri/ZascitaNapaka.IsShownAndTheFileStaysAsItWas/OdpriReadOnly.
INSTANTIATE_TEST_SUITE_P(Primeri, ZascitaNapaka, testing::ValuesIn(Napake()),
                         [](const testing::TestParamInfo<Napaka>& i) { return i.param.ime; });

}  // namespace
}  // namespace kelmor
