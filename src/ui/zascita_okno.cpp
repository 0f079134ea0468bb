/*
 * Puts a button into the sheet window's Panel24 strip and, on a click, shows a popup menu whose
 * choice is passed to Zascita. The click handler first gives the delaj object the window width and
 * mouse position, opens the menu at the point held there, and runs the chosen handler through the
 * window's Dogodek. The handler keeps references, so delaj and zascita must live as long as the
 * button can be clicked.
 */
#include "zascita_okno.h"

#include <QBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

#include "besedilo.h"
#include "delaj_okno.h"
#include "excel/zascita.h"
#include "gumb.h"
#include "pisave.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor::ui {
namespace {

// Button3Click: the menu opens at the mouse, moved left so that it stays inside the window.
void Button3Click(DelajOkno& okno, TKELMOR_DELAJ& delaj, Zascita& zascita) {
  // Width and mouse position go in before PopupX and PopupY are read for exec below.
  delaj.SirinaOkna = okno.width();
  const QPoint m = QCursor::pos();
  delaj.NastaviM(m.x(), m.y());
  QMenu pmoz(&okno);
  pmoz.setObjectName(QStringLiteral("PMOZ"));
  QAction* odpri = pmoz.addAction(T(Zascita::kOdpri));
  odpri->setObjectName(QStringLiteral("OdpriABCDEFGXLS1"));
  pmoz.addSeparator();
  QAction* zopri = pmoz.addAction(T(Zascita::kZopri));
  zopri->setObjectName(QStringLiteral("ZopriABCDEFGXLS1"));
  pmoz.addSeparator();
  QAction* izberi = pmoz.addAction(T(Zascita::kIzberi));
  izberi->setObjectName(QStringLiteral("N3"));
  // exec waits until the menu closes and returns null when it is dismissed; null equals none of
  // the three actions, so nothing runs.
  QAction* izbran = pmoz.exec(QPoint(delaj.PopupX, delaj.PopupY));
  if (izbran == odpri)
    okno.Dogodek([&zascita] { zascita.OdpriABCDEFGXLS1Click(); });
  else if (izbran == zopri)
    okno.Dogodek([&zascita] { zascita.ZopriABCDEFGXLS1Click(); });
  else if (izbran == izberi)
    okno.Dogodek([&zascita] { zascita.N3Click(); });
}

}  // namespace

// Panel24 must already have a layout. A box layout also takes the left alignment, any other kind
// gets a plain addWidget.
QPushButton* PostaviOdkleniXls(DelajOkno& okno, TKELMOR_DELAJ& delaj, Zascita& zascita) {
  auto* b = Gumb("Button4", "Odkleni XLS", okno.Panel24(), 10);
  b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (auto* vrsta = qobject_cast<QBoxLayout*>(okno.Panel24()->layout()))
    vrsta->addWidget(b, 0, Qt::AlignLeft);
  else
    okno.Panel24()->layout()->addWidget(b);
  // With okno as the context object the connection ends when the window is destroyed.
  QObject::connect(b, &QPushButton::clicked, &okno,
                   [&okno, &delaj, &zascita] { Button3Click(okno, delaj, zascita); });
  return b;
}

}  // namespace kelmor::ui
