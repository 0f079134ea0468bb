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
#include "sheet/panel_import.h"
#include "transfer/prenos_v_bazo.h"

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
  // The transfer strip Panel25 of the institution's mode.
  PrenosVBazo& Prenos() { return m_prenos; }
  // "EXPORT v XLS - priprava za IMPORT" and "IMPORT iz  XLS".
  IzvozImport& IzvozXls() { return m_izvozXls; }
  Uvoz& UvozXls() { return m_uvozXls; }

  // "Zapri" of the report panel: hides it, repaints the grid and gives it the focus.
  void BitBtn5Click();
  // A double click on the report saves it as PotExe + "Import.txt" and opens that file.
  void MemoImportDblClick();

 private:
  void XlsZasciti() override;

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
  PrenosVBazo m_prenos{m_delaj, m_porocilo, m_zaslon, m_nastavitve};
  IzvozImport m_izvozXls;
  Uvoz m_uvozXls;
};

}  // namespace kelmor
