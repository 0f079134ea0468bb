// The sheet window's workbook buttons on the demo's sample offer, and the PDF copies of the
// printouts through LibreOffice.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "data/cp1250.h"
#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/program.h"
#include "ui/vstop_okno.h"
#include "ui/xls_gumbi.h"
#include "xlsx/workbook.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// The source tree's demo is a place to copy from; the fixture below works on its copies in
// r.pot().
const fs::path kDemo = fs::path(KELMOR_SOURCE_DIR) / "demo";

// The program on a copy of the demo tender whose sheet is the sample offer (entry closed).
struct Ponudba {
  // The order of the members matters: they are destroyed in reverse, so the Program goes before
  // the screen and the tender folder it was given.
  test::Razpis r;
  test::ZaslonZapis zaslon;
  std::unique_ptr<Program> p;
  Ponudba() {
    fs::copy_file(kDemo / "Kelmor.ini", r.pot() + "Kelmor.ini");
    fs::copy(kDemo / "Baza", r.pot() + "Baza", fs::copy_options::recursive);
    // This comes after the copy of Baza, because the sample offer has to end up as the POM2027.baz
    // in that folder. Without overwrite_existing, copy_file would fail on a file that is already
    // there.
    fs::copy_file(kDemo / "ponudnik-medilab" / "POM2027.baz", r.pot() + "Baza/POM2027.baz",
                  fs::copy_options::overwrite_existing);
    for (const char* ime : {"Izvoz.xlsx", "abcdef.xlsx", "abcdef_rek.xlsx", "IMPORT.xlsx"})
      fs::copy_file(kDemo / ime, r.pot() + ime);
    p = std::make_unique<Program>(zaslon, "", r.pot(), test::BrezNastavitev());
    p->Zacni();
    QTest::qWait(50);
    // The click closes the entry and the sheet window follows. The result of the wait is dropped,
    // since ASSERT cannot be used in a constructor; a test checks for itself that the window is
    // visible.
    QTest::mouseClick(p->VstopnoOkno().findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return p->DelovnoOkno().isVisible(); });
  }
  ~Ponudba() {
    p->DelovnoOkno().hide();
    p->VstopnoOkno().hide();
  }
  // Gives null when the sheet window has no button of that name, so a test checks the pointer
  // before the first use.
  QPushButton* Gumb(const char* ime) {
    return p->DelovnoOkno().findChild<QPushButton*>(QString::fromLatin1(ime));
  }
};

TEST(XlsGumbi, TheButtonsRunTheCommandsAndThePrintoutIsSavedAsPdf) {
  if (!fs::exists("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  Ponudba d;
  ASSERT_TRUE(d.p->DelovnoOkno().isVisible());
  for (const char* ime : {"SpeedButton33", "SpeedButton35", "SpeedButton32"}) {
    ASSERT_NE(d.Gumb(ime), nullptr) << ime;
    EXPECT_TRUE(d.Gumb(ime)->isVisible()) << ime << " (Rekap is D in the demo)";
  }
  EXPECT_EQ(d.Gumb("SpeedButton35")->text().toStdString(), "Izpis PONUDBE Razčlenjeno");

  // The first click comes before the view of filled sections is chosen, so it must be refused with
  // this one message.
  QTest::mouseClick(d.Gumb("SpeedButton35"), Qt::LeftButton);
  EXPECT_EQ(d.zaslon.sporocila,
            std::vector<std::string>{"Za izpis PONUDBE mora biti izbrana opcija (Prikaz sklopov) "
                                     "Samo sklopi z vnosom !"});
  // Clearing the recorder lets the exact comparisons below see just what the second click causes.
  d.zaslon.pocisti();
  d.p->Delaj().RB_SV_POMClick();
  // The row is remembered because the printout must leave the user's place in the sheet where it
  // was.
  const int vrstica = d.p->Delaj().SG_TEMPLATE_POM.Row();
  QTest::mouseClick(d.Gumb("SpeedButton35"), Qt::LeftButton);
  const std::string xlsx = d.r.pot() + "Ponudbeni_predračun_razčlenjen.xlsx";
  // The workbook is opened by the time the click returns, while its PDF is still to come.
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});
  EXPECT_EQ(d.zaslon.odprte, std::vector<std::string>{xlsx});
  EXPECT_EQ(d.p->Delaj().SG_TEMPLATE_POM.Row(), vrstica);
  // The wait asks for a size above zero as well, since a file can exist before its content is
  // written. The limit of 120000 ms leaves room for a slow start of LibreOffice.
  const std::string pdf = d.r.pot() + "Ponudbeni_predračun_razčlenjen.pdf";
  // The conversion runs beside the window, which keeps answering meanwhile.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 120000))
      << "no PDF of the printout";
  // Checked again after the wait, because a failed conversion would be reported only after the
  // click had returned.
  EXPECT_EQ(d.zaslon.sporocila, std::vector<std::string>{});

  QTest::mouseClick(d.Gumb("SpeedButton33"), Qt::LeftButton);
  EXPECT_TRUE(fs::exists(d.r.pot() + "POMOŽNIMATERIAL2027.xlsx"));
  EXPECT_EQ(d.zaslon.odprte.back(), d.r.pot() + "POMOŽNIMATERIAL2027.xlsx");
}

// Both ways to fail are played without LibreOffice: /bin/false starts and exits with code 1, which
// the message must name, and the second path cannot be started at all.
TEST(QtPdfIzpis, AFailedConversionSaysSoAndLeavesNoOldPdf) {
  const struct {
    const char* ime;
    const char* program;
    const char* razlog;
  } primeri[] = {
      {"the converter fails", "/bin/false", "izhodna koda 1"},
      {"the converter does not start", "/nonexistent/soffice", ""},
  };
  for (const auto& c : primeri) {
    test::Razpis r;
    test::ZaslonZapis zaslon;
    xlsx::Workbook::create().saveAs(fs::path(r.pot() + "Ponudba.xlsx"));
    // An older PDF lies beside the workbook. If it outlived the failure, it could be taken for a
    // printout of the new offer.
    r.datoteka("Ponudba.pdf", "stara");
    QtPdfIzpis pdf(zaslon, QString::fromLatin1(c.program));
    // The spy is attached before Shrani, so a signal sent during the call is counted too.
    QSignalSpy konec(&pdf, &QtPdfIzpis::koncano);
    pdf.Shrani(r.pot() + "Ponudba.xlsx");
    // wait() sees only signals that arrive after it is called. The count is therefore looked at
    // first; otherwise a failure reported at once would run into the 20 second limit.
    ASSERT_TRUE(konec.count() > 0 || konec.wait(20000)) << c.ime;
    // The second argument of koncano tells whether the conversion succeeded.
    EXPECT_FALSE(konec.at(0).at(1).toBool()) << c.ime;
    EXPECT_FALSE(fs::exists(r.pot() + "Ponudba.pdf")) << c.ime;
    ASSERT_EQ(zaslon.sporocila.size(), 1u) << c.ime;
    const std::string zacetek = "PDF datoteke " + r.pot() + "Ponudba.pdf ni bilo mogoče shraniti (";
    EXPECT_EQ(zaslon.sporocila[0].substr(0, zacetek.size()), zacetek) << c.ime;
    EXPECT_NE(zaslon.sporocila[0].find(c.razlog), std::string::npos) << zaslon.sporocila[0];
  }
}

// The PDF is the offer the bidder signs: its numbers read as Slovenian ones (1.234,50) whatever
// the locale the program runs in.
TEST(QtPdfIzpis, ThePdfShowsNumbersTheSlovenianWay) {
  if (!fs::exists("/usr/bin/soffice") || !fs::exists("/usr/bin/pdftotext"))
    GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  test::Razpis r;
  test::ZaslonZapis zaslon;
  auto wb = xlsx::Workbook::create("Ponudba");
  // 1234.5 is stored as a number with a format, so the separators are chosen during the
  // conversion: the comma of the format has to come out as a point, and the point as a comma.
  wb.setNumber(1, 1, 1234.5);
  wb.setNumberFormat(xlsx::CellRange::cell(1, 1), "#,##0.00");
  wb.saveAs(fs::path(r.pot() + "Ponudba.xlsx"));
  QtPdfIzpis pdf(zaslon);
  QSignalSpy konec(&pdf, &QtPdfIzpis::koncano);
  pdf.Shrani(r.pot() + "Ponudba.xlsx");
  ASSERT_TRUE(konec.count() > 0 || konec.wait(120000));
  // On failure the recorded message is printed as the reason; the check for an empty list guards
  // the index.
  ASSERT_TRUE(konec.at(0).at(1).toBool()) << (zaslon.sporocila.empty() ? "" : zaslon.sporocila[0]);
  const std::string txt = r.pot() + "Ponudba.txt";
  // pdftotext turns the PDF into plain text that can be searched. The quotes keep the shell from
  // splitting the paths, and a nonzero status stops the test before the file is read.
  ASSERT_EQ(std::system(("pdftotext '" + r.pot() + "Ponudba.pdf' '" + txt + "'").c_str()), 0);
  std::ifstream in(txt);
  const std::string besedilo((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_NE(besedilo.find("1.234,50"), std::string::npos) << besedilo;
}

}  // namespace
}  // namespace kelmor::ui
