// The workbook steps every workbook feature shares.
#include "excel/xls_koraki.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/vstop_podatki.h"
#include "razpis.h"
#include "sheet/kelmor_delaj.h"
#include "xlsx/workbook.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using xlsx::Workbook;

// Members are built in the order they are declared, so vstop and zaslon must stay above delaj,
// which is constructed from them.
struct Okolje {
  test::Razpis razpis;
  VstopPodatki vstop;
  test::ZaslonZapis zaslon;
  TKELMOR_DELAJ delaj{vstop, zaslon};
  std::string pot(const std::string& ime) const { return razpis.pot() + ime; }
  // Makes a real workbook whose cell A1 holds a known text, so a test can tell that this file was
  // opened and not an empty one.
  void predloga(const std::string& ime) {
    Workbook wb = Workbook::create("Predloga");
    wb.setValue(1, 1, "predloga");
    wb.saveAs(fs::path(pot(ime)));
  }
};

// The letters count in base 26 without a zero: 26 is Z, 27 is AA, 52 is AZ and 53 is BA. Column
// 702, which is 26 times 26 plus 26, is ZZ, the last with two letters.
TEST(CellRC, LettersThenRowNumber) {
  const struct {
    int row, column;
    const char* a1;
  } cases[] = {{1, 1, "A1"},   {1, 26, "Z1"},    {7, 27, "AA7"},
               {1, 52, "AZ1"}, {12, 53, "BA12"}, {3, 702, "ZZ3"}};
  for (const auto& c : cases) EXPECT_EQ(CellRC(c.row, c.column), c.a1) << c.a1;
}

// W turns the UTF-8 literals into Windows-1250, so the letter Ž also shows that characters beyond
// ASCII pass through. A name made up of dropped characters alone becomes empty.
TEST(BrezSpecChar, DropsBlanksCommasDotsAndSlashesOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"POMOŽNI MATERIAL", "POMOŽNIMATERIAL"},
      {"a, b./c", "abc"},
      {"Ident_1-2 (x)", "Ident_1-2(x)"},
      {" ./,", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BrezSpecChar(W(c.in)), W(c.out)) << c.in;
}

TEST(DatRun, OpensTheFileOrSaysSoAtTheTopLeft) {
  test::ZaslonZapis z;
  // The folder may be empty and the whole path given as the name; the two are simply joined.
  DatRun(z, "", "/tmp/Ponudbeni_predračun_razčlenjen.xlsx", "");
  EXPECT_EQ(z.odprte, std::vector<std::string>{"/tmp/Ponudbeni_predračun_razčlenjen.xlsx"});
  EXPECT_TRUE(z.levoZgoraj.empty());

  // From here the recorder acts as if opening failed. The attempt is still recorded with the full
  // path, while the message names the file without its folder.
  z.odpriUspe = false;
  DatRun(z, "/tmp/", "POMOŽNIMATERIAL.xlsx", "");
  EXPECT_EQ(z.odprte.back(), "/tmp/POMOŽNIMATERIAL.xlsx");
  EXPECT_EQ(z.levoZgoraj, std::vector<std::string>{"Ne morem odpreti POMOŽNIMATERIAL.xlsx"});
  EXPECT_TRUE(z.sporocila.empty());
}

TEST(PisiCelico, WritesTheValueBoldTopAlignedWithOptionalFillAndSize) {
  Workbook wb = Workbook::create();
  // Wrapping is switched on first, so finding it off later shows that PisiCelico changed it.
  wb.setWrapText(xlsx::CellRange::cell(2, 2));
  // Text that reads as a number is stored as a number cell. The last two arguments are the fill
  // and the font size; the call below leaves both out to show the defaults.
  PisiCelico(wb, 2, 2, "1234.5", 35, 12);
  PisiCelico(wb, 3, 1, W("Količina&EM"));
  EXPECT_EQ(wb.value(2, 2).kind, xlsx::CellValue::Kind::Number);
  // 1234.5 has an exact binary form, so comparing for equality is reliable.
  EXPECT_EQ(wb.value(2, 2).number, 1234.5);
  const xlsx::CellFormat f = wb.format(2, 2);
  EXPECT_TRUE(f.bold);
  EXPECT_EQ(f.fontSize, 12);
  EXPECT_EQ(f.fillPattern, "solid");
  EXPECT_FALSE(f.wrap) << "wrap is switched off";
  EXPECT_EQ(f.vertical, "top");

  EXPECT_EQ(wb.value(3, 1).text, "Količina&EM") << "Windows-1250 in, UTF-8 in the workbook";
  const xlsx::CellFormat g = wb.format(3, 1);
  EXPECT_TRUE(g.bold);
  EXPECT_EQ(g.fontSize, 11) << "no size given";
  EXPECT_EQ(g.fillPattern, "none") << "no fill given";
}

// The expected rows end in an empty text where a column was deleted: the columns to its right move
// left, so Cena goes from 3 to 2 and 3 becomes blank. A heading that merely begins with ident,
// like Identiteta, stays.
TEST(BrisiIdent, DeletesTheFirstIdentColumnOfRowOneWhenIdentIsOff) {
  const struct {
    const char* name;
    std::vector<std::string> header;
    bool ident;
    std::vector<std::string> after;
  } cases[] = {
      {"ident on keeps it", {"Sklop", "Ident", "Cena"}, true, {"Sklop", "Ident", "Cena"}},
      {"trimmed and case-free", {"Sklop", " ident ", "Cena"}, false, {"Sklop", "Cena", ""}},
      {"only the first", {"IDENT", "x", "IDENT"}, false, {"x", "IDENT", ""}},
      {"none", {"Sklop", "Identiteta"}, false, {"Sklop", "Identiteta"}},
  };
  for (const auto& c : cases) {
    Workbook wb = Workbook::create();
    for (size_t k = 0; k < c.header.size(); ++k)
      wb.setValue(1, static_cast<int>(k) + 1, c.header[k]);
    BrisiIdent(wb, c.ident);
    for (size_t k = 0; k < c.after.size(); ++k)
      EXPECT_EQ(wb.value(1, static_cast<int>(k) + 1).text, c.after[k]) << c.name << " " << k;
  }
  // Column 101 is the first one past the limit, so its heading stays although ident is off.
  Workbook daleč = Workbook::create();
  daleč.setValue(1, 101, "IDENT");
  BrisiIdent(daleč, false);
  EXPECT_EQ(daleč.value(1, 101).text, "IDENT") << "only columns 1 to 100 are looked at";
}

TEST(PripraviDatoteko, ReplacesTheTargetWithAFreshCopyOfTheTemplate) {
  Okolje o;
  o.predloga("Izvoz.xlsx");
  // The target already exists with other contents, so equal bytes afterwards prove it was replaced
  // and not kept.
  o.razpis.datoteka("POMOŽNIMATERIAL.xlsx", "staro");
  ASSERT_TRUE(PripraviDatoteko(o.delaj, o.zaslon, o.razpis.pot(), o.pot("Izvoz.xlsx"),
                               o.pot("POMOŽNIMATERIAL.xlsx")));
  EXPECT_EQ(o.razpis.beri("POMOŽNIMATERIAL.xlsx"), o.razpis.beri("Izvoz.xlsx"));
  EXPECT_TRUE(o.zaslon.sporocila.empty());
  EXPECT_EQ(o.zaslon.piski, 0);
}

TEST(PripraviDatoteko, RefusesWithNiDostopnaAndLeavesEverythingAsItWas) {
  // IZVOZ.xlsx does not exist on a file system that tells case apart, yet it is refused, so names
  // are compared without regard to case. Writing to such a target could destroy the template where
  // case is ignored.
  const struct {
    const char* name;
    const char* cilj;
    bool predloga;     // the template exists
    bool mapaNaCilju;  // the target is a folder with a file in it: it cannot be deleted
  } cases[] = {
      {"missing template", "Ponudbeni_predračun_razčlenjen.xlsx", false, false},
      {"target not deletable", "POMOŽNIMATERIAL.xlsx", true, true},
      {"target is the template", "Izvoz.xlsx", true, false},
      {"target names a template in another case", "IZVOZ.xlsx", true, false},
      {"target is the import template", "IMPORT.xlsx", true, false},
      {"target is the bidder's import workbook", "IMPORT_PONUDNIK.xlsx", true, false},
  };
  for (const auto& c : cases) {
    Okolje o;
    if (c.predloga) o.predloga("Izvoz.xlsx");
    // Plain text is enough for these two files, because the test just compares their contents
    // before and after.
    o.razpis.datoteka("IMPORT.xlsx", "uvoz");
    o.razpis.datoteka("IMPORT_PONUDNIK.xlsx", "ponudnik");
    // A folder with a file in it cannot be removed by a plain delete, which makes the target
    // impossible to replace even for root.
    if (c.mapaNaCilju) {
      fs::create_directory(o.pot(c.cilj));
      o.razpis.datoteka(std::string(c.cilj) + "/x", "x");
    }
    // Without a template there is nothing to read, so the comparison below is also skipped in that
    // case.
    const std::string izvoz = c.predloga ? o.razpis.beri("Izvoz.xlsx") : "";
    EXPECT_FALSE(
        PripraviDatoteko(o.delaj, o.zaslon, o.razpis.pot(), o.pot("Izvoz.xlsx"), o.pot(c.cilj)))
        << c.name;
    EXPECT_EQ(o.zaslon.sporocila,
              std::vector<std::string>{"Datoteka " + o.pot(c.cilj) + " ni dostopna !"})
        << c.name;
    EXPECT_EQ(o.zaslon.piski, 1) << c.name;
    if (c.predloga) {
      EXPECT_EQ(o.razpis.beri("Izvoz.xlsx"), izvoz) << c.name;
    }
    EXPECT_EQ(o.razpis.beri("IMPORT.xlsx"), "uvoz") << c.name;
    EXPECT_EQ(o.razpis.beri("IMPORT_PONUDNIK.xlsx"), "ponudnik") << c.name;
  }
}

TEST(ZaklenjenaZaPisanje, SaysWhyATargetCannotBeWritten) {
  Okolje o;
  o.predloga("obstaja.xlsx");
  o.predloga("samo_za_branje.xlsx");
  // The write bits of owner, group and others are all taken away. Root can write to the file even
  // so, which means the answer has to come from the permission bits and not from a trial write.
  fs::permissions(o.pot("samo_za_branje.xlsx"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  o.predloga("odprta.xlsx");
  // LibreOffice marks an open document with a lock file in the same folder, named .~lock. plus the
  // file name and #. Here it is made by hand, so no LibreOffice has to run.
  o.razpis.datoteka(".~lock.odprta.xlsx#", ",kdo,kje,01.01.2027;");
  const struct {
    const char* name;
    std::string cilj;
    std::string zakaj;  // "" when it can be written
  } cases[] = {
      {"an existing writable file", o.pot("obstaja.xlsx"), ""},
      {"a file not made yet, in a writable folder", o.pot("nova.xlsx"), ""},
      {"a read-only file (also for root)", o.pot("samo_za_branje.xlsx"),
       "datoteka je samo za branje"},
      {"a file open in LibreOffice", o.pot("odprta.xlsx"), "LibreOffice ima datoteko odprto"},
      {"a folder that does not exist", o.pot("ni-mape/nova.xlsx"), "mapa je samo za branje"},
  };
  for (const auto& c : cases) {
    const std::string zakaj = ZaklenjenaZaPisanje(c.cilj);
    // A reason may go on with details, so just its start is compared. When no reason is expected
    // the whole text is taken, since every string starts with an empty one and the check would
    // pass regardless.
    EXPECT_EQ(c.zakaj.empty() ? zakaj : zakaj.substr(0, c.zakaj.size()), c.zakaj) << c.name;
  }
}

TEST(OdpriZaPisanje, AWritableTargetOpensAndIsSavedBack) {
  Okolje o;
  o.predloga("cilj.xlsx");
  std::optional<Workbook> wb = OdpriZaPisanje(o.delaj, o.zaslon, o.pot("cilj.xlsx"));
  ASSERT_TRUE(wb.has_value());
  // The text from the template shows that the existing file was opened and not replaced by a new
  // workbook.
  EXPECT_EQ(wb->value(1, 1).text, "predloga");
  EXPECT_TRUE(o.zaslon.sporocila.empty());
}

TEST(OdpriZaPisanje, ATargetOpenInLibreOfficeOrReadOnlyFailsTheWriteTest) {
  const struct {
    const char* name;
    bool zaklep;
    bool samoBranje;
  } cases[] = {{"LibreOffice's lock file beside it", true, false}, {"read-only file", false, true}};
  for (const auto& c : cases) {
    Okolje o;
    o.predloga("Ponudbeni_predračun_razčlenjen.xlsx");
    const std::string cilj = o.pot("Ponudbeni_predračun_razčlenjen.xlsx");
    if (c.zaklep)
      o.razpis.datoteka(".~lock.Ponudbeni_predračun_razčlenjen.xlsx#", ",kdo,kje,01.01.2027;");
    if (c.samoBranje) fs::permissions(cilj, fs::perms::owner_write, fs::perm_options::remove);
    // Read before the attempt and compared at the end, to show that a refused target keeps its
    // contents byte for byte.
    const std::string prej = o.razpis.beri("Ponudbeni_predračun_razčlenjen.xlsx");
    EXPECT_FALSE(OdpriZaPisanje(o.delaj, o.zaslon, cilj).has_value()) << c.name;
    // For a lock the message also gives the path of the lock file, so the user can see which file
    // blocks the writing.
    const std::string zakaj = c.zaklep
                                  ? "LibreOffice ima datoteko odprto (" +
                                        o.pot(".~lock.Ponudbeni_predračun_razčlenjen.xlsx#") + ")."
                                  : "datoteka je samo za branje.";
    EXPECT_EQ(o.zaslon.sporocila,
              std::vector<std::string>{"Dostop do " + cilj + " ni mogoČ !\n" + zakaj})
        << c.name;
    EXPECT_EQ(o.zaslon.piski, 1) << c.name;
    EXPECT_EQ(o.razpis.beri("Ponudbeni_predračun_razčlenjen.xlsx"), prej) << c.name;
  }
}

TEST(OdpriZaPisanje, ATargetThatIsNoWorkbookIsReportedInTheUsersWords) {
  Okolje o;
  // The file can be written, so it passes the write test and fails later, when its contents are
  // read as a workbook. That is why the message speaks of the format and not of access.
  o.razpis.datoteka("cilj.xlsx", "ni zvezek");
  EXPECT_FALSE(OdpriZaPisanje(o.delaj, o.zaslon, o.pot("cilj.xlsx")).has_value());
  EXPECT_EQ(o.zaslon.sporocila, std::vector<std::string>{"Datoteka " + o.pot("cilj.xlsx") +
                                                         " ni delovni zvezek Excel (.xlsx)."});
}

}  // namespace
}  // namespace kelmor
