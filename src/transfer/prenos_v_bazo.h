#pragma once

#include <memory>
#include <string>

#include "app/nastavitve.h"
#include "data/zaslon.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/panel_import.h"
#include "transfer/prenos_jn.h"

namespace kelmor {

// The institution's transfer strip Panel25 of the sheet: "Prenesi v bazo JN" (SpeedButton26)
// with the tables' suffix Edit39 ("Ver.:") and the tender id Edit40 ("PovpID"). It connects to
// the procurement database of the settings (baza.*; the embedded default is an SQLite file in
// the tender folder, whose tables it creates) and runs the transfer over the sheet's rows.
class PrenosVBazo {
 public:
  PrenosVBazo(TKELMOR_DELAJ& delaj, PanelImport& porocilo, Zaslon& zaslon,
              const Nastavitve& nastavitve);

  std::string Edit39 = "_1";  // Windows-1250
  std::string Edit40 = "59";

  // "Prenesi v bazo JN".
  void SpeedButton22Click();
  // The transfer of the sheet's rows; what it did (nothing when it did not start).
  IzidPrenosaJN Export_JN();

  // The SQLite file when the settings name none: in the tender folder.
  std::string PrivzetaDatoteka() const;

 private:
  // The connection of the settings; asks for a password when the server wants one. nullptr
  // after the message when it cannot be had.
  std::unique_ptr<BazaJN> Povezi();

  TKELMOR_DELAJ& m_delaj;
  PanelImport& m_porocilo;
  Zaslon& m_zaslon;
  const Nastavitve& m_nastavitve;
  // A password typed once serves the rest of the run; it is never written anywhere.
  std::string m_geslo;
};

}  // namespace kelmor
