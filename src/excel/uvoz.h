#pragma once

#include <string>
#include <vector>

namespace kelmor::xlsx {
class Workbook;
}

namespace kelmor {

class PanelImport;
class TKELMOR_DELAJ;
class VstopPodatki;
class Zaslon;
class ZaslonLista;

// "IMPORT iz  XLS": the bidder's filled import workbook back into the sheet. The active sheet
// of the chosen workbook is read as it shows (each cell's displayed text under its own number
// format); its captions, its row count and every row are checked and reported in the import
// report panel; only when everything passed are the bidder's columns put into the grid, cell by
// cell through the sheet's own selection handling, which checks and stores them as typed
// values. A check that refuses a value then is reported on its row, which stays as it was.
// Texts for the screen, the grid and the report are Windows-1250; paths are UTF-8.
class Uvoz {
 public:
  Uvoz(VstopPodatki& vstop, TKELMOR_DELAJ& delaj, PanelImport& porocilo, Zaslon& zaslon,
       ZaslonLista& zaslonLista);

  // The command (SpeedButton28): refusals, the file dialog on IMPORT_PONUDNIK.xlsx in the
  // tender folder, then Uvozi().
  void SpeedButton28Click();
  // The import of an opened workbook: report, checks, apply, "KONEC IMPORT" and the final cell.
  void Uvozi(const xlsx::Workbook& wb);

  // The result of the last import: true when everything passed and was applied.
  bool Uspeh() const { return m_uspeh; }

 private:
  struct Vrstica {
    int r = 0;                          // workbook row
    std::vector<std::string> besedila;  // bidder columns 7 .. L, as read (Windows-1250)
  };

  bool Stevilcni(int c) const;
  int StolpecEM() const;
  void PreveriStolpce(const xlsx::Workbook& wb);
  void PreveriVrstice(const xlsx::Workbook& wb);
  void PreveriVrstico(const xlsx::Workbook& wb, int r);
  void Uveljavi();
  void Napaka(int r, const std::string& sporocilo);

  VstopPodatki& m_vstop;
  TKELMOR_DELAJ& m_delaj;
  PanelImport& m_porocilo;
  Zaslon& m_zaslon;
  ZaslonLista& m_zaslonLista;

  // One import's state.
  bool m_uspeh = false;
  int m_zadnji = 0;            // L, the last caption column
  std::vector<int> m_stolpci;  // workbook column -> grid column, -1 none
  std::vector<Vrstica> m_vrstice;
};

}  // namespace kelmor
