#pragma once

#include <QPushButton>

#include "besedilo.h"
#include "pisave.h"

namespace kelmor::ui {

// A button of the program's windows: named for its control, bold, and pressed by Enter as by
// Space when it has the keyboard. Tab reaches it; a click does not take the keyboard from the
// grid.
inline QPushButton* Gumb(const char* ime, const char* napis, QWidget* parent, int pisava = 11) {
  auto* b = new QPushButton(T(napis), parent);
  b->setObjectName(QString::fromLatin1(ime));
  b->setFont(Pisave::SansKrepka(pisava));
  b->setAutoDefault(true);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace kelmor::ui
