// The statements' pieces that need no database: numbers as the database takes them, the
// dialects' quoting and inserts, and the SQL Server schema against the column list.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "data/cp1250.h"
#include "sheet/stevilo.h"
#include "transfer/stolpci_jn.h"

namespace kelmor {
namespace {

// One case: the text in the sheet and the text the database should get. `ime` becomes part of the
// test's name, so it has to be unique and made of letters and digits only.
struct Stevilka {
  const char* ime;
  const char* besedilo;
  const char* test;  // TestProizvajalec
  const char* baza;  // "" = not a number
};

class StevilkaTest : public testing::TestWithParam<Stevilka> {};

// An absent result is read as an empty string, which is how the table writes "not a number".
// "1.234,50" loses its thousands point, its comma becomes a point and the last zero goes:
// "1234.5".
TEST_P(StevilkaTest, IsSentInPlainDecimals) {
  const auto v = StevilkaZaZapis(GetParam().besedilo, GetParam().test);
  EXPECT_EQ(v.value_or(""), GetParam().baza);
}

// The cases near the edges: "1.000" is a thousand and not one, "-0,00" loses its sign, "25E-4" is
// written out as 0.0025, and 1E999 is refused instead of written out.
INSTANTIATE_TEST_SUITE_P(
    Primeri, StevilkaTest,
    testing::Values(
        Stevilka{"ThousandsAndDecimals", "1.234,50", "", "1234.5"},
        Stevilka{"PaddedWithBlanks", "    12,5000", "", "12.5"},
        Stevilka{"Whole", "1.000", "", "1000"}, Stevilka{"Negative", "-0,25", "", "-0.25"},
        Stevilka{"NegativeZero", "-0,00", "", "0"}, Stevilka{"LeadingZeros", "007", "", "7"},
        Stevilka{"Exponent", "1,5E3", "", "1500"}, Stevilka{"SmallExponent", "25E-4", "", "0.0025"},
        Stevilka{"SwappedRoles", "1,234.50", "?????", "1234.5"}, Stevilka{"Letters", "abc", "", ""},
        Stevilka{"TwoPoints", "1,2,3", "", ""}, Stevilka{"SignAlone", "-", "", ""},
        Stevilka{"HugeExponent", "1E999", "", ""}),
    [](const testing::TestParamInfo<Stevilka>& i) { return std::string(i.param.ime); });

// Inside a quoted name only the closing character is doubled: the quotation mark in SQLite and
// PostgreSQL, the right bracket in SQL Server. The point stays inside the quotes, so it does not
// split the name into a schema and a table.
TEST(SqlJN, QuotesTableNamesWholeInEachDialect) {
  const std::string ime = "T_x\"].y";
  EXPECT_EQ(SqlJN(NarecjeJN::SQLite).Ime(ime), "\"T_x\"\"].y\"");
  EXPECT_EQ(SqlJN(NarecjeJN::PostgreSQL).Ime(ime), "\"T_x\"\"].y\"");
  EXPECT_EQ(SqlJN(NarecjeJN::SqlServer).Ime(ime), "[T_x\"]].y]");
}

// PostgreSQL returns the key at the end of the statement, SQL Server before VALUES. The SQLite
// statement returns nothing, so its key has to be fetched in another way.
TEST(SqlJN, InsertsGiveBackTheKeyOfTheirOwnRow) {
  const std::vector<StolpecJN> s = {jn::Sklop, jn::NiVnosa};
  EXPECT_EQ(SqlJN(NarecjeJN::PostgreSQL).Vstavi("T", s, jn::PovpID_DET_export),
            "INSERT INTO \"T\" (Sklop, NiVnosa) VALUES (?, ?) RETURNING PovpID_DET_export");
  EXPECT_EQ(SqlJN(NarecjeJN::SqlServer).Vstavi("T", s, jn::PovpID_DET_export),
            "INSERT INTO [T] (Sklop, NiVnosa) OUTPUT INSERTED.PovpID_DET_export VALUES (?, ?)");
  EXPECT_EQ(SqlJN(NarecjeJN::SQLite).Vstavi("T", s, jn::PovpID_DET_export),
            "INSERT INTO \"T\" (Sklop, NiVnosa) VALUES (?, ?)");
  EXPECT_EQ(SqlJN(NarecjeJN::SqlServer).DatumiDMY(), "SET DATEFORMAT dmy");
}

// The columns of a CREATE TABLE of the script, in order.
std::vector<std::string> Stolpci(const std::string& skripta, const std::string& tabela) {
  // Takes the text from the table's CREATE line up to the first ");" after it.
  const size_t z = skripta.find("CREATE TABLE [dbo].[" + tabela + "]");
  EXPECT_NE(z, std::string::npos) << tabela;
  const size_t k = skripta.find(");", z);
  std::istringstream in(skripta.substr(z, k - z));
  std::string vrstica;
  // Drops the CREATE TABLE line, which holds no column.
  std::getline(in, vrstica);
  std::vector<std::string> r;
  while (std::getline(in, vrstica)) {
    std::smatch m;
    // A column is an indented word with a blank after it. The two keys are left out because the
    // database generates them and the column lists of the inserts do not have them.
    if (std::regex_search(vrstica, m, std::regex("^\\s+(\\w+) ")) && m[1] != "PovpID_export" &&
        m[1] != "PovpID_DET_export")
      r.push_back(m[1]);
  }
  return r;
}

TEST(SqlJN, TheSqlServerScriptHasEveryColumnOfTheStatements) {
  std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/src/transfer/sql/kelmor_jn_mssql.sql");
  ASSERT_TRUE(in);
  const std::string s((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> glava, pozicije;
  for (const StolpecJN& c : StolpciGlaveJN()) glava.push_back(c.ime);
  for (const StolpecJN& c : StolpciPozicijJN()) pozicije.push_back(c.ime);
  // Compares names and order in one step, so a column added on one side only, or moved, fails
  // here. The script's tables have the suffix "_1".
  EXPECT_EQ(Stolpci(s, TabelaGlaveJN("_1")), glava);
  EXPECT_EQ(Stolpci(s, TabelaPozicijJN("_1")), pozicije);
}

}  // namespace
}  // namespace kelmor
