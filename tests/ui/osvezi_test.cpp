// The real screen's repaint request from the core.
#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "razpis.h"
#include "ui/delaj_okno.h"
#include "ui/mreza_pogled.h"
#include "ui/program.h"
#include "ui/qt_zaslon.h"
#include "ui/vstop_okno.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

namespace fs = std::filesystem;

// QtZaslon with its messages kept instead of shown in message boxes.
struct Zaslon : QtZaslon {
  std::vector<std::string> sporocila;
  void Sporocilo(const std::string& t) override { sporocila.push_back(t); }
  bool Potrdi(const std::string& t) override {
    sporocila.push_back(t);
    return true;
  }
  void SporociloLevoZgoraj(const std::string& t) override { sporocila.push_back(t); }
};

struct Barvanja : QObject {
  int koliko = 0;
  explicit Barvanja(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++koliko;
    return false;
  }
};

// The sheet may refill while the core goes on working: the grid must show it before the
// event loop runs again, and a window in which nothing changed is not painted again.
TEST(QtZaslon, ARepaintRequestPaintsWhatChangedAtOnce) {
  test::Razpis r;
  r.demo();
  Zaslon zaslon;
  auto p = std::make_unique<Program>(zaslon, "", r.pot(), test::BrezNastavitev());
  p->Zacni();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p->Vstop().Tag == 1; }));
  p->Vstop().Edit_NAZIV = "Medilab d.o.o.";
  p->Vstop().Edit_DS = "SI12345678";
  p->Vstop().Edit_KONTAKT = "Ana Novak";
  p->Vstop().BitBtn1Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return p->DelovnoOkno().isVisible(); }));
  ASSERT_TRUE(p->VstopnoOkno().isVisible());
  QTest::qWait(50);
  ASSERT_TRUE(zaslon.sporocila.empty());

  Barvanja mreza(p->DelovnoOkno().Mreza().viewport());
  Barvanja vstop(&p->VstopnoOkno());
  p->Delaj().NapolniSG("VSE", "");
  EXPECT_GE(mreza.koliko, 1) << "the refilled grid is painted before the handler returns";
  EXPECT_EQ(vstop.koliko, 0) << "the entry window did not change";
  p->DelovnoOkno().hide();
  p->VstopnoOkno().hide();
}

}  // namespace
}  // namespace kelmor::ui
