/*
 * Reads and writes single fields and header tags of a base file and checks the bytes on disk. A
 * base is a 500-byte header, a 500-byte block for each field and then rows of DOL bytes. Field
 * access by name takes a grid row and finds the base row through VrsticaMap, which the tests fill
 * by hand after the load. The fixture keeps the original bytes, so a refused write can be shown to
 * have changed nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

using test::Razpis;

TEST(RowStore, FixDolAndTipStev) {
  EXPECT_EQ(FixDol("12,5", 8, "L"), "    12,5");
  EXPECT_EQ(FixDol("ABC", 5), "ABC  ");
  // "L" only moves the padding to the left; a value that is too long loses its end either way. For
  // a number that would change the value, which is why PopraviPoljeIme refuses it instead.
  EXPECT_EQ(FixDol("ABCDEF", 4, "L"), "ABCD");
  EXPECT_EQ(FixDol("ABCDEF", 4), "ABCD");
  // Case and outer blanks are ignored, but the whole name must match: "integer" is not "int", and
  // "money" is not numeric although "smallmoney" is.
  for (const char* t : {" Decimal ", "smallmoney", "tinyint", "SMALLINT", "int", "numeric"})
    EXPECT_TRUE(TipStev(t)) << t;
  for (const char* t : {"money", "float", "varchar", "integer", ""}) EXPECT_FALSE(TipStev(t)) << t;
}

TEST(RowStore, SeekLokFollowsHeader) {
  VstopPodatki v;
  v.Baze[1].COL = 3;
  v.Baze[1].DOL = 120;
  // Rows count from 1 and start after the header and the field blocks: 500 * (1 + 3) = 2000. Row 4
  // lies three rows further, at 2000 + 3 * 120 = 2360.
  EXPECT_EQ(v.SeekLok(1, 1), 2000);
  EXPECT_EQ(v.SeekLok(1, 4), 2360);
  v.Baze[1].COL = 10;
  v.Baze[1].DOL = 300;
  EXPECT_EQ(v.SeekLok(1, 1), 5500);
  EXPECT_EQ(v.SeekLok(1, 3), 6100);
}

// A base with two rows whose grid order is the reverse of the file order, so a test that forgets
// the map hits the wrong row.
class RowStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    r.ini("<%BAZA=A%>");
    r.baza(
        "A",
        {{"Opis", "varchar", 30, 0, ""}, {"Cena", "decimal", 8, 4, ""}, {"Kol", "int", 6, 0, ""}},
        {{"Igla", "1,5000", "10"}, {"Maska", "", ""}});
    v.CitajIni();
    ASSERT_TRUE(v.BazeOK) << cp1250::toUtf8(v.ZadnjaNapaka);
    v.Baze[1].VrsticaMap = {0, 2, 1};  // grid row 1 shows base row 2
    m_izvorno = r.beri("Baza/A.baz");
  }
  Razpis r;
  // Declared after r because it is built from it.
  test::VstopRazpisa v{r};
  std::string m_izvorno;
};

TEST_F(RowStoreFile, ReadsGoThroughTheRowMap) {
  // Grid row 2 is base row 1. The field name matches in any case, and the value keeps its padding
  // to the full width of 30.
  EXPECT_EQ(v.BR_poljeIme(1, "", 2, "opis"), "Igla" + std::string(26, ' '));
  EXPECT_EQ(v.BR_poljeIme(1, "N", 2, "cena"), "  1,5000");
  EXPECT_EQ(v.BR_poljeIme(1, "", 1, "OPIS"), "Maska" + std::string(25, ' '));
  // An unknown field reads as an empty text and not as an error.
  EXPECT_EQ(v.BR_poljeIme(1, "N", 1, "nima"), "");
}

TEST_F(RowStoreFile, WritesAlignByTypeAndTouchOnlyTheirField) {
  ASSERT_EQ(v.PopraviPoljeIme(1, 1, "12,5", -100, "Cena"), "");
  // The width counts CP1250 bytes: this text takes 14 and gets 16 blanks, while in UTF-8 it would
  // take 16.
  ASSERT_EQ(v.PopraviPoljeIme(1, 1, W("Zaščitna maska"), -100, "opis"), "");
  // PoljeVDatoteki takes the base row, so what was written to grid row 1 is looked up in row 2.
  EXPECT_EQ(test::PoljeVDatoteki(r.baza("A"), 2, "Cena"), "    12,5");
  EXPECT_EQ(test::PoljeVDatoteki(r.baza("A"), 2, "Opis"), "Zaščitna maska" + std::string(16, ' '));
  EXPECT_EQ(test::PoljeVDatoteki(r.baza("A"), 2, "Kol"), std::string(6, ' '));
  EXPECT_EQ(test::PoljeVDatoteki(r.baza("A"), 1, "Opis"), "Igla" + std::string(26, ' '));
  EXPECT_EQ(r.beri("Baza/A.baz").size(), m_izvorno.size());
}

TEST_F(RowStoreFile, RefusedWritesChangeNothing) {
  EXPECT_EQ(v.PopraviPoljeIme(1, 1, "x", -100, "NiTakega"), "");
  // The number has 14 characters for a field of 8. Cut to "1.234.56" it would be another price, so
  // it is refused.
  const std::string msg = cp1250::toUtf8(v.PopraviPoljeIme(1, 1, "1.234.567,5000", -100, "Cena"));
  EXPECT_EQ(msg, "Vrednost 1.234.567,5000 je predolga za polje Cena (največ 8 znakov).");
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);
  // Text is cut to its field: that keeps the first characters the user typed.
  ASSERT_EQ(v.PopraviPoljeIme(1, 1, std::string(40, 'z'), -100, "Opis"), "");
  EXPECT_EQ(test::PoljeVDatoteki(r.baza("A"), 2, "Opis"), std::string(30, 'z'));
}

TEST_F(RowStoreFile, RowsOutsideTheFileAreAClearError) {
  // The base has two rows, so base row 3 does not exist; grid row 5 below is beyond the map
  // itself.
  v.Baze[1].VrsticaMap = {0, 3};
  EXPECT_THROW(v.B_ReadRow(1, 1), IoNapaka);
  EXPECT_THROW(v.B_ReadRow(1, 5), IoNapaka);
  // A field set outside the row by hand: the store's own message, not the library's.
  v.Baze[1].VrsticaMap = {0, 1};
  // Adding the width to this start would overflow an int, so the bounds check must not rely on
  // that sum.
  v.Baze[1].Polja[2].Zac = 2147483647;
  EXPECT_THROW(v.PopraviPoljeIme(1, 1, "1", -100, "Cena"), IoNapaka);
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);
}

TEST_F(RowStoreFile, HeaderTagRewrite) {
  ASSERT_EQ(v.PopraviPolje(1, 0, "12.03.2027", "DAT_ZAK"), "");
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "DAT_ZAK"), "12.03.2027");
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "ROW"), "2");
  ASSERT_EQ(v.PopraviPolje(1, 0, "", "DAT_ZAK"), "");
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "DAT_ZAK"), "");
  const std::string before = r.beri("Baza/A.baz");
  // An unknown tag gives the same empty result as a success, but the file stays as it was.
  EXPECT_EQ(v.PopraviPolje(1, 0, "x", "NI_OZNAKE"), "");
  EXPECT_EQ(r.beri("Baza/A.baz"), before);
}

TEST_F(RowStoreFile, LongHeaderValueUsesFreeBlanksAndNeverLosesATag) {
  const std::string header = r.beri("Baza/A.baz").substr(0, 500);
  const size_t used = cp1250::trimRight(header).size();
  // As many characters as the header has blanks at its end, so the header is filled to exactly 500
  // bytes. Any further growth must then be refused, even the single "x" for DS.
  const std::string fits(500 - used, 'F');
  ASSERT_EQ(v.PopraviPolje(1, 0, fits, "FIRMA"), "");
  const std::string after = r.beri("Baza/A.baz");
  EXPECT_EQ(after.substr(500), m_izvorno.substr(500));
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "FIRMA"), fits);
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "VERZIJA"), "");
  EXPECT_EQ(test::OznakaVGlavi(r.baza("A"), "DOL"), "44");

  const std::string full = r.beri("Baza/A.baz");
  const std::string msg = cp1250::toUtf8(v.PopraviPolje(1, 0, "x", "DS"));
  EXPECT_EQ(msg, "Glava datoteke " + r.baza("A") +
                     ": vrednosti za DS ni mogoče zapisati, ker bi glava presegla 500 zlogov.");
  EXPECT_EQ(r.beri("Baza/A.baz"), full);
  // "%>" would close the tag early and leave the rest of the value loose in the header.
  EXPECT_NE(cp1250::toUtf8(v.PopraviPolje(1, 0, "a%>b", "FIRMA")), "");
  EXPECT_EQ(r.beri("Baza/A.baz"), full);
}

// A value holding "<%" would forge a tag that the loader reads before the real one.
TEST_F(RowStoreFile, HeaderValuesCannotForgeATag) {
  const std::string msg =
      cp1250::toUtf8(v.PopraviPolje(1, 0, "Medilab <%DAT_ZAK=01.01.2020", "FIRMA"));
  EXPECT_EQ(msg, "Glava datoteke " + r.baza("A") +
                     ": vrednosti za FIRMA ni mogoče zapisati, ker vsebuje znaka \"<%\".");
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);
}

// A file cut or replaced under the program never crashes a read (once SIGBUS from the mapping):
// reading it or writing to it is refused with a message instead of going astray.
TEST_F(RowStoreFile, AFileChangedUnderTheProgramIsReadSafelyAndNotWritten) {
  const std::string pot = r.baza("A");
  r.datoteka("Baza/kopija.baz", m_izvorno);
  // The rename puts another file with equal bytes at the path while the program still holds the
  // old one. Reading goes on from the old file, but a write would go to a file no longer found
  // there.
  std::filesystem::rename(r.pot() + "Baza/kopija.baz", pot);
  EXPECT_EQ(v.BR_poljeIme(1, "", 1, "opis"), "Maska" + std::string(25, ' '));
  try {
    v.PopraviPoljeIme(1, 1, "Igla", -100, "Opis");
    ADD_FAILURE() << "write to a replaced file";
  } catch (const IoNapaka& e) {
    EXPECT_EQ(std::string(e.what()), "Datoteka " + pot +
                                         " je bila zamenjana ali izbrisana, odkar jo je program "
                                         "prebral. Vpis ni shranjen; zaprite program in ga "
                                         "zaženite znova.");
  }
  EXPECT_EQ(r.beri("Baza/A.baz"), m_izvorno);

  // Loading again opens the file now at the path, so the cut below is the only change the program
  // meets.
  v.CitajIni();
  v.Baze[1].VrsticaMap = {0, 2, 1};
  // The rows start at byte 2000, so none is left. The whole file was 2088 bytes, within one page
  // of 4096, where a mapping reads zeros past the end without any signal; the cut has to be
  // noticed by other means.
  std::filesystem::resize_file(pot, 600);
  const auto odrezana = [&](auto&& poskus) {
    try {
      poskus();
      ADD_FAILURE() << "a cut file read";
    } catch (const IoNapaka& e) {
      EXPECT_EQ(std::string(e.what()),
                "Datoteke " + pot +
                    " ni več mogoče brati: spremenila se je, odkar jo je program odprl. Zaprite "
                    "program in ga zaženite znova.");
    }
  };
  odrezana([&] { v.B_ReadRow(1, 1); });
  odrezana([&] { v.B_ReadRow(1, 2); });
  odrezana([&] { v.PopraviPoljeIme(1, 1, "Igla", -100, "Opis"); });
  // A write past the end would have made the file grow.
  EXPECT_EQ(std::filesystem::file_size(pot), 600u);
}

// Whole pages past the end of a cut file: the mapping raises SIGBUS, the guard a message.
TEST(RowStoreMapping, ReadingPagesPastTheEndOfACutFileIsAMessage) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  r.baza("A", {{"T", "varchar", 5000, 0, ""}}, {{"a"}, {"b"}, {"c"}, {"d"}});
  VstopPodatki v;
  v.PotExe = r.pot();
  v.PotBaza = r.pot() + "Baza/";
  v.CitajIni();
  ASSERT_TRUE(v.BazeOK);
  v.Baze[1].VrsticaMap = {0, 1, 2, 3, 4};
  // Only the header and the field block remain. Row 4 starts at 1000 + 3 * 5000 = 16000, several
  // pages past the new end.
  std::filesystem::resize_file(r.baza("A"), 1000);
  // Asking ahead for pages the file no longer has is harmless; reading them is a message.
  v.B_NaprejDele(1, 4, {{0, 5000}});
  EXPECT_THROW(v.B_ReadRow(1, 4), IoNapaka);
  // The pairs are offset and length within the row, so this asks for just its last ten bytes.
  EXPECT_THROW(v.B_ReadRowDele(1, 4, {{4990, 10}}), IoNapaka);
  EXPECT_THROW(v.PopraviPoljeIme(1, 3, "x", -100, "T"), IoNapaka);
  EXPECT_EQ(std::filesystem::file_size(r.baza("A")), 1000u);
}

}  // namespace
}  // namespace kelmor
