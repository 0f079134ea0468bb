#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/vstop_podatki.h"
#include "data/zaslon.h"

namespace kelmor {

class TKELMOR_DELAJ;

// What the entry window's logic asks of its windows beyond messages.
class VstopOkna {
 public:
  virtual ~VstopOkna() = default;
  // Shows the main work window modally over the entry window; nothing in the entry window
  // runs until the user closes it.
  virtual void PrikaziDelaj() = 0;
  // Closes the entry window, which ends the program.
  virtual void ZapriVstop() = 0;
};

// The entry window's commands that features beyond it carry out (the workbook features are
// not the entry window's to know).
class VstopFunkcije {
 public:
  virtual ~VstopFunkcije() = default;
  // "Zaščiti XLS": protects the import workbook the user chooses.
  virtual void XlsZasciti() = 0;
};

// The entry window: start-up, the bidder's identity, entering the sheet, closing the entry.
// It owns the tender data (VstopPodatki) and drives the main work window's logic.
class TVSTOP : public VstopPodatki {
 public:
  TVSTOP(Zaslon& zaslon, VstopOkna& okna, TKELMOR_DELAJ& delaj, VstopFunkcije& funkcije);

  // The window's tag: 1 once the bases are loaded and the sheet prepared.
  int Tag = 0;

  // Control state the window shows.
  // Edit_NAZIV, Edit_DS, Edit_KONTAKT: off in the export mode and while the entry is closed, so
  // that a closed offer's headers keep the identity it was closed with.
  bool PoljaPonudnikaOmogocena = true;
  bool BBZakOmogocen = true;
  bool SBBazaViden = false;
  bool Button1Viden = false;
  bool MemoMacroViden = false;

  // Today as "dd.mm.yyyy"; the system clock unless a test sets another.
  std::function<std::string()> Danes;

  // `parameter` is the first command-line argument (UTF-8), `potExe` the tender folder (with "/").
  void FormCreate(const std::string& parameter, const std::string& potExe);
  // A bidder field's text as the user typed it (UTF-8): taken when the field may be changed and
  // the files can hold every character; else refused (false) with a beep and the core's message,
  // and the field keeps its text.
  bool VnosPonudnika(std::string& polje, std::string_view utf8);

  // Runs on every activation; reads the configuration until the bases are loaded.
  void FormActivate();
  // "VSTOP V PODATKE KELMORA".
  void BitBtn1Click();
  void VstopPOM();
  // "IZSTOP IZ PROGRAMA" (also Escape).
  void BitBtn2Click();
  // "IzberiPonudnika": loads the bases of the bidder folder the user chooses.
  void SBBazaClick();
  // "ZAKLJUČI VNOS (konec popravkov)": closes the entry, or reopens it after a confirmation.
  void BBZakClick();
  // "Zaščiti XLS" (the institution's mode).
  void Button1Click();

  // Kelmor.ini, then the sheet controls it governs: the area selector and the long description.
  void CitajIni() override;

  // The version after `ver`: its leading decimal number (optional sign; 0 without digits) + 1.
  static std::string NaslednjaVerzija(const std::string& ver);

  static constexpr const char* kFilterBaz = "Baza (*.baz)|*.BAZ";

 private:
  // After a successful load: the main work window's switches from the configuration, the sheet.
  void PripraviDelo();
  void omogociPolja() { PoljaPonudnikaOmogocena = !IzvozNacin() && !Zakljucen(); }
  // Rewrites one header tag of base s; false (after showing why) when the header refuses it.
  bool ZapisiVGlavo(int s, const std::string& key, const std::string& value);

  Zaslon& m_zaslon;
  VstopOkna& m_okna;
  TKELMOR_DELAJ& m_delaj;
  VstopFunkcije& m_funkcije;
};

}  // namespace kelmor
