#pragma once

#include <string>

#include "data/zaslon.h"
#include "sheet/kelmor_delaj.h"

namespace kelmor::bench {

// A screen that shows nothing and counts the messages the measured work would have shown.
class StejociZaslon : public TihZaslon {
 public:
  int sporocil = 0;
  void Sporocilo(const std::string&) override { ++sporocil; }
};

// Loads the tender in `mapa` (ending with "/") and leaves the sheet as the entry window does:
// prepared and filled with every row.
void NaloziList(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, const std::string& mapa);

}  // namespace kelmor::bench
