#pragma once

#include <string>

namespace kelmor {

class TKELMOR_DELAJ;
class VstopPodatki;
class Zaslon;
class ZaslonLista;

// True when the grid shows the unfiltered sheet: "Vsi sklopi" checked and "VSA PODROČJA"
// chosen. The import workbook holds every row of the sheet, so its export and import need it.
bool OK_IZBOR(const TKELMOR_DELAJ& delaj);

// "EXPORT v XLS - priprava za IMPORT": the bidder's columns of every sheet row into a fresh
// copy of the tender's import workbook, IMPORT_PONUDNIK.xlsx in the tender folder, which is
// then opened for the user. The template IMPORT.xlsx is never changed.
class IzvozImport {
 public:
  IzvozImport(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, Zaslon& zaslon, ZaslonLista& zaslonLista);

  // The command (SpeedButton29): the refusal of a filtered view, else DelajXLS_EXPORT().
  void SpeedButton29Click();
  // The export: each data row is selected in turn (the row left is checked and saved), its
  // bidder's cells are written at their workbook columns (XlsStolpec), the copy is saved
  // atomically and opened. The grid's current row ends on the last data row.
  void DelajXLS_EXPORT();

  // The files in the tender folder (UTF-8).
  std::string Predloga() const;
  std::string Kopija() const;

 private:
  VstopPodatki& m_vstop;
  TKELMOR_DELAJ& m_delaj;
  Zaslon& m_zaslon;
  ZaslonLista& m_zaslonLista;
};

}  // namespace kelmor
