#pragma once

#include <memory>
#include <string>
#include <vector>

#include "program/kelmor.h"
#include "razpis.h"
#include "zaslon_zapis.h"

namespace kelmor::test {

// A bidder's copy of the demo tender in a temporary folder (Kelmor.ini, Baza/, IMPORT.xlsx),
// started through the program's root and entered into the sheet. Without Ident the tender's
// templates are made anew for it by the template tool.
class DemoPonudnik {
 public:
  explicit DemoPonudnik(bool ident = true);
  ~DemoPonudnik();

  Razpis razpis;
  ZaslonZapis zaslon;

  KELMOR& kelmor() { return *m_kelmor; }
  TKELMOR_DELAJ& delaj() { return m_kelmor->Delaj(); }
  StringGrid& grid() { return delaj().SG_TEMPLATE_POM; }

  std::string mapa() const { return razpis.pot(); }
  std::string kopija() const { return razpis.pot() + "IMPORT_PONUDNIK.xlsx"; }
  std::string bazaPot() const { return razpis.pot() + "Baza/POM2027.baz"; }
  std::string baza() const { return razpis.beri("Baza/POM2027.baz"); }

  // The export command; true when it made the copy.
  bool izvozi();
  // The import command on `pot` (the file the dialog answers; "" cancels).
  void uvozi(const std::string& pot);
  // The report panel's lines (UTF-8).
  std::vector<std::string> porocilo() const;
  // The report without the "r:Import = ..." lines.
  std::vector<std::string> porociloBrezUvozenih() const;
  // Grid row of the first item row (Sklop_N "01") after `od`.
  int postavka(int od = 1);

 private:
  struct Okna : VstopOkna {
    void PrikaziDelaj() override {}
    void ZapriVstop() override {}
  };
  Okna m_okna;
  std::unique_ptr<KELMOR> m_kelmor;
};

// Runs a command line; its exit status (0 = success) and its output in `izhod`.
int Zazeni(const std::string& ukaz, std::string* izhod = nullptr);
// The folder of this test's sources (scripts).
std::string TestnaMapa();

}  // namespace kelmor::test
