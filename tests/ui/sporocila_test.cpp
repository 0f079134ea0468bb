#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/prevodi.h"
#include "ui/program.h"
#include "ui/qt_zaslon.h"
#include "ui/vstop_okno.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// Answers every message box of the real screen and remembers the window it belonged to.
struct Lastniki {
  QStringList okna;
  QList<QMessageBox::Icon> ikone;
  QTimer t;
  Lastniki() {
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
          okna << (m->parentWidget() ? m->parentWidget()->window()->objectName() : "");
          ikone << m->icon();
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
  r.demo();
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
  EXPECT_EQ(l.ikone.front(), QMessageBox::Warning) << "a refusal is no notice";
  p.DelovnoOkno().hide();
  p.VstopnoOkno().hide();
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, SporociloTest,
    testing::Values(Primer{"StartUpError", "<%BAZA=NI%>", Nic, "VSTOP"},
                    Primer{"MissingBidder", "", VstopBrezPonudnika, "VSTOP"},
                    Primer{"RefusedRowOfTheSheet", "", ZavrnjenaVrstica, "KELMOR_DELAJ"}),
    [](const testing::TestParamInfo<Primer>& i) { return std::string(i.param.ime); });

// Work done is told as a notice, a refusal as a warning.
TEST(QtZaslon, ANoticeHasTheInformationIconARefusalTheWarning) {
  QtZaslon zaslon;
  Lastniki l;
  zaslon.Obvestilo("KONEC IMPORT");
  zaslon.Sporocilo("Ni podatkov za export !");
  EXPECT_EQ(l.ikone, (QList<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::Warning}));
}

// The standard buttons and dialogs speak Slovenian, as the program does.
TEST(Prevodi, StandardButtonsAndDialogsAreSlovenian) {
  EXPECT_TRUE(NamestiPrevode()) << "Qt's catalogue (qt6-translations-l10n) was not found";
  QMessageBox box(QMessageBox::Question, QString(), QString(),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Open);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("V redu"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Prekliči"));
  EXPECT_EQ(box.button(QMessageBox::Open)->text(), QStringLiteral("Odpri"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"),
            QStringLiteral("File &name:"));
}

// The password question types hidden and tells a cancel from an empty password.
TEST(QtZaslon, AsksForAPasswordHidden) {
  QtZaslon zaslon;
  QLineEdit::EchoMode nacin = QLineEdit::Normal;
  auto odgovori = [&](bool potrdi) {
    QTimer::singleShot(20, [&nacin, potrdi] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
          nacin = d->textEchoMode();
          d->setTextValue(QString::fromUtf8("skrivno ž"));
          potrdi ? d->accept() : d->reject();
        }
    });
  };
  odgovori(true);
  EXPECT_EQ(zaslon.Geslo("Geslo za bazo JN:"), std::optional<std::string>("skrivno ž"));
  EXPECT_EQ(nacin, QLineEdit::Password);
  odgovori(false);
  EXPECT_EQ(zaslon.Geslo("Geslo za bazo JN:"), std::nullopt);
}

}  // namespace
}  // namespace kelmor::ui
