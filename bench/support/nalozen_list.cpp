/*
 * Loads the tender's base, then creates, prepares and fills the sheet, in that order; a failed
 * load throws before the sheet is touched.
 */
#include "nalozen_list.h"

#include <stdexcept>

#include "data/cp1250.h"

namespace kelmor::bench {

void NaloziList(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, const std::string& mapa) {
  vstop.PotExe = mapa;
  vstop.PotBaza = mapa + "Baza/";
  vstop.CitajIni();
  if (!vstop.BazeOK) throw std::runtime_error(cp1250::toUtf8(vstop.ZadnjaNapaka));
  delaj.FormCreate();
  delaj.IdentNacin = true;
  delaj.Pripravi();
  delaj.NapolniSG("", "");
}

}  // namespace kelmor::bench
