/*
 * Tests copying and pasting of spreadsheet blocks: how clipboard text is split into cells, which
 * rectangle is copied, and what a paste saves, refuses and reports. The parsing cases need no
 * sheet; the others build a Lepi, place the cursor, copy or paste, and then compare the grid, the
 * messages gathered by the screen and the bytes of the base. Expected rows and columns are those
 * of the fixture sheet, so the numbers here change with its rows. The offer state is hooked to
 * saved rows, which lets a paste be checked against a state built afresh.
 */
#include "sheet/lepljenje.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"
#include "sheet/stanje_ponudbe.h"

namespace kelmor::test {
namespace {

using Blok = std::vector<std::vector<std::string>>;

struct Razclenitev {
  // Becomes the case name in gtest, which accepts only letters, digits and underscores there and
  // needs each name to be unique within the suite.
  const char* ime;
  std::string besedilo;
  Blok blok;
};

class RazcleniTest : public testing::TestWithParam<Razclenitev> {};

TEST_P(RazcleniTest, ReadsTheBlockAsSpreadsheetsWriteIt) {
  EXPECT_EQ(Lepljenje::Razcleni(GetParam().besedilo), GetParam().blok);
}

// One final line break closes the last row, while a second one adds a row: "\t\tx\n\n" gives three
// cells and then a row with one empty cell. Quotes count only when they open the cell; inside such
// a cell a doubled quote stands for one, and tabs and breaks are text.
INSTANTIATE_TEST_SUITE_P(
    Primeri, RazcleniTest,
    testing::Values(Razclenitev{"OneCell", "12,5", {{"12,5"}}},
                    Razclenitev{
                        "LastLineBreakEndsTheBlock", "a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
                    Razclenitev{"WindowsLineBreaks", "a\tb\r\nc\t\r\n", {{"a", "b"}, {"c", ""}}},
                    Razclenitev{"EmptyCellsKeepTheirPlace", "\t\tx\n\n", {{"", "", "x"}, {""}}},
                    Razclenitev{"QuotedCellWithTabBreakAndQuote",
                                "\"Igla\t\"\"XL\"\"\nsterilna\"\t5\n",
                                {{"Igla\t\"XL\"\nsterilna", "5"}}},
                    Razclenitev{"AQuoteInsideACellIsText", "12\" igla\t1", {{"12\" igla", "1"}}}),
    [](const auto& i) { return std::string(i.param.ime); });

// The fixture sheet with its paste and offer state, hooked as the program's root hooks them.
struct Lepi {
  // Declared first because l and stanje are initialised from its delaj and zaslon; members are
  // built in declaration order.
  Pola p;
  Lepljenje l{p.delaj, p.zaslon};
  StanjePonudbe stanje{p.delaj, p.zaslon};
  explicit Lepi(const Pola::Nastavitve& n = Pola::Z(true)) : p(ObicajneVrstice(), n) {
    // The lambda keeps this, so a Lepi has to stay where it was built: a copy would still report
    // to the stanje of the first one.
    p.delaj.ObSklopu = [this](int r) { stanje.VrsticaShranjena(r); };
    // Builds the counts from the filled sheet, the starting point that the rows reported through
    // ObSklopu then update.
    stanje.Zgradi();
  }
};

TEST(Lepljenje, CopiesTheRectangleWithoutHiddenColumns) {
  Lepi t;
  ASSERT_TRUE(t.p.pojdi(6, 7));
  // Extends the selection one row down, from row 7 to row 8, and leaves the cursor where it is.
  t.l.Izbor.Premakni(t.p.grid(), 0, 1);
  for (int i = 0; i < 6; ++i) t.l.Izbor.Premakni(t.p.grid(), 1, 0);  // to column 13, over 11
  EXPECT_EQ(t.l.Izbor.Pravokotnik(t.p.grid()).c2, 13);
  // Row 7 comes out trimmed, although the grid pads the price to its width. Row 8 has no entries
  // but still yields its seven visible cells, hence six tabs.
  EXPECT_EQ(t.l.Kopiraj(),
            "Maska M\tM-1\tID-1\tMedi\t1\t2,0000\t22,0\n"
            "\t\t\t\t\t\t\n");
  // Moving the cursor leaves the current cell alone selected.
  ASSERT_TRUE(t.p.pojdi(6, 11));
  EXPECT_FALSE(t.l.Izbor.Vec(t.p.grid()));
  EXPECT_EQ(t.l.Kopiraj(), "Cev C\n");
}

TEST(Lepljenje, ACopiedRowPastedOnAnotherIsPricedAndSaved) {
  Lepi t;
  ASSERT_TRUE(t.p.pojdi(6, 7));
  // Six steps right and none down select the entered columns of row 7 alone: 6, 7, 8, 9, 10, 12
  // and 13.
  for (int i = 0; i < 6; ++i) t.l.Izbor.Premakni(t.p.grid(), 1, 0);
  const std::string vrstica = t.l.Kopiraj();
  ASSERT_TRUE(t.p.pojdi(6, 8));
  t.l.Prilepi(vrstica);
  EXPECT_EQ(t.p.sporocila(), std::vector<std::string>{});
  EXPECT_EQ(t.p.vBazi(8, "Opis").substr(0, 8), "Maska M ");
  EXPECT_EQ(t.p.prikazano(23, 8), "24,40");   // 10 × 2,00 + 22 %
  EXPECT_EQ(t.p.prikazano(24, 7), "268,40");  // lot 12 now whole
  // Lot 4 was whole from the start; lot 12 joins it once both of its items have a value.
  EXPECT_EQ(t.stanje.Povzetek().vsi, 2);
  EXPECT_EQ(t.p.grid().Row(), 8);
  // The pasted range stays selected, up to column 13, while the cursor stands on the row where the
  // paste began.
  EXPECT_EQ(t.l.Izbor.Pravokotnik(t.p.grid()).c2, 13);
}

// Rows 7 .. 11 of the fixture from column 6: lot 12's two items, lot 3's own line, lot 4's
// header and its item.
const std::string kBlok =
    "Maska N\tM-2\tID-2\tMedi\t1\tabc\t22\n"     // 7: the price is refused, the old one stays
    "Maska F\tF-1\tID-3\tMedi\t2\t3,5\t5\n"      // 8: VAT 5 refused, so the row is put back
    "Rokavice\tR-1\tID-4\tMedi\t1\t0,50\t9,5\n"  // 9: good
    "\n"                                         // 10: a header, nothing for it
    "Cev D\tC-2\tID-5\tMedi\t1\t12.50\t22\n";    // 11: a decimal point is refused

TEST(Lepljenje, GoodValuesAreSavedRefusedOnesListedOnceAndNothingElseChanges) {
  Lepi t;
  const std::string prej = t.p.datoteka();
  ASSERT_TRUE(t.p.pojdi(6, 7));
  t.l.Prilepi(kBlok);

  // All refusals are gathered into one message. Its count of 3 stands for rows 7, 9 and 11: row 7
  // counts although its price was refused, row 8 was put back, and the empty line over header row
  // 10 is passed without a word.
  ASSERT_EQ(t.p.sporocila().size(), 1u);
  EXPECT_EQ(t.p.sporocila()[0],
            "Prilepljenih vrstic: 3. Niso prilepljeni:\n"
            "Sklop 12/01 (vrstica 7), Cena brez DDV na EM: Napačna številka *abc* Napačna "
            "številka *abc*\n"
            "Sklop 12/02 (vrstica 8), Stopnja DDV: Napačni procent DDV\n"
            "Sklop 12/02 (vrstica 8): Obvezno navesti stopnjo DDV\n"
            "Sklop 4/01 (vrstica 11), Cena brez DDV na EM: Pika je ločilo tisočic, decimalni "
            "znak je vejica: *12.50*");

  // The refused row is in the base as it was, byte for byte, but for the lot total that the
  // saved row 7 has brought to every row of lot 12; rows above lot 12 are untouched.
  const std::string potem = t.p.datoteka();
  // Cuts base row r, counted from 1, out of the file: row 1 starts at byte 15500 and each row
  // takes 1538 bytes, so row 8 starts at 15500 + 7 × 1538 = 26266.
  const auto vrstica = [](const std::string& f, int r) {
    return f.substr(static_cast<size_t>(31 * 500 + 1538 * (r - 1)), 1538);
  };
  // Leaves out the last 22 bytes of the row, as many as Sklop_total (20) and SSS (2) take
  // together. Comparing inside EXPECT_TRUE keeps a failure from printing the raw records.
  EXPECT_TRUE(vrstica(potem, 8).substr(0, 1516) == vrstica(prej, 8).substr(0, 1516));
  EXPECT_EQ(cp1250::trim(t.p.vBazi(8, "Sklop_total")), "244,00");
  // Stops after row 5, since row 6 is the header of lot 12 and receives the new lot total as well.
  EXPECT_TRUE(potem.substr(0, 31 * 500 + 1538 * 5) == prej.substr(0, 31 * 500 + 1538 * 5));
  EXPECT_EQ(t.p.vBazi(7, "Opis").substr(0, 8), "Maska N ");
  EXPECT_EQ(cp1250::trim(t.p.vBazi(7, "Cena_EM_ne_DDV")), "2,0000");
  // The kept price still counts with the new entries: 100 × 2,00 + 22 % = 244,00.
  EXPECT_EQ(cp1250::trim(t.p.vBazi(7, "Vred_z_DDV")), "244,00");
  EXPECT_EQ(cp1250::trim(t.p.vBazi(9, "Vred_z_DDV")), "273,75");  // 500 × 0,50 + 9,5 %
  EXPECT_EQ(cp1250::trim(t.p.vBazi(9, "Sklop_total")), "273,75");
  EXPECT_EQ(t.p.vBazi(11, "Opis").substr(0, 6), "Cev D ");
  EXPECT_EQ(cp1250::trim(t.p.vBazi(11, "Cena_EM_ne_DDV")), "2,0000");
  // The trade name in the block was acceptable by itself, but a row that fails its check loses all
  // its pasted values.
  EXPECT_EQ(t.p.prikazano(6, 8), "");
  EXPECT_EQ(t.p.grid().Row(), 7);
  EXPECT_EQ(t.p.grid().Col(), 6);

  // A second state built from the same sheet after the paste; equal texts show that the hooked one
  // missed no saved row.
  StanjePonudbe znova(t.p.delaj, t.p.zaslon);
  znova.Zgradi();
  EXPECT_EQ(cp1250::toUtf8(t.stanje.Besedilo()), cp1250::toUtf8(znova.Besedilo()));
  EXPECT_EQ(t.stanje.Povzetek().vsi, 2);  // lots 3 and 4
}

struct Zavrnjeno {
  const char* ime;
  int stolpec, vrstica;
  std::string blok;
  // Passed on to the fixture, which then fills in the closing date before the sheet is set up and
  // switches grid editing off.
  bool zakljucen;
  bool brezDatoteke;  // nothing may reach the base
  std::string sporocilo;
};

class ZavrnjenoTest : public testing::TestWithParam<Zavrnjeno> {};

TEST_P(ZavrnjenoTest, SaysWhatWasNotPasted) {
  const Zavrnjeno& z = GetParam();
  Lepi t(Pola::Z(true, {}, {}, z.zakljucen));
  const std::string prej = t.p.datoteka();
  // Sets the cell where the block's top left corner will land; the block's size comes from its
  // text alone.
  t.p.grid().MoveTo(z.stolpec, z.vrstica);
  t.l.Prilepi(z.blok);
  ASSERT_EQ(t.p.sporocila().size(), 1u);
  EXPECT_EQ(t.p.sporocila()[0], z.sporocilo);
  // The two cases with false do save one row, so their file is expected to differ and is left
  // unchecked.
  if (z.brezDatoteke) EXPECT_EQ(t.p.datoteka(), prej);
}

// A block is cut at the sheet's edges and the rest is still pasted. From column 12, "3\t22\t1\t2"
// puts 3 and 22 into columns 12 and 13 and drops two cells; from row 11, the last one, three lines
// paste one and drop two.
INSTANTIATE_TEST_SUITE_P(
    Primeri, ZavrnjenoTest,
    testing::Values(
        Zavrnjeno{"AClosedEntry", 6, 3, "a", true, true, "Vnos je zaključen: lepiti ni mogoče."},
        Zavrnjeno{"AComputedColumn", 15, 3, "a", false, true,
                  "Lepiti je mogoče le v stolpce ponudnika (od \"Trgovsko ime\" do \"Stopnja "
                  "DDV\")."},
        Zavrnjeno{"AHeaderRowWithValues", 6, 2, "Igla\n", false, true,
                  "Prilepljenih vrstic: 0. Niso prilepljeni:\nSklop 1 (vrstica 2): vrstica ni "
                  "postavka, vanjo se ne vnaša"},
        Zavrnjeno{"WiderThanTheBiddersColumns", 12, 11, "3\t22\t1\t2\n", false, false,
                  "Prilepljenih vrstic: 1. Niso prilepljeni:\nStolpci bloka desno od \"Stopnja "
                  "DDV\" niso prilepljeni: izračunanih stolpcev in stolpcev razpisa ni mogoče "
                  "pisati."},
        Zavrnjeno{"BelowTheLastRow", 12, 11, "3\n4\n5\n", false, false,
                  "Prilepljenih vrstic: 1. Niso prilepljeni:\n2 vrstic bloka je pod zadnjo "
                  "vrstico lista in niso prilepljene."}),
    [](const auto& i) { return std::string(i.param.ime); });

TEST(Lepljenje, ACurrentRowThatFailsItsCheckStopsThePasteBeforeItBegins) {
  Lepi t;
  // Typed but not saved: the row is still current and lacks its catalogue number, so leaving it
  // would fail.
  t.p.vnesi(6, 3, "Samo ime");
  // Taken after the typing, so the comparison below covers the paste alone.
  const std::string prej = t.p.datoteka();
  t.l.Prilepi("Igla\tI-1\n");
  ASSERT_EQ(t.p.sporocila().size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(t.p.sporocila()[0].rfind("Obvezna kataloška številka", 0), 0u);
  EXPECT_EQ(t.p.datoteka(), prej);
  EXPECT_EQ(t.p.prikazano(6, 3), "Samo ime");
}

}  // namespace
}  // namespace kelmor::test
