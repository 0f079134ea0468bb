#pragma once

#include <string>

#include "xlsx/workbook.h"

namespace kelmor {

class Nastavitve;
class VstopPodatki;
class Zaslon;

// The institution's workbook protection: "Zaščiti XLS" in the entry window and the menu of
// "Odkleni XLS" (PMOZ) in the institution's strip of the sheet window. The password is known
// only by its hash from the settings. Every failure is shown as one message and leaves the
// workbook file as it was; a changed workbook is saved atomically under its own name.
class Zascita {
 public:
  Zascita(const VstopPodatki& vstop, Zaslon& zaslon, const Nastavitve& nastavitve);

  // Protects the workbook the user chooses (IMPORT.xlsx of the tender offered first), saves
  // it and shows "OK".
  void XlsZasciti();
  // Unlocks ("O") or locks ("Z") the tender's abcdef.xlsx.
  void ABCDEF(const std::string& nacin);
  void OdpriABCDEFGXLS1Click() { ABCDEF("O"); }
  void ZopriABCDEFGXLS1Click() { ABCDEF("Z"); }
  // "Izberi XLS": unlocks a workbook the user chooses and saves it under the same name.
  void N3Click();

  // Menu captions of PMOZ.
  static constexpr const char* kOdpri = "Odpri ABCDEFG.XLS";
  static constexpr const char* kZopri = "Zopri ABCDEFG.XLS";
  static constexpr const char* kIzberi = "Izberi XLS";
  static constexpr const char* kFilterXlsx = "Excel (*.xlsx)|*.XLSX";

 private:
  xlsx::ProtectionHash Geslo() const;
  // Protect, unlock or lock the active sheet of `pot` and save it; "" or why not (UTF-8).
  std::string Zasciti(const std::string& pot) const;
  std::string Odkleni(const std::string& pot) const;
  std::string Zakleni(const std::string& pot) const;
  // `dejanje` ("Ne morem zaščititi") + the file + the reason, as a message.
  void Napaka(const std::string& dejanje, const std::string& pot, const std::string& razlog);

  const VstopPodatki& m_vstop;
  Zaslon& m_zaslon;
  const Nastavitve& m_nastavitve;
};

}  // namespace kelmor
