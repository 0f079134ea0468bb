#pragma once

#include <string>

#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "transfer/prenos_v_bazo.h"

namespace kelmor {

// "Primerjava ponudb" of the institution's strip: the comparison of every offer of the tender
// Edit40 in the tables Edit39 of the procurement database, written as PotExe +
// "Primerjava_ponudb.xlsx" and opened with the desktop's program.
class PrimerjavaJN {
 public:
  static constexpr const char* kDatoteka = "Primerjava_ponudb.xlsx";

  PrimerjavaJN(VstopPodatki& vstop, PrenosVBazo& prenos, Zaslon& zaslon);

  // The workbook's path (UTF-8), or "" after the message when there is none.
  std::string PrimerjavaPonudbClick();

 private:
  VstopPodatki& m_vstop;
  PrenosVBazo& m_prenos;
  Zaslon& m_zaslon;
};

}  // namespace kelmor
