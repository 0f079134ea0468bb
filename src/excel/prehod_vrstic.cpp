#include "excel/prehod_vrstic.h"

#include "sheet/kelmor_delaj.h"

namespace kelmor {

PrehodVrstic::PrehodVrstic(TKELMOR_DELAJ& delaj, ZaslonLista& zaslon, bool zbirajSporocila)
    : m_delaj(delaj), m_zadrzano(zaslon, zbirajSporocila) {
  m_delaj.OdlozeniSklopi = &m_vrstice;
}

PrehodVrstic::~PrehodVrstic() {
  if (m_zakljucen) return;
  try {
    Zakljuci();
  } catch (...) {
    // The run is failing already; its own error is the one the user sees.
  }
}

std::string PrehodVrstic::Zakljuci() {
  m_zakljucen = true;
  m_delaj.OdlozeniSklopi = nullptr;
  std::string napaka;
  m_delaj.OdlozeniSklopiTotal(m_vrstice, napaka);
  return napaka;
}

}  // namespace kelmor
