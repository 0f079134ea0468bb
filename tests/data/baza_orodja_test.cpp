/*
 * Runs the base tool's functions on the demo's files and on small files written by the tests, and
 * compares their results byte for byte or by message. A base is made from two CSV files, one for
 * the fields and one for the rows, and can be turned back into them, so the tests follow both
 * directions. New files go into a temporary tender folder, and the committed demo is just read.
 */
#include "baza_orodja.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "csv.h"
#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

// Binary mode keeps line ends and code page bytes as they are, which the exact comparisons below
// rely on.
std::string beri(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string kDemo = std::string(KELMOR_SOURCE_DIR) + "/demo/";

TEST(BaseTool, CommittedDemoBaseIsTheToolsOutputOfItsCsv) {
  test::Razpis r;
  // Fails when either CSV source is changed and the committed base is not made again.
  ASSERT_EQ(
      orodja::IzdelajBazo(kDemo + "src/polja.csv", kDemo + "src/POM2027.csv", r.baza("POM2027")),
      "");
  EXPECT_EQ(beri(r.baza("POM2027")), beri(kDemo + "Baza/POM2027.baz"));
}

TEST(BaseTool, RoundTripThroughCsvGivesTheSameBase) {
  test::Razpis r;
  const std::string rows = r.pot() + "rows.csv", fields = r.pot() + "fields.csv";
  ASSERT_EQ(orodja::BazaVCsv(kDemo + "Baza/POM2027.baz", rows), "");
  BazaVsebina v;
  // BazaVCsv gives the rows alone, so the field list is read from the base itself and written
  // separately.
  ASSERT_EQ(PreberiBazo(kDemo + "Baza/POM2027.baz", v), "");
  ASSERT_EQ(orodja::ZapisiPolja(fields, v.polja), "");
  ASSERT_EQ(orodja::IzdelajBazo(fields, rows, r.baza("X")), "");
  EXPECT_EQ(beri(r.baza("X")), beri(kDemo + "Baza/POM2027.baz"));
  EXPECT_EQ(beri(rows), beri(kDemo + "src/POM2027.csv"));
}

// The import workbook ends its data at the first row without a lot number.
TEST(BaseTool, EveryDemoRowCarriesALotNumber) {
  BazaVsebina v;
  ASSERT_EQ(PreberiBazo(kDemo + "Baza/POM2027.baz", v), "");
  size_t sklop = 0;
  while (sklop < v.polja.size() && v.polja[sklop].Ime != "Sklop") ++sklop;
  // Without this stop a missing Sklop field would make the loop below index past the end of each
  // row.
  ASSERT_LT(sklop, v.polja.size());
  for (size_t r = 0; r < v.vrstice.size(); ++r)
    EXPECT_FALSE(v.vrstice[r][sklop].empty()) << "row " << r + 1;
}

TEST(BaseTool, BadInputIsRefusedWithItsPlace) {
  test::Razpis r;
  struct Case {
    const char* name;
    const char* fields;
    const char* rows;
    const char* want;
  } cases[] = {
      {"too wide", "ime,tip,dolzina,decimalke,opis\nA,varchar,3,0,a\n", "A\nabcd\n",
       "row 1: value of A is wider than its 3 characters: abcd"},
      {"unknown column", "ime,tip,dolzina,decimalke,opis\nA,varchar,3,0,a\n", "B\nx\n",
       "column B is not in"},
      {"outside the code page", "ime,tip,dolzina,decimalke,opis\nA,varchar,3,0,a\n", "A\n☃\n",
       "text not representable in Windows-1250"},
      {"bad width", "ime,tip,dolzina,decimalke,opis\nA,varchar,x,0,a\n", "A\n",
       "not a whole number"},
      {"hash in name", "ime,tip,dolzina,decimalke,opis\nA#B,varchar,3,0,a\n", "A#B\n",
       "breaks its tag"},
      {"unterminated quote", "ime,tip,dolzina,decimalke,opis\nA,varchar,3,0,a\n", "A\n\"x\n",
       "unterminated quoted field"},
  };
  for (const auto& c : cases) {
    r.datoteka("f.csv", c.fields);
    r.datoteka("r.csv", c.rows);
    // The cases share one target path, and after each of them no file may exist there: bad input
    // must not leave a partial base behind.
    const std::string err = orodja::IzdelajBazo(r.pot() + "f.csv", r.pot() + "r.csv", r.baza("Y"));
    EXPECT_NE(err.find(c.want), std::string::npos) << c.name << ": " << err;
    EXPECT_FALSE(std::filesystem::exists(r.baza("Y"))) << c.name;
  }
}

TEST(BaseTool, InfoShowsHeaderAndFields) {
  std::string out;
  ASSERT_EQ(orodja::Opis(kDemo + "Baza/CBZ.baz", out), "");
  EXPECT_NE(out.find("COL = 3"), std::string::npos) << out;
  // The line end right after the blank shows that the value is empty.
  EXPECT_NE(out.find("FIRMA = \n"), std::string::npos) << out;
  EXPECT_NE(out.find("Naziv"), std::string::npos) << out;
  EXPECT_NE(out.find("Rows: 5"), std::string::npos) << out;
}

// A field start at the int range's end once aborted "info" on an uncaught out_of_range.
TEST(BaseTool, InfoOfAHostileBaseGivesTheLoadersMessage) {
  test::Razpis r;
  // The row is 8 characters long, while the field's start and length are both the largest 32-bit
  // int. Their sum does not fit an int, so the bounds check must not rely on plain int addition.
  r.datoteka("Baza/A.baz", FixDol("<%DOL=8%><%COL=1%><%ROW=1%>", 500) +
                               FixDol("<%POL=A#varchar#2147483647#2147483647#1#0#a#%>", 500) +
                               "12345678");
  std::string out;
  EXPECT_EQ(orodja::Opis(r.baza("A"), out),
            "Datoteka podatkov " + r.baza("A") +
                ": polje A (začetek 2147483647, dolžina 2147483647) leži zunaj vrstice dolžine 8.");
}

TEST(BaseTool, SyntheticTenderLoads) {
  test::Razpis r;
  ASSERT_EQ(orodja::SinteticniRazpis(r.pot(), 1000, test::DemoPolja()), "");
  test::VstopRazpisa v(r);
  v.CitajIni();
  // The assertion prints the loader's own message and stops before Baze[1] is read from a failed
  // load.
  ASSERT_TRUE(v.BazeOK) << cp1250::toUtf8(v.ZadnjaNapaka);
  EXPECT_EQ(v.Baze[1].ROW, 1000);
  EXPECT_EQ(v.Zavihki.size(), 8u);
}

}  // namespace
}  // namespace kelmor
