/*
 * Runs a scripted tour of the program on a chain of single-shot timers, clicking real buttons by
 * object name and saving window images on the way. Each step schedules the next, so the event loop
 * can paint in between, and a failed check ends the program with code 1.
 */
#include "posnetki.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "data/cp1250.h"
#include "delaj_okno.h"
#include "mreza_pogled.h"
#include "program.h"
#include "vstop_okno.h"

namespace kelmor::ui {
namespace {

// Pause between steps. The first waits two of these and three more follow, so a full tour takes at
// least 600 + 3 * 300 = 1500 ms.
constexpr int kKorakMs = 300;

bool Shrani(QWidget& okno, const QString& mapa, const char* ime) {
  const QString pot = QDir(mapa).filePath(QString::fromLatin1(ime));
  const bool ok = okno.grab().save(pot, "PNG");
  std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save",
               pot.toLocal8Bit().constData());
  return ok;
}

// The exit is queued, so the running step returns to the event loop before the loop is told to
// end.
void Koncaj(int koda) {
  QTimer::singleShot(0, qApp, [koda] { QApplication::exit(koda); });
}

// A name that is not found is passed over silently; callers notice it only by checking the result,
// as with the sheet's visibility below.
void Klikni(QWidget& okno, const char* gumb) {
  if (auto* b = okno.findChild<QPushButton*>(QString::fromLatin1(gumb))) b->click();
}

}  // namespace

// Returns at once, before any step has run. The steps hold p by reference, so it must outlive the
// event loop, while mapa is copied into each of them.
void PosnemiOkna(Program& p, const QString& mapa) {
  QDir().mkpath(mapa);
  // A message box that nobody answers must not hang the script.
  QTimer::singleShot(30000, qApp, [] {
    std::fprintf(stderr, "screenshots timed out (a message box?)\n");
    QApplication::exit(1);
  });
  // Step by step, each after the windows have painted.
  QTimer::singleShot(kKorakMs * 2, qApp, [&p, mapa] {
    if (p.Vstop().IzvozNacin())
      return Koncaj(Shrani(p.VstopnoOkno(), mapa, "entry-window-institution.png") ? 0 : 1);
    if (p.Vstop().Tag != 1) {
      std::fprintf(stderr, "the tender did not load\n");
      return Koncaj(1);
    }
    if (!Shrani(p.VstopnoOkno(), mapa, "entry-window.png")) return Koncaj(1);
    // A demo bidder where the tender has none yet (only the run's copy is written).
    TVSTOP& v = p.Vstop();
    if (v.Edit_NAZIV.empty()) v.Edit_NAZIV = W("Medilab d.o.o.");
    if (v.Edit_DS.empty()) v.Edit_DS = "SI12345678";
    if (v.Edit_KONTAKT.empty()) v.Edit_KONTAKT = W("Ana Novak, 07 391 60 00");
    // The values were written to the core only; the window has to show them before its button is
    // pressed.
    p.VstopnoOkno().Prikazi();
    Klikni(p.VstopnoOkno(), "BitBtn1");
    QTimer::singleShot(kKorakMs, qApp, [&p, mapa] {
      DelajOkno& d = p.DelovnoOkno();
      if (!d.isVisible()) {
        std::fprintf(stderr, "the sheet did not open\n");
        return Koncaj(1);
      }
      Klikni(d, "SpeedButton34");
      QTimer::singleShot(kKorakMs, qApp, [&p, mapa] {
        DelajOkno& d = p.DelovnoOkno();
        if (!Shrani(d, mapa, "sheet-filter-panel.png")) return Koncaj(1);
        Klikni(d, "BitBtn6");
        TKELMOR_DELAJ& core = p.Delaj();
        // Clicking the box, rather than setting Checked, runs the same handlers as a user's click.
        if (!core.CBDO.Checked)
          if (auto* cb = d.findChild<QCheckBox*>(QStringLiteral("CBDO"))) cb->click();
        // The first item with a requirement text, a few rows down so the grid has context.
        const int vrstic = core.SG_TEMPLATE_POM.RowCount();
        // When no row from 4 on has a long text, the current cell stays put and the last picture
        // is still taken.
        for (int k = 4; k < vrstic; ++k)
          if (!core.DolgiOpis(k).empty()) {
            d.Mreza().Premakni(core.SG_TEMPLATE_POM.Col(), k);
            break;
          }
        QTimer::singleShot(kKorakMs, qApp, [&p, mapa] {
          Koncaj(Shrani(p.DelovnoOkno(), mapa, "sheet-long-description.png") ? 0 : 1);
        });
      });
    });
  });
}

}  // namespace kelmor::ui
