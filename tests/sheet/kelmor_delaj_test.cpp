// Preparing the sheet window: columns, widths, headers, activation and typed text.
#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "pola.h"

namespace kelmor {
namespace {

using test::Pola;

// Every message box reactivates the window; that must not open a computed cell to typing.
TEST(FormActivate, EditingFollowsTheCurrentCell) {
  Pola p;
  // Column 22 is computed and column 12 is typed into. Activation has to work the switch out from
  // the current cell in both directions, not simply turn it on.
  ASSERT_TRUE(p.pojdi(22, 7));
  EXPECT_FALSE(p.grid().Editing);
  p.delaj.FormActivate(1000, 700);
  EXPECT_FALSE(p.grid().Editing);
  ASSERT_TRUE(p.pojdi(12, 7));
  p.delaj.FormActivate(1000, 700);
  EXPECT_TRUE(p.grid().Editing);
}

TEST(Pripravi, ColumnsWidthsAndHeaders) {
  Pola p;
  const StringGrid& g = p.grid();
  EXPECT_EQ(g.ColCount(), 26);
  EXPECT_EQ(g.FixedCols(), 6);
  EXPECT_EQ(g.FixedRows(), 1);
  struct Primer {
    // A width of 0 is how a column is hidden, as 11 and 16 are here.
    int col, px;
  } sirine[] = {{0, 59}, {3, 444}, {4, 88}, {8, 148}, {11, 0}, {12, 103}, {16, 0}, {22, 133}};
  for (const auto& s : sirine) EXPECT_EQ(g.ColWidth(s.col), s.px) << s.col;
  EXPECT_EQ(p.celica(4, 0), "Količina EM&za pogodbeno&obdobje-2leti");
  EXPECT_TRUE(p.sporocila().empty());
}

TEST(Pripravi, IdentOffHidesItsColumn) {
  Pola p(test::ObicajneVrstice(), Pola::Z(false));
  EXPECT_EQ(p.grid().ColWidth(8), 0);
}

TEST(Pripravi, AMissingFieldIsReportedAndTheSheetStillOpens) {
  // The window is built by hand because the field list must lack SSS; the row is made from the
  // same shortened list, so its layout matches. What the window is given is declared before it and
  // so destroyed after it.
  test::Razpis r;
  std::vector<PoljeOpis> polja;
  for (const auto& f : test::DemoPolja())
    if (f.Ime != "SSS") polja.push_back(f);
  r.ini("<%BAZA=POM % X%>");
  r.baza("POM", polja, {test::Vrstica(polja, {{"Sklop", "1"}})});
  test::VstopRazpisa v(r);
  v.CitajIni();
  test::ZaslonZapis z;
  TKELMOR_DELAJ d(v, z);
  d.Pripravi();
  d.NapolniSG("", "");
  // The missing field is reported once, although both the preparation and the fill have run by
  // now.
  EXPECT_EQ(z.sporocila, std::vector<std::string>{"Ni nasel def. polja :SSS"});
  EXPECT_EQ(d.SG_TEMPLATE_POM.RowCount(), 2);
  EXPECT_EQ(d.POM_ZapisiPolje(25, 25, 1), "") << "a column without a field is skipped";
}

TEST(SetEditTextUtf8, ACharacterTheFilesCannotHoldIsRefusedWithAMessage) {
  Pola p;
  p.vnesi(6, 8, "Maska");
  // Counted after the accepted text, so the difference is the refused entry's beep alone.
  const int piski = p.zaslon.piski;
  EXPECT_FALSE(p.vpisi("Maska ☃"));
  // The new text is refused as a whole: neither the space before the character nor a substitute
  // for it reaches the cell.
  EXPECT_EQ(p.celica(6, 8), "Maska");
  EXPECT_EQ(p.zaslon.piski, piski + 1);
  ASSERT_EQ(p.sporocila().size(), 1u);
  EXPECT_NE(p.sporocila()[0].find("U+2603"), std::string::npos) << p.sporocila()[0];
}

}  // namespace
}  // namespace kelmor
