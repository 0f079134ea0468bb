#pragma once

#include <string>
#include <vector>

#include "excel/zaslon_lista.h"

namespace kelmor {

class TKELMOR_DELAJ;

// A run that moves the sheet's selection through every row (the export and the import of the
// import workbook), each move an ordinary one: the row left is checked and saved. For its
// length the lot totals wait for the end (each lot is recomputed once, not once per row left)
// and the sheet's screen is held (ZaslonLista). The sheet is as the single moves would leave it
// once Zakljuci() has run; a run that fails on the way still gets its lots recomputed.
class PrehodVrstic {
 public:
  PrehodVrstic(TKELMOR_DELAJ& delaj, ZaslonLista& zaslon, bool zbirajSporocila);
  ~PrehodVrstic();
  PrehodVrstic(const PrehodVrstic&) = delete;
  PrehodVrstic& operator=(const PrehodVrstic&) = delete;

  // The messages the sheet gave since the last call (only when collecting).
  std::vector<std::string> Sporocila() { return m_zadrzano.Zbrana(); }
  // Recomputes the lots of the rows left; returns the refused writes' messages ("" when none).
  std::string Zakljuci();

 private:
  TKELMOR_DELAJ& m_delaj;
  ZaslonLista::Zadrzano m_zadrzano;
  std::vector<int> m_vrstice;
  bool m_zakljucen = false;
};

}  // namespace kelmor
