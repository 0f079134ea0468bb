// "IMPORT iz  XLS": its report for the cases that matter, and its refusals, on copies of the
// demo tender whose exported workbook is changed with the workbook layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "data/cp1250.h"
#include "demo_ponudnik.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::DemoPonudnik;

// Parentheses matter here: with braces the string would hold two characters instead of 43 dashes.
// The length must be exact, as whole report lines are compared.
const std::string kCrte(43, '-');
const std::string kZvezdice(34, '*');

// The start of a workbook saved with a password to open: an OLE compound file whose directory
// names the stream that holds the encrypted workbook.
std::string ZaklenjenZGeslom() {
  // These eight bytes are the signature of an OLE compound file. Zeros then fill the first 512
  // bytes, the size of its header, so the name starts in the next sector.
  std::string b("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  b.resize(512, '\0');
  // Names in an OLE directory are UTF-16 with the low byte first, so each letter is followed by a
  // zero byte: the 16 letters take 32 bytes.
  for (char c : std::string("EncryptedPackage")) b.append({c, '\0'});
  b.resize(1024, '\0');
  return b;
}

// The workbook columns of the bidder: trade name, catalogue number, ident, maker, units,
// price, VAT (no ident without Ident).
struct Stolpci {
  // Without the ident column, the columns after the catalogue number move one to the left: VAT is
  // in 13 with it and in 12 without.
  bool ident;
  int ime() const { return 7; }
  int kat() const { return 8; }
  // Columns count from 1, so 0 is no column. Check ident before using this value, as Izpolni does.
  int id() const { return ident ? 9 : 0; }
  int proizvajalec() const { return ident ? 10 : 9; }
  int em() const { return ident ? 11 : 10; }
  int cena() const { return ident ? 12 : 11; }
  int ddv() const { return ident ? 13 : 12; }
};

// A complete, valid offer in workbook row r, as a bidder types it into a spreadsheet.
void Izpolni(xlsx::Workbook& wb, int r, const Stolpci& s) {
  // The row number goes into the texts, so a stored or reported value shows which row it came
  // from.
  wb.setText(r, s.ime(), "Igla " + std::to_string(r));
  wb.setText(r, s.kat(), "K-" + std::to_string(r));
  if (s.ident) wb.setText(r, s.id(), "ID-" + std::to_string(r));
  wb.setText(r, s.proizvajalec(), "B. Braun");
  // Units, price and VAT go in as number cells. Cases that need text or a formula overwrite one of
  // them after this call.
  wb.setNumber(r, s.em(), 10);
  wb.setNumber(r, s.cena(), 1.5);
  wb.setNumber(r, s.ddv(), 22);
}

// One report case: what is changed in the exported workbook (item row r), and the report.
struct Primer {
  // The name becomes part of the GoogleTest name, so it may hold letters, digits and underscores
  // but no blanks.
  const char* ime;
  std::function<void(xlsx::Workbook&, int r, const Stolpci&)> spremeni;
  // The report is built by a function because its messages name the row and column, which depend
  // on the demo's item row and on the ident column.
  std::function<std::vector<std::string>(int r, const Stolpci&)> porocilo;
  // False suits the cases that are refused. A case that sets it to true also has its stored values
  // checked.
  bool shranjeno = false;  // the import went through
};

// The report of a workbook with one bad row: the row's error stands between the result for the
// columns and the result for the number of rows, and the line announcing the import is absent.
std::vector<std::string> Vrstice(const std::string& napaka) {
  return {"Stolpci so pravilni !", kCrte, napaka, kCrte, "Vrstic je pravilno število !", kCrte};
}
std::string V(int r, const std::string& sporocilo) {
  return "V vrstici " + std::to_string(r) + " je napaka : " + sporocilo;
}

const Primer kPrimeri[] = {
    {"EnaVrsticaPrevec",
     [](xlsx::Workbook& wb, int, const Stolpci&) { wb.setText(wb.lastRow() + 1, 1, "99"); },
     [](int, const Stolpci&) {
       // One text in column 1 below the last row is enough to make a row too many.
       return std::vector<std::string>{"Stolpci so pravilni !", kCrte, "Vrstic je preveč !", kCrte};
     }},
    {"EnaVrsticaPremalo",
     [](xlsx::Workbook& wb, int, const Stolpci&) { wb.clear(wb.lastRow(), 1); },
     [](int, const Stolpci&) {
       // Just the first cell of the last row was emptied, and the workbook counts as a row short
       // although the rest of that row is still there.
       return std::vector<std::string>{"Stolpci so pravilni !", kCrte, "Vrstic je premalo !",
                                       kCrte};
     }},
    {"SpremenjenNapis",
     [](xlsx::Workbook& wb, int, const Stolpci&) { wb.setText(1, 7, "Trgovsko  ime"); },
     [](int, const Stolpci&) {
       // A wrong heading ends the report at once: no dashes and no result for the rows follow,
       // just the column number and the text found there.
       return std::vector<std::string>{"Nepravilni stolpec 7:Trgovsko  ime"};
     }},
    {"ManjkaZadnjiStolpec", [](xlsx::Workbook& wb, int, const Stolpci& s) { wb.clear(1, s.ddv()); },
     [](int, const Stolpci& s) {
       // The heading was cleared, so nothing follows the colon. The number is 13 with ident and 12
       // without.
       return std::vector<std::string>{"Nepravilni stolpec " + std::to_string(s.ddv()) + ":"};
     }},
    {"SamoTrgovskoIme",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) { wb.setText(r, s.ime(), "Samo ime"); },
     [](int r, const Stolpci& s) {
       // The count is of the fields still empty: seven columns less the trade name leave 6, and
       // without ident six columns leave 5.
       return Vrstice(V(r, "vsa obvezna polja morajo biti izpolnjena ! vseh napak=" +
                               std::to_string(s.ident ? 6 : 5)));
     }},
    {"DDV22KotBesedilo",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       // The same 22 passes as a number cell in the cases that leave Izpolni's value alone. As
       // text it is refused, unlike a price, which may be text.
       wb.setText(r, s.ddv(), "22");
     },
     [](int r, const Stolpci&) { return Vrstice(V(r, "Napačni DDV")); }},
    {"EnotVPakiranju0",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       // The rest of the row is valid, so the zero is the one thing left to report.
       wb.setNumber(r, s.em(), 0);
     },
     [](int r, const Stolpci&) { return Vrstice(V(r, "št.EM v PAK. mora biti večje od 0")); }},
    {"BesediloVStevilcnem",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       wb.setText(r, s.cena(), "abc");
     },
     [](int r, const Stolpci&) { return Vrstice(V(r, "napačno število !")); }},
    {"FormulaBrezVrednosti",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       // The formula is stored without a result, as in a workbook that no spreadsheet program has
       // calculated.
       wb.setFormula(r, s.cena(), "1+0.5");
     },
     [](int r, const Stolpci& s) {
       // The address follows the layout: for row 5 the price cell is L5 with ident and K5 without.
       return Vrstice(V(r, "celica " + xlsx::CellRC(r, s.cena()) +
                               " ima formulo brez izračunane vrednosti (zvezek shranite v "
                               "preglednici)"));
     }},
    {"ZnakZunajNabora",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       wb.setText(r, s.ime(), "Igla \u9488");
     },
     [](int r, const Stolpci&) {
       // The letter is fixed because the trade name is in column 7, which is G, in both layouts.
       return Vrstice(V(r, "celica G" + std::to_string(r) +
                               ": Vnos ni sprejet: znaka U+9488 ni v naboru znakov "
                               "Windows-1250, v katerem so datoteke razpisa. Napišite ga z "
                               "drugimi znaki."));
     }},
    {"Cena1234_50",
     [](xlsx::Workbook& wb, int r, const Stolpci& s) {
       Izpolni(wb, r, s);
       // Text in Slovenian notation, with a dot for thousands and a comma for decimals: it must be
       // read as 1234.50.
       wb.setText(r, s.cena(), "1.234,50");
     },
     [](int, const Stolpci&) {
       // The two rows of asterisks are next to each other because the lines for imported rows,
       // which stand in the full report, are left out of this comparison.
       return std::vector<std::string>{"Stolpci so pravilni !",
                                       kCrte,
                                       "Vrstic je pravilno število !",
                                       kCrte,
                                       "VSE OK : izvajam import",
                                       kZvezdice,
                                       kZvezdice,
                                       "KONČAN UVOZ"};
     },
     true},
};

struct Parameter {
  Primer primer;
  bool ident;
};

class UvozPorocilo : public testing::TestWithParam<Parameter> {};

TEST_P(UvozPorocilo, ReportsExactlyAndWritesNothingUnlessEverythingPassed) {
  const Primer& pr = GetParam().primer;
  const Stolpci s{GetParam().ident};
  // The offer must be made with the same ident setting as s, or the columns written below would
  // not match those of the exported workbook.
  DemoPonudnik p(s.ident);
  ASSERT_TRUE(p.izvozi());
  const int k = p.postavka();
  // The workbook has its headings in row 1, so row k of the sheet is row k + 1 there.
  const int r = k + 1;
  {
    xlsx::Workbook wb = xlsx::Workbook::open(p.kopija());
    pr.spremeni(wb, r, s);
    wb.save();
  }
  // The copy of the base is taken after the export and just before the import, so a difference
  // later can come from the import alone.
  const std::string prej = p.baza();
  // What the export left in the recorder is dropped, so the messages and beeps counted below
  // belong to the import.
  p.zaslon.pocisti();
  p.uvozi(p.kopija());

  EXPECT_TRUE(p.kelmor().Porocilo().Viden);
  EXPECT_EQ(p.porociloBrezUvozenih(), pr.porocilo(r, s));
  EXPECT_EQ(p.kelmor().UvozXls().Uspeh(), pr.shranjeno);
  EXPECT_EQ(p.zaslon.sporocila, std::vector<std::string>{"KONEC IMPORT"});
  EXPECT_EQ(p.zaslon.obvestila, std::vector<std::string>{"KONEC IMPORT"}) << "a notice";
  EXPECT_EQ(p.zaslon.piski, 1);
  EXPECT_EQ(p.grid().Col(), 6);
  EXPECT_EQ(p.grid().Row(), 1);
  if (!pr.shranjeno) {
    // Comparing inside EXPECT_TRUE keeps the contents of both bases out of the failure message.
    EXPECT_TRUE(p.baza() == prej) << "nothing is written to the base";
    EXPECT_GE(p.kelmor().Porocilo().PrvaNapaka, 0) << "the panel scrolls to the first error";
    return;
  }
  // The fields are joined by slashes and the ident is left out together with its slash. The price
  // is shown without the thousands dot here, but the base stores it with one.
  EXPECT_NE(std::find(p.porocilo().begin(), p.porocilo().end(),
                      std::to_string(r) + ":Import = /Igla " + std::to_string(r) + "/K-" +
                          std::to_string(r) + (s.ident ? "/ID-" + std::to_string(r) : "") +
                          "/B. Braun/10/1234,50/22,0"),
            p.porocilo().end());
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Cena_EM_ne_DDV")), "1.234,5000");
  // The price with VAT is worked out during the import: 1234.50 times 1.22 is 1506.09, stored with
  // a thousands dot and four decimals.
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Cena_EM_z_DDV")), "1.506,0900");
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Opis")),
            "Igla " + std::to_string(r));
}

// Pairs each case with both layouts, so EnaVrsticaPrevec, for example, runs once as _Ident and
// once as _BrezIdent.
std::vector<Parameter> VsiPrimeri() {
  std::vector<Parameter> v;
  for (const Primer& p : kPrimeri)
    for (bool ident : {true, false}) v.push_back({p, ident});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Uvoz, UvozPorocilo, testing::ValuesIn(VsiPrimeri()), [](const auto& i) {
  return std::string(i.param.primer.ime) + (i.param.ident ? "_Ident" : "_BrezIdent");
});

// A value the sheet's own check refuses while the values go in: one line per refused row in the
// report, one summary message, the row as it was; every other row is stored.
TEST(Uvoz, AValueTheSheetRefusesIsReportedOnItsRowWhichStaysAsItWas) {
  const Stolpci s{true};
  DemoPonudnik p;
  ASSERT_TRUE(p.izvozi());
  // Three different item rows, each searched for from the row after the one before. The good row
  // k2 lies between the two bad ones, so it shows that a refusal does not stop the rows that
  // follow.
  const int k1 = p.postavka(), k2 = p.postavka(k1 + 1), k3 = p.postavka(k2 + 1);
  {
    xlsx::Workbook wb = xlsx::Workbook::open(p.kopija());
    for (int k : {k1, k2, k3}) Izpolni(wb, k + 1, s);
    // Too wide for the price field once it is shown with its thousands dots and decimals.
    for (int k : {k1, k3}) wb.setNumber(k + 1, s.cena(), 12345678901234.0);
    wb.save();
  }
  // Kept untrimmed, so the later comparison also catches a change in the field's padding.
  const std::string vrsticaK1 = test::PoljeVDatoteki(p.bazaPot(), k1, "Cena_EM_z_DDV");
  p.zaslon.pocisti();
  p.uvozi(p.kopija());

  std::set<int> napake;  // rows with an error line
  // The prefix has ten characters, so substr(10) starts at the row number, and stoi stops at the
  // blank after it: "V vrstici 7 je napaka" gives 7.
  for (const std::string& v : p.porocilo())
    if (v.rfind("V vrstici ", 0) == 0) napake.insert(std::stoi(v.substr(10)));
  EXPECT_EQ(napake, (std::set<int>{k1 + 1, k3 + 1}));
  ASSERT_EQ(p.zaslon.sporocila.size(), 2u) << "one summary, then KONEC IMPORT";
  EXPECT_NE(p.zaslon.sporocila[0].find("vrstic z napako je 2"), std::string::npos)
      << p.zaslon.sporocila[0];
  EXPECT_EQ(p.zaslon.sporocila[1], "KONEC IMPORT");
  // The import ran to its end, unlike one stopped by the checks beforehand, yet Uspeh is false
  // because two rows were refused.
  EXPECT_EQ(p.porocilo().back(), "KONČAN UVOZ");
  EXPECT_FALSE(p.kelmor().UvozXls().Uspeh());

  for (int k : {k1, k3}) {
    // The trade name was acceptable by itself, but it is not stored either: one refused value
    // keeps the whole row out.
    EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Opis")), "") << k;
    EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k, "Cena_EM_ne_DDV")), "") << k;
  }
  EXPECT_EQ(test::PoljeVDatoteki(p.bazaPot(), k1, "Cena_EM_z_DDV"), vrsticaK1);
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k2, "Cena_EM_ne_DDV")), "1,5000");
  // 1.5 with 22 percent VAT is 1.83.
  EXPECT_EQ(cp1250::trim(test::PoljeVDatoteki(p.bazaPot(), k2, "Cena_EM_z_DDV")), "1,8300");
}

TEST(Uvoz, RefusalsNeedAnOpenEntryTheWholeSheetAndAWorkbook) {
  DemoPonudnik p;
  ASSERT_TRUE(p.izvozi());
  const std::string prej = p.baza();

  // A date in this field marks the entry as closed. It is cleared again afterwards, so the next
  // refusal has its own cause.
  p.kelmor().Vstop().Edit_Zak = "01.02.2027";
  p.zaslon.pocisti();
  p.uvozi(p.kopija());
  EXPECT_EQ(p.zaslon.sporocila,
            std::vector<std::string>{"Za uvoz ne sme biti vnos kelmora ZAKLJUČEN !"});
  p.kelmor().Vstop().Edit_Zak.clear();

  // Changes the view so that the sheet no longer shows everything. RadioButton1Click brings the
  // full view back before the file dialog is tried.
  p.delaj().RB_SV_POMClick();
  p.zaslon.pocisti();
  p.zaslon.datoteke.clear();
  p.uvozi(p.kopija());
  EXPECT_EQ(p.zaslon.sporocila,
            std::vector<std::string>{"Za IMPORT iz XLS morajo biti izbrana VSA PODROČJA in Vsi "
                                     "sklopi (gumb Prikaz sklopov) !"});
  EXPECT_TRUE(p.zaslon.zacetkiIzbire.empty()) << "no file is asked for";
  p.delaj().RadioButton1Click();

  p.zaslon.pocisti();
  p.zaslon.datoteke.clear();
  p.uvozi("");  // the dialog is cancelled
  // The dialog did open and started at the bidder's own import workbook. Cancelling it then ends
  // the import without a message or a report.
  EXPECT_EQ(p.zaslon.zacetkiIzbire, std::vector<std::string>{p.mapa() + "IMPORT_PONUDNIK.xlsx"});
  EXPECT_TRUE(p.zaslon.sporocila.empty());
  EXPECT_FALSE(p.kelmor().Porocilo().Viden);

  // A workbook that does not open says why in the bidder's words; "{}" stands for its path.
  const std::string izvozen = p.razpis.beri("IMPORT_PONUDNIK.xlsx");
  // The last case loses 100 bytes at its end, where a zip file keeps its directory. It still
  // starts like a workbook, so it is reported as damaged and not as something other than a
  // workbook.
  const struct {
    const char* ime;
    std::optional<std::string> vsebina;  // nullopt: no such file
    std::string zakaj;
    bool zacetek;  // the message only starts so (the layer's details follow)
  } pokvarjeni[] = {
      {"no workbook", "PK no workbook", "Datoteka {} ni delovni zvezek Excel (.xlsx).", false},
      {"an empty file", "", "Datoteka {} ni delovni zvezek Excel (.xlsx).", false},
      {"a missing file", std::nullopt, "Datoteke {} ni mogoče prebrati: datoteka ne obstaja.",
       false},
      {"a password to open", ZaklenjenZGeslom(),
       "Delovni zvezek {} je zaklenjen z geslom za odpiranje: shranite ga brez gesla in "
       "poskusite znova.",
       false},
      {"cut off", izvozen.substr(0, izvozen.size() - 100),
       "Delovni zvezek {} je poškodovan, zato ga ni mogoče prebrati.\nPodrobnosti: ", true},
  };
  for (const auto& c : pokvarjeni) {
    const std::string pot = p.mapa() + "pokvarjen.xlsx";
    // Each case begins without the file. Otherwise the one for a missing file would find what the
    // case before it had written.
    std::filesystem::remove(pot);
    if (c.vsebina) p.razpis.datoteka("pokvarjen.xlsx", *c.vsebina);
    p.zaslon.pocisti();
    p.uvozi(pot);
    std::string pricakovano = "Ne morem odpreti XLS datoteke\n" + c.zakaj;
    // Each text must hold "{}": if it did not, find would return npos and replace would throw.
    pricakovano.replace(pricakovano.find("{}"), 2, pot);
    // These failures are shown at the top left, not among the ordinary messages, and the text is
    // read from there.
    ASSERT_EQ(p.zaslon.levoZgoraj.size(), 1u) << c.ime;
    const std::string& pokazano = p.zaslon.levoZgoraj[0];
    EXPECT_EQ(c.zacetek ? pokazano.substr(0, pricakovano.size()) : pokazano, pricakovano) << c.ime;
    EXPECT_EQ(p.zaslon.piski, 1) << c.ime;
    EXPECT_FALSE(p.kelmor().Porocilo().Viden) << c.ime;
  }

  EXPECT_TRUE(p.baza() == prej);
}

// The row the bidder is editing goes first; when its check fails nothing is imported over it.
TEST(Uvoz, TheRowBeingEditedMustPassItsCheckFirst) {
  DemoPonudnik p;
  ASSERT_TRUE(p.izvozi());
  const int k = p.postavka();
  ASSERT_TRUE(p.grid().MoveTo(6, k));
  ASSERT_TRUE(p.grid().SetEditText(6, k, "Samo ime"));
  // Moving within the same row leaves it under edit with just the name filled in, so its check has
  // not yet run when the import starts.
  ASSERT_TRUE(p.grid().MoveTo(12, k));
  p.zaslon.pocisti();
  p.uvozi(p.kopija());
  ASSERT_EQ(p.zaslon.sporocila.size(), 1u);
  // The catalogue number is the first required field missing after the name, and the import stops
  // at that message before asking for a file.
  EXPECT_NE(p.zaslon.sporocila[0].find("Obvezna kataloška številka"), std::string::npos);
  EXPECT_TRUE(p.zaslon.zacetkiIzbire.empty());
  EXPECT_FALSE(p.kelmor().Porocilo().Viden);
}

}  // namespace
}  // namespace kelmor
