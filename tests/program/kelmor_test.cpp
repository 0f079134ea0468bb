// The program's root: start-up through it, the settings it reads, the report panel's events.
#include "program/kelmor.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"
#include "razpis.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

using test::Razpis;

// Stands in for the real windows, so start-up can run without a display.
struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

void Tender(Razpis& r) {
  r.ini("<%Naziv=Bolnišnica – material%><%BAZA=POM % POMOŽNI MATERIAL%>\n<%ZAVIHKI%>\nIGLE - 01\n");
  r.baza("POM", test::DemoPolja(),
         {test::Vrstica(test::DemoPolja(), {{"Sklop", "1"}, {"ArtOpis", "SKLOP 1"}})});
}

// The program as started by a user. The screen and the windows are declared before `kelmor`
// because its constructor takes them, and members are built in this order.
struct Zagnan {
  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor;
  Zagnan(const Razpis& r, const std::string& nastavitve, const std::string& parameter = "")
      : kelmor(zaslon, okna, nastavitve) {
    // The entry window is activated after FormCreate has received the folder, the same order as in
    // the program's start.
    kelmor.FormCreate(parameter, r.pot());
    kelmor.Vstop().FormActivate();
  }
};

TEST(KELMOR, StartsBothWindowsInOrderAndLoadsTheTender) {
  Razpis r;
  Tender(r);
  Zagnan z(r, test::BrezNastavitev());
  EXPECT_EQ(z.zaslon.sporocila, std::vector<std::string>{});
  // Tag 1 is the sign these tests use for a loaded tender.
  EXPECT_EQ(z.kelmor.Vstop().Tag, 1);
  EXPECT_TRUE(z.kelmor.Delaj().DogodkiVklop) << "the sheet's creation ran";
  EXPECT_EQ(z.kelmor.Nastavitev().Povezava().Gonilnik, "QSQLITE");
}

TEST(KELMOR, ABrokenSettingsFileIsReportedOnceAndTheDefaultsHold) {
  Razpis r;
  Tender(r);
  r.datoteka("kelmor.conf", "baza.gonilnik = QPSQL\nnekaj brez enačaja\n");
  Zagnan z(r, r.pot() + "kelmor.conf");
  ASSERT_EQ(z.zaslon.sporocila.size(), 1u);
  EXPECT_NE(z.zaslon.sporocila[0].find(r.pot() + "kelmor.conf, vrstica 2"), std::string::npos)
      << z.zaslon.sporocila[0];
  EXPECT_EQ(z.kelmor.Vstop().Tag, 1) << "the tender loads all the same";
}

TEST(KELMOR, TheReportIsSavedAsImportTxtAndOpened) {
  Razpis r;
  Tender(r);
  Zagnan z(r, test::BrezNastavitev());
  PanelImport& p = z.kelmor.Porocilo();
  p.Viden = true;
  p.Dodaj(W("KONČAN UVOZ"));
  z.kelmor.MemoImportDblClick();
  // One added line is saved with two line ends after it.
  EXPECT_EQ(r.beri("Import.txt"), W("KONČAN UVOZ\r\n\r\n"));
  EXPECT_EQ(z.zaslon.odprte, std::vector<std::string>{r.pot() + "Import.txt"});

  // Saving still works here but opening the file fails, and the message goes to the corner list
  // instead.
  z.zaslon.odpriUspe = false;
  z.kelmor.MemoImportDblClick();
  EXPECT_EQ(z.zaslon.levoZgoraj, std::vector<std::string>{"Ne morem odpreti Import.txt"});

  z.zaslon.levoZgoraj.clear();
  // The folder does not exist, so now the saving itself fails and the message gives the full path.
  // The list was cleared first, so its single entry belongs to this attempt.
  z.kelmor.Vstop().PotExe = r.pot() + "ni-mape/";
  z.kelmor.MemoImportDblClick();
  ASSERT_EQ(z.zaslon.levoZgoraj.size(), 1u);
  EXPECT_NE(z.zaslon.levoZgoraj[0].find(":Ne morem odpreti " + r.pot() + "ni-mape/Import.txt !!!"),
            std::string::npos)
      << z.zaslon.levoZgoraj[0];

  z.kelmor.BitBtn5Click();
  EXPECT_FALSE(p.Viden);
}

}  // namespace
}  // namespace kelmor
