// "Prenos v XLS" and the two offer printouts on the small fixture tender, read back with
// openpyxl: the sheet as its grid shows it in a copy of Izvoz.xlsx, the offer in copies of
// abcdef.xlsx and abcdef_rek.xlsx.
#include "excel/prenos_xls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/cp1250.h"
#include "pola.h"
#include "zvezek.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::Pola;
using test::Zvezek;

// Runs the grid export on a small fixture tender, reads the resulting workbook back and compares
// cells, formats and sizes with what the grid shows. Prenos joins the fixture, the export and this
// recorder of PDF requests; a test changes the grid or the settings first, then clicks, then opens
// the file that Cilj names. The failure tests look instead at the recorded messages, beeps and
// opened files, and at the window state before and after the click. Each case builds its own
// Prenos, so nothing carries over between cases.
struct PdfZapis : PdfIzpis {
  std::vector<std::string> datoteke;
  void Shrani(const std::string& xlsx) override { datoteke.push_back(xlsx); }
};

// The fixture sheet with the demo's templates beside it and the feature over it.
struct Prenos {
  // Must stay declared before xls: members are built in this order, and xls is constructed from
  // p.delaj and p.zaslon.
  Pola p;
  PdfZapis pdf;
  PrenosXls xls{p.delaj, p.zaslon};
  explicit Prenos(const Pola::Nastavitve& n = Pola::Z(true),
                  const std::vector<test::Vrednosti>& vrstice = test::ObicajneVrstice())
      : p(vrstice, n) {
    // The export starts from a copy of Izvoz.xlsx in the tender's folder, so the templates have to
    // be there before the first click.
    test::KopirajPredloge(p.razpis.pot());
    xls.NastaviPdf(&pdf);
  }
  StringGrid& g() { return p.grid(); }
  // Takes the column first, then the row, both counted as in the grid: row 0 is the header and
  // column 0 is the lot.
  void celica(int c, int r, const std::string& utf8) { g().SetCell(c, r, W(utf8)); }
  std::string cilj(const std::string& mode) const { return xls.Cilj(mode); }
  // The window state every run must leave as it found it.
  struct Stanje {
    // The selected cell and the two flags are compared together by the defaulted ==, so a field
    // added here is checked by every test that uses stanje().
    int col, row;
    bool dogodki, polnjenje;
    friend bool operator==(const Stanje&, const Stanje&) = default;
  };
  Stanje stanje() { return {g().Col(), g().Row(), p.delaj.DogodkiVklop, p.delaj.Polnjenje}; }
};

// Reads the cells of one sheet row from odStolpca to doStolpca, both counted from 1 and both
// included. The address is built from a single letter, so column 26 (Z) is the last one it can
// reach.
std::vector<std::string> Vrstica(const Zvezek& z, int row, int odStolpca, int doStolpca) {
  std::vector<std::string> out;
  for (int c = odStolpca; c <= doStolpca; ++c) {
    const std::string v =
        z(std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(row) + ".value");
    out.push_back(v == "None" ? "" : v);
  }
  return out;
}

const std::vector<std::string> kGlavaIdent = {"Sklop",
                                              "P.S.",
                                              "PODROČ.",
                                              "Opis",
                                              "Količina EM\\nza pogodbeno\\nobdobje-2leti",
                                              "EM",
                                              "Trgovsko ime",
                                              "Kataloška\\nštevilka",
                                              "Ident",
                                              "Proizvajalec",
                                              "št. EM v\\npakiranju",
                                              "Cena brez DDV\\nna EM",
                                              "Stopnja\\nDDV",
                                              "Cena z DDV\\nna EM"};

TEST(PrenosVXls, WritesTheGridAsItShowsIt) {
  Prenos t;
  // Grid row 7 is sheet row 8, below the header. Grid column 12 would be M, but column 11 is left
  // out, so the value lands in L8.
  t.celica(12, 7, "1.234,5000");
  // Two columns before this one are left out (11 and 14), so grid column 24 becomes the 23rd, W,
  // and row 6 becomes W7.
  t.celica(24, 6, "244,00");
  // Far longer than 50 characters, to reach the cap on the column width that width.D checks.
  t.celica(3, 4, std::string(120, 'x'));
  t.xls.SpeedButton6Click();
  const std::string pot = t.p.razpis.pot() + "POMOŽNIMATERIAL.xlsx";
  ASSERT_EQ(t.cilj(""), pot);
  EXPECT_EQ(t.p.zaslon.odprte, std::vector<std::string>{pot}) << "opened for the user";
  EXPECT_TRUE(t.p.zaslon.sporocila.empty());
  EXPECT_TRUE(t.pdf.datoteke.empty()) << "only printouts go to PDF";
  const Zvezek z(pot);
  EXPECT_EQ(z("max_row"), "12") << "the header and the 11 rows of the grid";
  EXPECT_EQ(z("max_column"), "23") << "the columns marked N (11, 14, 25) leave no gap";
  EXPECT_EQ(Vrstica(z, 1, 1, 14), kGlavaIdent);
  EXPECT_EQ(z("U1.value"), "Vrednost brez DDV\\n    2 leti");
  EXPECT_EQ(z("W1.value"), "Sklop Total\\n  2 leti");

  // The key is a question to the workbook reader: a cell and a property, such as "L8.format", or a
  // fact about the sheet, such as "freeze". A number is written with its grid text parsed:
  // "1.234,5000" has a point for thousands and a comma for decimals, so L8 holds 1234.5 and the
  // four decimals live in the format alone.
  const struct {
    const char* kljuc;
    const char* vrednost;
    const char* zakaj;
  } pricakovano[] = {
      {"freeze", "A2", "the first row stays in view"},
      {"A1.fill", "solid/indexed:43:00FFFF99", "header fill 36"},
      {"A1.border", "thin/thin/thin/thin", ""},
      {"A1.bold", "1", ""},
      {"A1.wrap", "1", "header wraps"},
      {"A7.fill", "solid/indexed:42:00CCFFCC", "lot row fill 35"},
      {"D7.fill", "solid/indexed:42:00CCFFCC", "the whole lot row"},
      {"A8.fill", "None/rgb:00000000", "an item row has none"},
      {"A8.value", "12", "the lot column is text"},
      {"A8.type", "s", ""},
      {"A8.format", "@", ""},
      {"B8.value", "01", "a sub-lot keeps its zero"},
      {"D4.value", "Igla 0,8", "a text keeps its comma"},
      {"D4.type", "s", ""},
      {"D4.halign", "left", "text columns are left aligned"},
      {"L8.value", "1234.5", "1.234,5000 is the number 1234.5"},
      {"L8.type", "n", ""},
      {"L8.format", "#,##0.0000", "the column's 4 decimals"},
      {"L8.halign", "right", ""},
      {"L8.valign", "top", ""},
      {"L8.wrap", "1", "written columns wrap"},
      {"L8.border", "thin/thin/thin/thin", ""},
      {"L8.bold", "1", "every written cell is bold"},
      {"M8.format", "#,##0.0", "the column's 1 decimal"},
      {"K8.format", "#,##0", "0 decimals"},
      {"E4.format", "#,##0", "decimals of the field when the column has none"},
      {"U8.format", "#,##0.00", ""},
      {"W7.value", "244", "the lot total on the lot row"},
      {"W8.value", "None", "and not on its items"},
      {"width.D", "50.7109", "a long text is capped at 50"},
  };
  for (const auto& e : pricakovano) EXPECT_EQ(z(e.kljuc), e.vrednost) << e.kljuc << " " << e.zakaj;
}

TEST(PrenosVXls, ColumnsAndCaptions) {
  const struct {
    const char* ime;
    bool ident;
    // Changes the caption or column settings after the fixture is built and before the click.
    // Stolpec counts from 0, so Stolpec(2) is the area column C and Stolpec(1) is P.S. in column
    // B.
    std::function<void(Prenos&)> priprava;
    std::vector<std::string> glava;  // columns A to F
  } primeri[] = {
      {"a caption's first two & break the line",
       true,
       [](Prenos& t) { t.celica(3, 0, "A&B&C&D"); },
       {"Sklop", "P.S.", "PODROČ.", "A\\nB\\nC&D", kGlavaIdent[4], "EM"}},
      {"width -999 leaves no gap",
       true,
       [](Prenos& t) { t.p.vstop.Baze[1].Stolpec(2).Sirina = -999; },
       {"Sklop", "P.S.", "Opis", kGlavaIdent[4], "EM", "Trgovsko ime"}},
      {"Xls N leaves no gap",
       true,
       [](Prenos& t) { t.p.vstop.Baze[1].Stolpec(1).Xls = "N"; },
       {"Sklop", "PODROČ.", "Opis", kGlavaIdent[4], "EM", "Trgovsko ime"}},
  };
  for (const auto& c : primeri) {
    Prenos t(Pola::Z(c.ident));
    // Must run before the click, since the export takes captions and column settings as they are
    // at that moment.
    c.priprava(t);
    t.xls.SpeedButton6Click();
    EXPECT_EQ(Vrstica(Zvezek(t.cilj("")), 1, 1, 6), c.glava) << c.ime;
  }
}

TEST(PrenosVXls, WithoutIdentTheIdentColumnIsDeleted) {
  Prenos t(Pola::Z(false));
  t.xls.SpeedButton6Click();
  const Zvezek z(t.cilj(""));
  std::vector<std::string> glava = kGlavaIdent;
  // Position 8 is the Ident caption; the 13 that remain must follow without a gap.
  glava.erase(glava.begin() + 8);
  EXPECT_EQ(Vrstica(z, 1, 1, 13), glava);
  EXPECT_EQ(z("I8.value"), "Medi") << "Proizvajalec moves into column I";
  // One less than the 23 columns of the export with Ident.
  EXPECT_EQ(z("max_column"), "22");
}

TEST(PrenosVXls, TheRowsOfTheCurrentFilterAndArea) {
  Prenos t;
  t.p.delaj.SB_ZAVIHEK.ItemIndex = 2;
  // The change handler is called by hand, as a user's choice of the tab would do, so that the grid
  // holds the rows of that area before the export.
  t.p.delaj.SB_ZAVIHEKChange();
  t.xls.SpeedButton6Click();
  const Zvezek z(t.cilj(""));
  // The header and three rows, the first of them the lot's heading in D2.
  EXPECT_EQ(z("max_row"), "4");
  EXPECT_EQ(z("D2.value"), "SKLOP 12: MASKE");
}

TEST(PrenosVXls, AnEmptyViewGivesTheHeaderRowWithItsFormatsOnly) {
  // Lot 1 has no entry: "Samo sklopi z vnosom" shows nothing.
  std::vector<test::Vrednosti> vrstice = test::ObicajneVrstice();
  // Keeps only the first five fixture rows.
  vrstice.resize(5);
  Prenos t(Pola::Z(true), vrstice);
  t.p.delaj.RB_SV_POMClick();
  ASSERT_EQ(t.g().RowCount(), 2) << "the empty view's one row";
  t.xls.SpeedButton6Click();
  const Zvezek z(t.cilj(""));
  // The grid still has one blank row under its header, and that row must not reach the sheet.
  EXPECT_EQ(z("max_row"), "1");
  EXPECT_EQ(z("A1.value"), "Sklop");
  EXPECT_EQ(z("L1.format"), "#,##0.0000");
  // A2 lies below the last row and reads as "", unlike an empty cell inside the used area, which
  // reads as "None".
  EXPECT_EQ(z("A2.value"), "");
}

TEST(PrenosVXls, FailuresSayWhyAndLeaveTheWindowAsItWas) {
  const struct {
    const char* ime;
    std::function<void(Prenos&)> priprava;
    std::string sporocilo;  // after the folder; "" none
    std::string levoZgoraj;
    // Whether an attempt to open the workbook was recorded. It is true for the desktop failure as
    // well: the file was written and only the opening failed, so there is a note at the top left
    // but no message and no beep.
    bool odprto;
  } primeri[] = {
      {"no template", [](Prenos& t) { fs::remove(t.p.razpis.pot() + "Izvoz.xlsx"); },
       "Datoteka {}POMOŽNIMATERIAL.xlsx ni dostopna !", "", false},
      {"a title naming the template", [](Prenos& t) { t.p.vstop.Baze[1].Naslov = "Izvoz"; },
       "Datoteka {}Izvoz.xlsx ni dostopna !", "", false},
      {"a title naming the import template",
       [](Prenos& t) { t.p.vstop.Baze[1].Naslov = "IMP ORT"; },
       "Datoteka {}IMPORT.xlsx ni dostopna !", "", false},
      {"open in LibreOffice",
       [](Prenos& t) { t.p.razpis.datoteka(".~lock.POMOŽNIMATERIAL.xlsx#", ",a,b,c;"); },
       "Dostop do {}POMOŽNIMATERIAL.xlsx ni mogoČ !\n"
       "LibreOffice ima datoteko odprto ({}.~lock.POMOŽNIMATERIAL.xlsx#).",
       "", false},
      {"the desktop cannot open it", [](Prenos& t) { t.p.zaslon.odpriUspe = false; }, "",
       "Ne morem odpreti {}POMOŽNIMATERIAL.xlsx", true},
  };
  // Puts the case's folder in place of each {}. The search goes on after the inserted text, so a
  // folder name that itself contained {} could not make it loop for ever.
  const auto vMapi = [](std::string s, const std::string& mapa) {
    for (size_t at = s.find("{}"); at != std::string::npos; at = s.find("{}", at + mapa.size()))
      s.replace(at, 2, mapa);
    return s;
  };
  for (const auto& c : primeri) {
    Prenos t;
    // Both templates are read before the case is prepared, because the first case deletes
    // Izvoz.xlsx. Two other cases give the sheet a title whose file name is that of a template;
    // the space in "IMP ORT" is dropped, which makes it IMPORT.xlsx. The export must refuse these
    // rather than write over the template.
    const std::string izvoz = t.p.razpis.beri("Izvoz.xlsx");
    const std::string uvoz = t.p.razpis.beri("IMPORT.xlsx");
    c.priprava(t);
    // Selects a known cell, so that a run that moved the selection and did not put it back shows
    // up in the comparison.
    t.p.pojdi(6, 7);
    const Prenos::Stanje prej = t.stanje();
    t.xls.SpeedButton6Click();
    const std::string mapa = t.p.razpis.pot();
    EXPECT_EQ(t.p.zaslon.sporocila, c.sporocilo.empty()
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{vMapi(c.sporocilo, mapa)})
        << c.ime;
    EXPECT_EQ(t.p.zaslon.levoZgoraj, c.levoZgoraj.empty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{vMapi(c.levoZgoraj, mapa)})
        << c.ime;
    // One beep goes with a message and none without.
    EXPECT_EQ(t.p.zaslon.piski, c.sporocilo.empty() ? 0 : 1) << c.ime;
    EXPECT_EQ(!t.p.zaslon.odprte.empty(), c.odprto) << c.ime;
    EXPECT_TRUE(t.stanje() == prej) << c.ime;
    // Missing only in the case that removed it.
    if (fs::exists(mapa + "Izvoz.xlsx")) {
      EXPECT_EQ(t.p.razpis.beri("Izvoz.xlsx"), izvoz) << c.ime;
    }
    EXPECT_EQ(t.p.razpis.beri("IMPORT.xlsx"), uvoz) << c.ime;
  }
}

// The workbook of an earlier run that the user has open in LibreOffice, or has made read-only,
// is the user's: the run stops before it replaces it by a fresh copy of the template.
TEST(PrenosVXls, AnEarlierWorkbookOpenOrReadOnlyStaysAsItWas) {
  const struct {
    const char* ime;
    bool zaklep;
  } primeri[] = {{"open in LibreOffice", true}, {"read-only", false}};
  for (const auto& c : primeri) {
    Prenos t;
    t.xls.SpeedButton6Click();
    const std::string cilj = t.p.razpis.pot() + "POMOŽNIMATERIAL.xlsx";
    const std::string prej = t.p.razpis.beri("POMOŽNIMATERIAL.xlsx");
    // If the finished workbook were equal to the bare template, the last check could not tell an
    // untouched file from one replaced by a fresh copy.
    ASSERT_FALSE(prej == t.p.razpis.beri("Izvoz.xlsx")) << c.ime;
    if (c.zaklep)
      t.p.razpis.datoteka(".~lock.POMOŽNIMATERIAL.xlsx#", ",a,b,c;");
    else
      fs::permissions(cilj,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    t.p.zaslon.pocisti();
    // The first run has already recorded an opened file, which would hide whether the second one
    // opens it again.
    t.p.zaslon.odprte.clear();
    t.xls.SpeedButton6Click();
    const std::string zakaj = c.zaklep ? "LibreOffice ima datoteko odprto (" + t.p.razpis.pot() +
                                             ".~lock.POMOŽNIMATERIAL.xlsx#)."
                                       : "datoteka je samo za branje.";
    EXPECT_EQ(t.p.zaslon.sporocila,
              std::vector<std::string>{"Dostop do " + cilj + " ni mogoČ !\n" + zakaj})
        << c.ime;
    EXPECT_EQ(t.p.zaslon.piski, 1) << c.ime;
    EXPECT_TRUE(t.p.zaslon.odprte.empty()) << c.ime;
    EXPECT_TRUE(t.p.razpis.beri("POMOŽNIMATERIAL.xlsx") == prej) << c.ime;
  }
}

TEST(PrenosVXls, AFailureWhileWritingLeavesTheGridRowAndTheFlagsAsTheyWere) {
  Prenos t;
  // Excel's limit is 32,767 characters in a cell, so the run fails in the middle of writing, after
  // it has begun to work on the grid.
  t.celica(3, 9, std::string(40000, 'x'));  // longer than a cell may hold
  t.p.pojdi(6, 7);
  const Prenos::Stanje prej = t.stanje();
  // The exception reaches the caller, so the selection and the flags have to be restored on the
  // way out and not only at the normal end.
  EXPECT_THROW(t.xls.SpeedButton6Click(), std::exception);
  EXPECT_TRUE(t.stanje() == prej);
  EXPECT_TRUE(t.p.zaslon.odprte.empty());
}

TEST(PrenosVXls, ALongRunShowsProgressInsteadOfMovingTheGrid) {
  Prenos t;
  t.p.pojdi(6, 7);
  t.xls.SpeedButton6Click();
  // Stops here if nothing was recorded, because front() and back() of an empty vector are
  // undefined.
  ASSERT_FALSE(t.p.zaslon.napredek.empty());
  // Progress starts at 0 of 11, the number of grid rows without the header.
  EXPECT_EQ(t.p.zaslon.napredek.front(), std::make_pair(0, 11));
  EXPECT_EQ(t.p.zaslon.napredek.back(), std::make_pair(0, 0)) << "the progress ends";
  EXPECT_EQ(t.g().Row(), 7);
}

}  // namespace
}  // namespace kelmor
