#pragma once

#include <string>

#include "app/nastavitve.h"
#include "app/tvstop.h"
#include "data/zaslon.h"
#include "excel/izvoz_import.h"
#include "excel/prenos_xls.h"
#include "excel/uvoz.h"
#include "excel/zascita.h"
#include "excel/zaslon_lista.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/lepljenje.h"
#include "sheet/panel_import.h"
#include "sheet/stanje_ponudbe.h"
#include "transfer/prenos_v_bazo.h"
#include "transfer/primerjava_jn.h"
#include "transfer/zbirka_jn.h"

namespace kelmor {

// The program: the entry window's and the main work window's logic, created in that order, the
// import report panel they share with the features, the settings, and the features that join
// the sheet with workbooks and the procurement database. The Qt program, the tools, the tests
// and the benchmarks all start through it.
class KELMOR : private VstopFunkcije {
 public:
  // `okna` shows the windows; `nastavitve` is the settings file ("" = the default one).
  KELMOR(Zaslon& zaslon, VstopOkna& okna, const std::string& nastavitve = "");
  KELMOR(const KELMOR&) = delete;
  KELMOR& operator=(const KELMOR&) = delete;
  ~KELMOR() override;

  // The windows' creation events in order: the entry window's (start parameter and tender
  // folder, UTF-8), then the main work window's. The entry window's activation loads.
  void FormCreate(const std::string& parameter, const std::string& mapa);

  TVSTOP& Vstop() { return m_vstop; }
  TKELMOR_DELAJ& Delaj() { return m_delaj; }
  PanelImport& Porocilo() { return m_porocilo; }
  kelmor::Nastavitve& Nastavitev() { return m_nastavitve; }
  // The institution's workbook protection ("Zaščiti XLS", the menu of "Odkleni XLS").
  Zascita& ZascitaXls() { return m_zascita; }
  // "Prenos v XLS" and the two offer printouts of the sheet window.
  PrenosXls& Xls() { return m_xls; }
  // The offer's state for the sheet window's status strip, and the walk over partly offered lots.
  StanjePonudbe& Stanje() { return m_stanje; }
  // Copy and paste of the sheet's cells, with the selected rectangle.
  Lepljenje& Lepi() { return m_lepi; }
  // Ctrl+V: pastes with the sheet's screen held, so thousands of rows repaint once.
  void Prilepi(const std::string& utf8);
  // The transfer strip Panel25 of the institution's mode.
  PrenosVBazo& Prenos() { return m_prenos; }
  // "Primerjava ponudb" of the strip: the offers of the tender in the database compared.
  PrimerjavaJN& Primerjava() { return m_primerjava; }
  // "EXPORT v XLS - priprava za IMPORT" and "IMPORT iz  XLS".
  IzvozImport& IzvozXls() { return m_izvozXls; }
  Uvoz& UvozXls() { return m_uvozXls; }

  // "Zapri" of the report panel: hides it, repaints the grid and gives it the focus.
  void BitBtn5Click();
  // A double click on the report saves it as PotExe + "Import.txt" and opens that file.
  void MemoImportDblClick();

 private:
  void XlsZasciti() override;
  void PredDelom() override;

  Zaslon& m_zaslon;
  kelmor::Nastavitve m_nastavitve;
  std::string m_potNastavitev;
  // The sheet's screen: runs through every row hold its repaints and collect its messages.
  ZaslonLista m_zaslonLista;
  TVSTOP m_vstop;
  TKELMOR_DELAJ m_delaj;
  PanelImport m_porocilo;
  Zascita m_zascita;
  PrenosXls m_xls{m_delaj, m_zaslon};
  StanjePonudbe m_stanje{m_delaj, m_zaslonLista};
  Lepljenje m_lepi{m_delaj, m_zaslonLista};
  PrenosVBazo m_prenos{m_delaj, m_porocilo, m_zaslon, m_nastavitve};
  PrimerjavaJN m_primerjava{m_vstop, m_prenos, m_zaslon};
  IzvozImport m_izvozXls;
  Uvoz m_uvozXls;
};

// The root as one bidder's program of the institution's batch (ZbirkaJN): started with
// "!izvoz!" on the tender folder `mapa` (UTF-8) with the settings file `nastavitve`.
NoviProgramJN ProgramiZbirke(const std::string& mapa, const std::string& nastavitve);

}  // namespace kelmor
