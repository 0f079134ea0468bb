#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/program.h"
#include "ui/qt_zaslon.h"
#include "ui/vstop_okno.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// Answers every message box of the real screen and remembers the window it belonged to.
struct Lastniki {
  QStringList okna;
  QTimer t;
  Lastniki() {
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
          okna << (m->parentWidget() ? m->parentWidget()->window()->objectName() : "");
          m->done(QMessageBox::Ok);
        }
    });
    t.start();
  }
};

struct Primer {
  const char* ime;
  const char* ini;  // "" keeps the demo's
  // What the user does after the start; the first message box that follows is looked at.
  void (*dejanje)(Program&);
  const char* okno;
};

void Nic(Program&) {}

void VstopBrezPonudnika(Program& p) { p.VstopnoOkno().findChild<QPushButton*>("BitBtn1")->click(); }

void ZavrnjenaVrstica(Program& p) {
  VstopOkno& v = p.VstopnoOkno();
  QTest::keyClicks(v.findChild<QLineEdit*>("Edit_NAZIV"), "Medilab");
  QTest::keyClicks(v.findChild<QLineEdit*>("Edit_DS"), "SI1");
  QTest::keyClicks(v.findChild<QLineEdit*>("Edit_KONTAKT"), "Ana");
  v.findChild<QPushButton*>("BitBtn1")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.DelovnoOkno().isVisible(); }));
  // A trade name without a catalogue number: the row check refuses to leave row 3.
  StringGrid& g = p.Delaj().SG_TEMPLATE_POM;
  g.MoveTo(6, 3);
  g.SetCell(6, 3, "Samo ime");
  g.MoveTo(6, 4);
}

class SporociloTest : public testing::TestWithParam<Primer> {};

// A message box opens over the window the user works in, also before any window is active.
TEST_P(SporociloTest, OpensOverTheWindowInUse) {
  test::Razpis r;
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  fs::copy_file(demo / "Kelmor.ini", r.pot() + "Kelmor.ini");
  fs::copy(demo / "Baza", r.pot() + "Baza", fs::copy_options::recursive);
  if (*GetParam().ini) r.ini(GetParam().ini);
  QtZaslon zaslon;
  Lastniki l;
  Program p(zaslon, "", r.pot(), "/dev/null/kelmor-test.conf");
  p.Zacni();
  QTest::qWait(50);
  if (GetParam().dejanje != Nic) {
    l.okna.clear();
    GetParam().dejanje(p);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !l.okna.isEmpty(); }));
  EXPECT_EQ(l.okna.front().toStdString(), GetParam().okno);
  p.DelovnoOkno().hide();
  p.VstopnoOkno().hide();
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, SporociloTest,
    testing::Values(Primer{"StartUpError", "<%BAZA=NI%>", Nic, "VSTOP"},
                    Primer{"MissingBidder", "", VstopBrezPonudnika, "VSTOP"},
                    Primer{"RefusedRowOfTheSheet", "", ZavrnjenaVrstica, "KELMOR_DELAJ"}),
    [](const testing::TestParamInfo<Primer>& i) { return std::string(i.param.ime); });

}  // namespace
}  // namespace kelmor::ui
