/*
 * Adds the offer comparison button to a strip that is already laid out, and passes its clicks
 * through the event edge to the core.
 */
#include "primerjava_gumb.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

#include "besedilo.h"
#include "gumb.h"
#include "pisave.h"
#include "program/kelmor.h"

namespace kelmor::ui {

PrimerjavaGumb::PrimerjavaGumb(KELMOR& kelmor,
                               std::function<void(const std::function<void()>&)> dogodek,
                               QFrame* panel25)
    : QObject(panel25), m_kelmor(kelmor), m_dogodek(std::move(dogodek)) {
  m_gumb = Gumb("PrimerjavaPonudb", "Primerjava ponudb", panel25);
  // Before the strip's closing stretch, so that it stands beside PovpID.
  auto* l = static_cast<QBoxLayout*>(panel25->layout());
  // The panel must already have a box layout ending in the stretch. With 5 items the gap goes in
  // at 4, the count becomes 6, the button goes in at 5 and the stretch ends at 6.
  l->insertSpacing(l->count() - 1, 16);
  l->insertWidget(l->count() - 1, m_gumb);
  connect(m_gumb, &QPushButton::clicked, this,
          [this] { m_dogodek([this] { m_kelmor.Primerjava().PrimerjavaPonudbClick(); }); });
}

}  // namespace kelmor::ui
