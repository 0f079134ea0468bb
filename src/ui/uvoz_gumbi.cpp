/*
 * Builds the export and import buttons side by side and sends each click through the event edge to
 * the core's matching handler. The core is looked up at the click, not when the buttons are built.
 */
#include "uvoz_gumbi.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "besedilo.h"
#include "pisave.h"
#include "program/kelmor.h"

namespace kelmor::ui {
namespace {

QPushButton* Gumb(const char* ime, const char* napis, QWidget* parent) {
  auto* b = new QPushButton(T(napis), parent);
  b->setObjectName(QString::fromLatin1(ime));
  b->setFont(Pisave::SansKrepka(11));
  b->setAutoDefault(true);
  // Tab reaches the button but a mouse click does not move the focus to it, so the control being
  // edited keeps the focus while the event runs.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace

UvozGumbi::UvozGumbi(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
                     QWidget* parent)
    : QWidget(parent), m_kelmor(kelmor), m_dogodek(std::move(dogodek)) {
  auto* izvoz = Gumb("SpeedButton29", "EXPORT v XLS - priprava za IMPORT", this);
  auto* uvoz = Gumb("SpeedButton28", "IMPORT iz  XLS", this);
  auto* l = new QHBoxLayout(this);
  // No margins of its own, so the pair lines up with the other controls around it.
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(izvoz);
  l->addWidget(uvoz);
  connect(izvoz, &QPushButton::clicked, this,
          [this] { m_dogodek([this] { m_kelmor.IzvozXls().SpeedButton29Click(); }); });
  connect(uvoz, &QPushButton::clicked, this,
          [this] { m_dogodek([this] { m_kelmor.UvozXls().SpeedButton28Click(); }); });
}

}  // namespace kelmor::ui
