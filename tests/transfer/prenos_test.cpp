// The institution's transfer of an offer into the procurement database, through the program's
// root in the institution's mode, on the embedded SQLite file, on a real PostgreSQL server and
// on the same server through ODBC; every check reads the rows back with SQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/cp1250.h"
#include "okolje_jn.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "transfer/stolpci_jn.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;
using test::BralecJN;
using test::Razpis;
using test::ZaledjeJN;
using Tabela = std::vector<std::vector<std::string>>;
using Vrednosti = std::vector<std::pair<std::string, std::string>>;

// Sixty characters: "R-", five groups of ten and a last group of eight. The Ident column keeps the
// first 50, so the value read back ends inside the fifth group, at "-12345678"; without the cut
// the comparison would see the longer text.
const std::string kRazred60 = "R-123456789-123456789-123456789-123456789-123456789-12345678";

// Completes an item with the fields an offer needs. A field the caller already gave is kept, so
// {"Cena_EM_ne_DDV", "1.234,50"} stays and 2,5000 is not added beside it. The loop runs over its
// own list of defaults, so growing v inside it is harmless.
Vrednosti Polna(Vrednosti v) {
  for (const auto& p : Vrednosti{{"Kataloska_stevilka", "K-1"},
                                 {"Proizvajalec", "Acme"},
                                 {"EM_v_EM_dob", "10"},
                                 {"Cena_EM_ne_DDV", "2,5000"},
                                 {"Stopnja_DDV", "22,0"}})
    if (std::none_of(v.begin(), v.end(), [&](const auto& x) { return x.first == p.first; }))
      v.push_back(p);
  return v;
}

// The fixture offer: lot 1 in part (full, none, three of six), lot 2 all offered (three of six
// and full with a discount that is not a number), lot 3 not offered, lot 4 a single line.
std::vector<Vrednosti> Postavke() {
  // Rows with ArtOpis and no Sklop_N are headings. The order matters: kOznake lists the expected
  // marks row by row in the same order, and other tests reach the first full item as element 2.
  // The incomplete items give Opis, Kataloska_stevilka and Proizvajalec but no packing, price or
  // tax rate.
  return {
      {{"Sklop", "1"}, {"ArtOpis", "PODROČJE 01 - IGLE"}},
      {{"Sklop", "1"}, {"ArtOpis", "SKLOP 1: IGLE"}},
      Polna({{"Sklop", "1"},
             {"Sklop_N", "01"},
             {"PovpID", "59"},
             {"PovpID_DET", "100003"},
             {"Opis", "O'Brien igla"},
             {"Razred", kRazred60},
             {"Kol_EM_za_leto", "1000"}}),
      {{"Sklop", "1"}, {"Sklop_N", "02"}, {"ArtOpis", "Igla brez ponudbe"}},
      {{"Sklop", "1"},
       {"Sklop_N", "03"},
       {"Opis", "Igla"},
       {"Kataloska_stevilka", "I-3"},
       {"Proizvajalec", "Acme"}},
      {{"Sklop", "2"}, {"ArtOpis", "SKLOP 2: CEVI"}},
      {{"Sklop", "2"},
       {"Sklop_N", "01"},
       {"Opis", "Cev"},
       {"Kataloska_stevilka", "C-1"},
       {"Proizvajalec", "Acme"}},
      Polna({{"Sklop", "2"}, {"Sklop_N", "02"}, {"Opis", "Cev 2"}, {"Stopnja_POP", "abc"}}),
      {{"Sklop", "3"}, {"ArtOpis", "SKLOP 3: MASKE"}},
      {{"Sklop", "3"}, {"Sklop_N", "01"}},
      {{"Sklop", "3"}, {"Sklop_N", "02"}},
      Polna({{"Sklop", "4"}, {"Sklop_N", "00"}, {"Opis", "Maska"}, {"Cena_EM_ne_DDV", "1.234,50"}}),
  };
}

// Sklop, Sklop_n, NiVnosa, message_opis, message_koda of every position, in order.
const Tabela kOznake = {
    {"1", "", "NAZIV", "NULL", "NULL"},
    {"1", "", "NAZIV", "NULL", "NULL"},
    {"1", "01", "NULL", "/NI CEL SKLOP", "/2"},
    {"1", "02", "NULL", "/NI CEL SKLOP", "/2"},
    {"1", "03", "NULL", "Niso izpolnjena vsa zahtevana polja/NI CEL SKLOP", "1/2"},
    {"2", "", "NAZIV", "NULL", "NULL"},
    {"2", "01", "NULL", "Niso izpolnjena vsa zahtevana polja", "1"},
    {"2", "02", "NULL", "NULL", "NULL"},
    {"3", "", "NAZIV", "NULL", "NULL"},
    {"3", "01", "NI VNOSA", "NULL", "NULL"},
    {"3", "02", "NI VNOSA", "NULL", "NULL"},
    {"4", "00", "NULL", "NULL", "NULL"},
};

// Writes the whole folder of an offer: the ini, the base and the stamped header. The default firm
// has an apostrophe on purpose, since the transfer stores a blank in its place. An empty `vrstice`
// gives a base without rows, which the refusal test uses.
void Ponudba(Razpis& r, const std::vector<Vrednosti>& vrstice,
             const std::string& firma = "Medi'lab d.o.o.") {
  // The base's name, POM, has to be the same here, in r.baza and in Zig.
  r.ini(
      "<%Naziv=Bolnišnica – material%><%Ident=1%><%BAZA=POM % POMOŽNI MATERIAL%>\n"
      "<%ZAVIHKI%>\nIGLE - 01\n");
  // The rows and the base are built from the same field list, so the values stay under their own
  // columns; a field that a row doesn't name is left to Vrstica.
  std::vector<std::vector<std::string>> v;
  for (const Vrednosti& x : vrstice) v.push_back(test::Vrstica(test::DemoPolja(), x));
  r.baza("POM", test::DemoPolja(), v);
  // The stamping comes after r.baza, because it changes the header of a base that has to be there
  // already.
  test::Zig(r, "POM",
            {{"FIRMA", firma},
             {"DS", "SI123"},
             {"KONTAKT", "Ana"},
             {"DAT_ZAK", "15.01.2027"},
             {"VERZIJA", "1"}});
}

// The program asks for these callbacks when its windows should change; with empty ones it runs
// without any window.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// The institution's program with the bidder's folder chosen and the sheet open.
struct Institucija {
  // Members are built in the order they are declared, and kelmor is given zaslon and okna, so both
  // must stand before it.
  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor{zaslon, okna, test::BrezNastavitev()};

  // Follows the user's path: start in the institution's mode, choose the base, confirm. The file's
  // name is put into zaslon before the click that asks for it. The path must raise no message, so
  // that a message seen later comes from the transfer.
  Institucija(const std::string& mapa, const std::string& baza) {
    kelmor.FormCreate("!izvoz!", mapa);
    kelmor.Vstop().FormActivate();
    zaslon.datoteke = {baza};
    kelmor.Vstop().SBBazaClick();
    kelmor.Vstop().BitBtn1Click();
    EXPECT_EQ(zaslon.sporocila, std::vector<std::string>{});
  }
  // Clears the recorded screen first, so the messages and progress a test looks at belong to this
  // one transfer. The queued passwords and the password questions outlast the clearing; the
  // password test counts on that across several calls.
  IzidPrenosaJN prenesi() {
    zaslon.pocisti();
    return kelmor.Prenos().Export_JN();
  }
  // The report's lines are kept in code page 1250 and are turned into UTF-8 here, to compare with
  // the literals of this file. The cast only gets at Porocilo() from a const method; nothing is
  // changed through it.
  std::vector<std::string> porocilo() const {
    std::vector<std::string> r;
    for (const std::string& v : const_cast<KELMOR&>(kelmor).Porocilo().MemoImport)
      r.push_back(cp1250::toUtf8(v));
    return r;
  }
};

class PrenosTest : public testing::TestWithParam<ZaledjeJN> {
 protected:
  // A suffix of its own for each test and backend: the server's tests run side by side.
  std::string Pripona(const std::string& primer) const {
    // The first two letters of the backend's name keep PostgreSQL and ODBC apart, which would
    // otherwise share tables on the one server. The suffix also has to stay short, as the whole
    // table name may have no more than 63 characters there.
    return "_" + test::ImeZaledja(GetParam()).substr(0, 2) + "_" + primer;
  }
  // The program on the fixture offer, its connection set to this backend, tables dropped.
  std::unique_ptr<Institucija> Zazeni(const std::string& pripona, Razpis& r) {
    // The program and the reader get the same folder and backend, so with SQLite both open the
    // same file. The connection and the suffix are set after the sheet is open and before the
    // first transfer uses them.
    auto i = std::make_unique<Institucija>(r.pot(), r.baza("POM"));
    i->kelmor.Nastavitev().NastaviPovezavo(test::PovezavaTesta(GetParam(), r.pot()));
    i->kelmor.Prenos().Edit39 = W(pripona);
    bralec = std::make_unique<BralecJN>(GetParam(), r.pot());
    // A server keeps its tables between runs. Rows left by an earlier run would make the bidder
    // look already transferred, and the new transfer would be refused.
    bralec->pobrisi(pripona);
    // The embedded file's tables the program makes itself; a server's are the institution's.
    if (GetParam() != ZaledjeJN::SQLite) UstvariTabeleJN(bralec->baza(), pripona);
    return i;
  }
  // The name comes back quoted for the dialect, ready to be joined into SQL; a suffix with quotes
  // or brackets works too.
  std::string Glava(const std::string& p) const { return bralec->tabela(TabelaGlaveJN(p)); }
  std::string Pozicije(const std::string& p) const { return bralec->tabela(TabelaPozicijJN(p)); }
  // Expects a name already quoted, as Glava and Pozicije give it.
  std::string Stevilo(const std::string& tabela) {
    return bralec->ena("SELECT COUNT(*) FROM " + tabela);
  }
  // The stamped date is 15.01.2027. SQLite gives it back as it was written, the servers give the
  // year first.
  std::string Datum() const {
    return GetParam() == ZaledjeJN::SQLite ? "15.01.2027" : "2027-01-15";
  }

  // Null until Zazeni or the test itself fills it. Glava, Pozicije and Stevilo go through it, so
  // they can be called only after that.
  std::unique_ptr<BralecJN> bralec;
};

TEST_P(PrenosTest, WritesTheHeaderAndEveryRowWithTheMarksOfItsLot) {
  Razpis r;
  Ponudba(r, Postavke());
  const std::string p = Pripona("oznake");
  auto i = Zazeni(p, r);
  const IzidPrenosaJN izid = i->prenesi();
  EXPECT_TRUE(izid.Zapisano);
  // Headings and items without an offer are written as well, so all twelve fixture rows count.
  EXPECT_EQ(izid.Pozicij, 12);
  // Only lot 1 is offered in part. Lot 2 has an incomplete item but an offer for each of its
  // items, and lot 3 has none at all, so neither gets the mark.
  EXPECT_EQ(izid.OznacenihSklopov, 1);
  // The discount "abc" of lot 2 is reported and the transfer still goes on to the end.
  EXPECT_EQ(i->zaslon.sporocila, std::vector<std::string>{"Napaka=abc*"});

  EXPECT_EQ(bralec->beri("SELECT PovpID, exp_naziv, exp_sifra, exp_kontakt, exp_datzak, "
                         "exp_verzija FROM " +
                         Glava(p)),
            (Tabela{{"59", "Medi lab d.o.o.", "SI123", "Ana", Datum(), "1"}}))
      << "the apostrophe of the name is a blank";
  // The database gives out this key, so it is read back here and then used to check that the
  // positions point to their header.
  const std::string kljuc = bralec->ena("SELECT PovpID_export FROM " + Glava(p));
  // Ordering by the generated key gives the order of writing, which has to be the sheet's. The
  // code joins two marks around a slash: "1" for missing fields and "/2" for a lot offered in
  // part. Item 03 of lot 1 has both and reads "1/2", item 01 of lot 2 only "1".
  EXPECT_EQ(bralec->beri("SELECT Sklop, Sklop_n, NiVnosa, message_opis, message_koda FROM " +
                         Pozicije(p) + " ORDER BY PovpID_DET_export"),
            kOznake);
  EXPECT_EQ(bralec->ena("SELECT COUNT(*) FROM " + Pozicije(p) +
                            " WHERE Veza_ponudnik = ? AND Veza_vrsta_JN = ? AND Lista = 3",
                        {VrednostJN::Stevilo(kljuc), VrednostJN::Besedilo("59")}),
            "12");

  // The first item's values as they arrive: text, the Ident cut to 50, exact numbers, NULLs.
  EXPECT_EQ(bralec->beri("SELECT Veza_LEK_JN, Veza_LEK_det, OPIS, Ident, KATALOSKA_STEVILKA, "
                         "KOL_EM_ZA_LETO, EM_V_EM_DOB, CENA_EM_NE_DDV, STOPNJA_DDV, "
                         "EM_V_PAK_DOB, ARTOPIS FROM " +
                             Pozicije(p) + " WHERE Sklop = ? AND Sklop_n = ?",
                         {VrednostJN::Besedilo("1"), VrednostJN::Besedilo("01")}),
            (Tabela{{"59", "100003", "O Brien igla", kRazred60.substr(0, 50), "K-1", "1000", "10",
                     "2.5", "22", "NULL", "NULL"}}));
  // Only lot 4 has an item 00, so the count can be 1 at most. The price is compared with a bare
  // number, not with text.
  EXPECT_EQ(bralec->ena("SELECT COUNT(*) FROM " + Pozicije(p) +
                            " WHERE Sklop_n = ? AND CENA_EM_NE_DDV = 1234.5",
                        {VrednostJN::Besedilo("00")}),
            "1")
      << "1.234,50 arrives as the number 1234.5";
  EXPECT_EQ(bralec->beri("SELECT OPIS, POPUST FROM " + Pozicije(p) +
                             " WHERE Sklop = ? AND "
                             "Sklop_n = ?",
                         {VrednostJN::Besedilo("2"), VrednostJN::Besedilo("02")}),
            (Tabela{{"Cev 2", "NULL"}}))
      << "a discount that is not a number arrives as NULL";
  // The summary has to be the last line. The check for an empty report stops the test before
  // back() is called on nothing.
  const auto rep = i->porocilo();
  ASSERT_FALSE(rep.empty());
  EXPECT_EQ(rep.back(),
            "Prenos je zapisan v celoti: pozicij 12, označenih sklopov (NI CEL SKLOP) 1.");
  // The screen's message gives only the bad value; the report adds the field it came from.
  EXPECT_NE(std::find(rep.begin(), rep.end(), "Napaka=abc* (Stopnja_POP)"), rep.end());
  EXPECT_TRUE(i->kelmor.Porocilo().Viden);
  // The sheet has to be usable again after a transfer: its events on and the filling flag off.
  EXPECT_TRUE(i->kelmor.Delaj().DogodkiVklop);
  EXPECT_FALSE(i->kelmor.Delaj().Polnjenje);
  ASSERT_FALSE(i->zaslon.napredek.empty());
  // Progress starts at 0 of 12 positions and is set back to (0, 0) at the end, which leaves no
  // half-filled bar.
  EXPECT_EQ(i->zaslon.napredek.front(), (std::pair<int, int>(0, 12)));
  EXPECT_EQ(i->zaslon.napredek.back(), (std::pair<int, int>(0, 0)));
}

TEST_P(PrenosTest, ASecondTransferOfTheBidderIsRefusedAndWritesNothing) {
  Razpis r;
  Ponudba(r, Postavke());
  const std::string p = Pripona("dvakrat");
  auto i = Zazeni(p, r);
  // Has to succeed, or the second call would be a first transfer and prove nothing.
  ASSERT_TRUE(i->prenesi().Zapisano);
  const IzidPrenosaJN drugi = i->prenesi();
  EXPECT_TRUE(drugi.ZePreneseno);
  EXPECT_FALSE(drugi.Zapisano);
  // prenesi clears the screen before each transfer, so this message is the second one's alone.
  EXPECT_EQ(i->zaslon.sporocila,
            std::vector<std::string>{"Za ponudnika je bil že izveden EXPORT !"});
  // The counts are those of the first transfer: the refusal comes before even a header is added.
  EXPECT_EQ(Stevilo(Glava(p)), "1");
  EXPECT_EQ(Stevilo(Pozicije(p)), "12");
}

// A server cuts a longer table name, and two suffixes could then meet in one table: a suffix
// that makes the name too long is refused before anything is written.
// (SQLite takes names of any length: the servers only.)
class PrenosStreznikTest : public PrenosTest {};

TEST_P(PrenosStreznikTest, ASuffixTooLongForTheServerIsRefused) {
  Razpis r;
  Ponudba(r, Postavke());
  // With the underscore the suffix has 61 characters. The position table's name has 25 before it,
  // which makes 86, well over 63.
  const std::string p = "_" + std::string(60, 'x');
  // Zazeni is not used here, because it would itself create tables with this suffix.
  Institucija i(r.pot(), r.baza("POM"));
  i.kelmor.Nastavitev().NastaviPovezavo(test::PovezavaTesta(GetParam(), r.pot()));
  i.kelmor.Prenos().Edit39 = W(p);
  const IzidPrenosaJN izid = i.prenesi();
  EXPECT_FALSE(izid.Zapisano);
  EXPECT_EQ(i.zaslon.sporocila,
            std::vector<std::string>{"Pripona tabel »" + p +
                                     "« je predolga: ime tabele ima lahko največ 63 znakov."});
  // Looks for ten x's in a row anywhere in a name, so a table whose name the server had cut to 63
  // characters would be found as well.
  BralecJN b(GetParam(), r.pot());
  EXPECT_EQ(b.ena("SELECT COUNT(*) FROM pg_tables WHERE tablename LIKE '%xxxxxxxxxx%'"), "0");
}

TEST_P(PrenosTest, AHeaderLeftWithoutPositionsIsReused) {
  Razpis r;
  Ponudba(r, Postavke());
  const std::string p = Pripona("sirota");
  auto i = Zazeni(p, r);
  // The embedded file has no tables before the first transfer, so they are made here for the
  // header. On the servers Zazeni has made them already, and this second call has to bear that.
  UstvariTabeleJN(bralec->baza(), p);
  // The firm is written as the transfer stores it, with a blank for the apostrophe; "Medi'lab"
  // would not be recognised as the same bidder.
  bralec->baza().Izvedi(
      "INSERT INTO " + Glava(p) + " (PovpID, exp_naziv, exp_sifra) VALUES (?, ?, ?)",
      {VrednostJN::Besedilo("59"), VrednostJN::Besedilo("Medi lab d.o.o."),
       VrednostJN::Besedilo("SI123")});
  const std::string sirota = bralec->ena("SELECT PovpID_export FROM " + Glava(p));
  const IzidPrenosaJN izid = i->prenesi();
  ASSERT_TRUE(izid.Zapisano);
  // The transfer has to take over the key of the header it found. A new header would give another
  // key and a second row.
  EXPECT_EQ(std::to_string(izid.Kljuc), sirota);
  EXPECT_EQ(Stevilo(Glava(p)), "1");
  EXPECT_EQ(bralec->ena("SELECT COUNT(*) FROM " + Pozicije(p) + " WHERE Veza_ponudnik = ?",
                        {VrednostJN::Stevilo(sirota)}),
            "12");
}

TEST_P(PrenosTest, AFailureHalfWayRollsEverythingBackAndTheRetryWorks) {
  Razpis r;
  Ponudba(r, Postavke());
  const std::string p = Pripona("polovica");
  auto i = Zazeni(p, r);
  // The position table refuses the first incomplete item's message, after four rows.
  bralec->pobrisi(p);
  // The tables are made from the program's own statements with one condition added, so apart from
  // that they are the ones a transfer expects.
  SqlJN sql(bralec->baza().Narecje());
  auto ddl = sql.UstvariTabele(TabelaGlaveJN(p), TabelaPozicijJN(p));
  const std::string opis = "message_opis TEXT";
  // The second statement is the position table's. The condition compares the whole text: NULL and
  // the texts that end in /NI CEL SKLOP pass, and only the bare message is refused.
  ddl[1].replace(ddl[1].find(opis), opis.size(),
                 opis +
                     " CHECK (message_opis IS NULL OR message_opis <> 'Niso izpolnjena vsa "
                     "zahtevana polja')");
  for (const std::string& s : ddl) bralec->baza().Izvedi(s, {});

  const IzidPrenosaJN izid = i->prenesi();
  EXPECT_FALSE(izid.Zapisano);
  // The header was inserted before the failing position. It has to vanish too, which shows that
  // both are written in one transaction.
  EXPECT_EQ(Stevilo(Glava(p)), "0");
  EXPECT_EQ(Stevilo(Pozicije(p)), "0");
  ASSERT_EQ(i->zaslon.sporocila.size(), 1u) << "the lot with Napaka=abc* is not reached";
  // rfind with position 0 finds the text only at the very start, so this is a test of the
  // beginning of the message.
  EXPECT_EQ(i->zaslon.sporocila[0].rfind("Ne gre:\nINSERT INTO " + Pozicije(p), 0), 0u)
      << i->zaslon.sporocila[0];
  const auto rep = i->porocilo();
  EXPECT_EQ(rep.back(),
            "Prenos je preklican: v bazo JN ni zapisano nič; ponudnika lahko prenesete znova.");
  const auto napaka = std::find_if(rep.begin(), rep.end(), [](const std::string& v) {
    return v.rfind("  napaka baze: ", 0) == 0;
  });
  EXPECT_NE(napaka, rep.end()) << "the database's own error is in the report";
  EXPECT_NE(std::find_if(rep.begin(), rep.end(),
                         [](const std::string& v) {
                           return v.find("'Niso izpolnjena vsa zahtevana polja'") !=
                                  std::string::npos;
                         }),
            rep.end())
      << "the refused statement's values are in the report";
  EXPECT_TRUE(i->kelmor.Delaj().DogodkiVklop);

  // The refusing table gives way to an ordinary one while the program stays the same, so the retry
  // also shows that the failure left nothing behind in the program's own state.
  bralec->pobrisi(p);
  UstvariTabeleJN(bralec->baza(), p);
  EXPECT_TRUE(i->prenesi().Zapisano) << "nothing half written blocks the retry";
  EXPECT_EQ(Stevilo(Pozicije(p)), "12");
}

TEST_P(PrenosTest, QuotesBracketsSemicolonsAndKeywordsAreStoredAsText) {
  // Has the characters that end a string, a quoted name and a bracketed name, then a statement and
  // a comment sign. It becomes part of the suffix and so of both table names.
  const std::string zlo = "x'\"]; DROP TABLE prica; --";
  Razpis r;
  auto vrstice = Postavke();
  // The item already has K-1 and Acme from Polna. The row then names these fields twice and the
  // later value counts, as the check below expects.
  vrstice[2].push_back({"Kataloska_stevilka", "K\"]; DELETE FROM prica; --"});
  vrstice[2].push_back({"Proizvajalec", "[Acme]]"});
  Ponudba(r, vrstice, "Robert\"); DROP TABLE prica;--");
  const std::string p = Pripona("zlo") + zlo;
  auto i = Zazeni(p, r);
  // A server keeps this table from the last run, so it is dropped before it is made. The backend's
  // letters in its name keep the PostgreSQL and ODBC tests from meeting in it.
  bralec->baza().Izvedi("DROP TABLE IF EXISTS " + bralec->tabela("prica" + Pripona("")), {});
  bralec->baza().Izvedi("CREATE TABLE " + bralec->tabela("prica" + Pripona("")) + " (a TEXT)", {});
  bralec->baza().Izvedi("INSERT INTO " + bralec->tabela("prica" + Pripona("")) + " VALUES (?)",
                        {VrednostJN::Besedilo("ostane")});

  ASSERT_TRUE(i->prenesi().Zapisano) << testing::PrintToString(i->porocilo());
  EXPECT_EQ(bralec->ena("SELECT exp_naziv FROM " + Glava(p)), "Robert\"); DROP TABLE prica;--");
  EXPECT_EQ(bralec->beri("SELECT KATALOSKA_STEVILKA, PROIZVAJALEC FROM " + Pozicije(p) +
                             " WHERE Sklop = ? AND Sklop_n = ?",
                         {VrednostJN::Besedilo("1"), VrednostJN::Besedilo("01")}),
            (Tabela{{"K\"]; DELETE FROM prica; --", "[Acme]]"}}));
  EXPECT_EQ(Stevilo(Pozicije(p)), "12");
  EXPECT_EQ(Stevilo(bralec->tabela("prica" + Pripona(""))), "1");
}

TEST_P(PrenosTest, TheDemoSampleOfferReadsBackWhole) {
  Razpis r;
  r.demo({"ponudnik-medilab"});
  Institucija i(r.pot(), r.pot() + "ponudnik-medilab/POM2027.baz");
  const std::string p = Pripona("demo");
  // For SQLite nothing is set, so that the test covers the program's defaults: the suffix "_1" and
  // the file KelmorJN.sqlite in the offer's folder. The servers have no such default here and get
  // a connection and a suffix.
  if (GetParam() != ZaledjeJN::SQLite) {
    i.kelmor.Nastavitev().NastaviPovezavo(test::PovezavaTesta(GetParam(), r.pot()));
    i.kelmor.Prenos().Edit39 = W(p);
  }
  bralec = std::make_unique<BralecJN>(GetParam(), r.pot());
  const std::string q = GetParam() == ZaledjeJN::SQLite ? "_1" : p;
  bralec->pobrisi(q);
  if (GetParam() != ZaledjeJN::SQLite) UstvariTabeleJN(bralec->baza(), q);

  const IzidPrenosaJN izid = i.prenesi();
  EXPECT_EQ(i.zaslon.sporocila, std::vector<std::string>{});
  ASSERT_TRUE(izid.Zapisano);
  EXPECT_EQ(izid.Pozicij, 408);
  EXPECT_EQ(izid.OznacenihSklopov, 2);
  if (GetParam() == ZaledjeJN::SQLite) {
    EXPECT_TRUE(fs::exists(r.pot() + "KelmorJN.sqlite")) << "the embedded default";
  }
  EXPECT_EQ(bralec->beri("SELECT exp_naziv, exp_sifra, exp_datzak, exp_verzija FROM " + Glava(q)),
            (Tabela{{"Medilab d.o.o.", "SI12345678", Datum(), "1"}}));
  // The lots are ordered as text, which puts "41" before "9". There are two of them, as many as
  // the result counts as marked.
  EXPECT_EQ(bralec->beri("SELECT DISTINCT Sklop FROM " + Pozicije(q) +
                             " WHERE message_koda = ? ORDER BY Sklop",
                         {VrednostJN::Besedilo("/2")}),
            (Tabela{{"41"}, {"9"}}));
  EXPECT_EQ(bralec->ena("SELECT COUNT(*) FROM " + Pozicije(q) + " WHERE NiVnosa = ?",
                        {VrednostJN::Besedilo("NAZIV")}),
            "76");
  EXPECT_EQ(
      bralec->ena("SELECT CENA_EM_NE_DDV FROM " + Pozicije(q) + " WHERE Sklop = ? AND Sklop_n = ?",
                  {VrednostJN::Besedilo("1"), VrednostJN::Besedilo("01")}),
      "2.23");
}

// Both refusals come from the state of the sheet. The inner block ends the first program and its
// folder before the second offer is set up.
TEST(PrenosVBazo, RefusesASheetWithoutRowsAndAFilteredView) {
  {
    Razpis r;
    Ponudba(r, {});
    Institucija i(r.pot(), r.baza("POM"));
    i.prenesi();
    EXPECT_EQ(i.zaslon.sporocila, std::vector<std::string>{"Ni podatkov za export !"});
  }
  Razpis r;
  Ponudba(r, Postavke());
  Institucija i(r.pot(), r.baza("POM"));
  i.kelmor.Delaj().RadioButton13Click();  // "NI Vnosa": only lot 3 shows
  EXPECT_FALSE(i.prenesi().Zapisano);
  EXPECT_EQ(i.zaslon.sporocila,
            std::vector<std::string>{"Za prenos v bazo JN morajo biti izbrana VSA PODROČJA in "
                                     "Vsi sklopi (gumb Prikaz sklopov) !"});
  // No BralecJN is opened in this test: opening a SQLite file can create it and spoil this check.
  EXPECT_FALSE(fs::exists(r.pot() + "KelmorJN.sqlite")) << "no database was touched";
}

// The server wants a password that no password file gives: it is asked once for the run.
TEST(StreznikGeslo, IsAskedWhenTheServerWantsOneAndKeptForTheRun) {
  Razpis r;
  Ponudba(r, Postavke());
  Institucija i(r.pot(), r.baza("POM"));
  const PovezavaBaze p = test::PovezavaTesta(ZaledjeJN::PostgreSQL, r.pot());
  const std::string geslo = test::GesloStreznika();
  // The reader needs the password file as well, so it connects before PGPASSFILE is turned to an
  // empty one.
  BralecJN bralec(ZaledjeJN::PostgreSQL, r.pot());
  bralec.pobrisi("_geslo");
  UstvariTabeleJN(bralec.baza(), "_geslo");
  i.kelmor.Nastavitev().NastaviPovezavo(p);
  i.kelmor.Prenos().Edit39 = "_geslo";
  r.datoteka("prazen.pgpass", "");
  // The PostgreSQL client library ignores a password file that others can read, so the empty file
  // is given to its owner alone.
  fs::permissions(r.pot() + "prazen.pgpass", fs::perms::owner_read | fs::perms::owner_write);
  ::setenv("PGPASSFILE", (r.pot() + "prazen.pgpass").c_str(), 1);

  // No answer is queued, which counts as a cancelled question: no transfer, but no error message
  // either.
  EXPECT_FALSE(i.prenesi().Zapisano) << "cancelled";
  ASSERT_EQ(i.zaslon.vprasanjaGesla.size(), 1u);
  EXPECT_EQ(i.zaslon.vprasanjaGesla[0].rfind("Geslo za bazo JN (kelmor):", 0), 0u)
      << i.zaslon.vprasanjaGesla[0];
  EXPECT_EQ(i.zaslon.sporocila, std::vector<std::string>{});

  // Each question takes the next answer. The wrong one is used up by the first transfer and must
  // not be kept, so the second transfer asks again and gets the right one.
  i.zaslon.gesla = {"napacno", geslo};
  EXPECT_FALSE(i.prenesi().Zapisano) << "a wrong password";
  ASSERT_EQ(i.zaslon.sporocila.size(), 1u);
  EXPECT_EQ(i.zaslon.sporocila[0].rfind("Povezava z bazo JN ni uspela:", 0), 0u);
  EXPECT_TRUE(i.prenesi().Zapisano);
  // Reaches the database without a question and finds the bidder there, so the kept password was
  // used.
  EXPECT_TRUE(i.prenesi().ZePreneseno);
  // One question for the cancelled transfer, one for the wrong password and one for the right one;
  // the last transfer adds none.
  EXPECT_EQ(i.zaslon.vprasanjaGesla.size(), 3u) << "the right password is not asked again";
  EXPECT_EQ(bralec.ena("SELECT COUNT(*) FROM " + bralec.tabela(TabelaPozicijJN("_geslo"))), "12");
}

INSTANTIATE_TEST_SUITE_P(SQLite, PrenosTest, testing::Values(ZaledjeJN::SQLite));
INSTANTIATE_TEST_SUITE_P(PostgreSQL, PrenosTest, testing::Values(ZaledjeJN::PostgreSQL));
INSTANTIATE_TEST_SUITE_P(ODBC, PrenosTest, testing::Values(ZaledjeJN::ODBC));
INSTANTIATE_TEST_SUITE_P(PostgreSQL, PrenosStreznikTest, testing::Values(ZaledjeJN::PostgreSQL));
INSTANTIATE_TEST_SUITE_P(ODBC, PrenosStreznikTest, testing::Values(ZaledjeJN::ODBC));

}  // namespace
}  // namespace kelmor
