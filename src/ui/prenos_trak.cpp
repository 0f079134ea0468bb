/*
 * Fills an existing panel with a transfer button and two text fields bound to the core's transfer
 * object. The fields take their text from the core once, at construction; after that edits flow
 * only from the fields to the core, so the button's handler finds the current values there.
 */
#include "prenos_trak.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "besedilo.h"
#include "pisave.h"
#include "program/kelmor.h"

namespace kelmor::ui {

PrenosTrak::PrenosTrak(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
                       QFrame* panel25)
    : QObject(panel25), m_kelmor(kelmor), m_dogodek(std::move(dogodek)) {
  PrenosVBazo& p = m_kelmor.Prenos();
  m_gumb = new QPushButton(T("Prenesi v bazo JN"), panel25);
  m_gumb->setObjectName(QStringLiteral("SpeedButton26"));
  m_gumb->setFont(Pisave::SansKrepka(11));
  m_gumb->setAutoDefault(true);
  // The button takes focus by Tab but not by a mouse click, which leaves the keyboard where it
  // was.
  m_gumb->setFocusPolicy(Qt::TabFocus);
  auto* ver = new QLabel(T("Ver.:"), panel25);
  ver->setObjectName(QStringLiteral("Label38"));
  m_ver = new QLineEdit(Q(p.Edit39), panel25);
  m_ver->setObjectName(QStringLiteral("Edit39"));
  m_ver->setFixedWidth(70);
  auto* povp = new QLabel(T("PovpID"), panel25);
  povp->setObjectName(QStringLiteral("Label39"));
  m_povpID = new QLineEdit(Q(p.Edit40), panel25);
  m_povpID->setObjectName(QStringLiteral("Edit40"));
  m_povpID->setFixedWidth(70);

  // The panel must already have a QHBoxLayout; the cast does not check it.
  auto* l = static_cast<QHBoxLayout*>(panel25->layout());
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(m_gumb);
  l->addSpacing(8);
  l->addWidget(ver);
  l->addWidget(m_ver);
  l->addSpacing(8);
  l->addWidget(povp);
  l->addWidget(m_povpID);
  l->addStretch(1);

  // textEdited fires for the user's typing but not for setText, and each change is stored at once,
  // without waiting for the field to lose focus.
  connect(m_ver, &QLineEdit::textEdited, this,
          [this](const QString& t) { m_kelmor.Prenos().Edit39 = C(t); });
  connect(m_povpID, &QLineEdit::textEdited, this,
          [this](const QString& t) { m_kelmor.Prenos().Edit40 = C(t); });
  // The click runs inside m_dogodek, so a failure in the transfer is handled at the window's event
  // edge.
  QObject::connect(m_gumb, &QPushButton::clicked, m_gumb,
                   [this] { m_dogodek([this] { m_kelmor.Prenos().SpeedButton22Click(); }); });
}

}  // namespace kelmor::ui
