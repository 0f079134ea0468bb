#include "sheet/risanje.h"

namespace kelmor {

VidezBarve Videz(BarvaCelice barva) {
  switch (barva) {
    case BarvaCelice::Fiksna:
      return {112, 223, 0, "Courier New", 12, true, 0, 0, 0};
    case BarvaCelice::POM_Select:
      return {4, 173, 255, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Focus:
      return {176, 230, 255, "MS Sans Serif", 11, true, 0, 0, 128};
    case BarvaCelice::POM_NiSklop:
      return {0, 202, 202, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Fix:
      return {230, 198, 100, "MS Sans Serif", 12, true, 0, 0, 0};
    case BarvaCelice::POM_Vnos:
      return {255, 255, 255, "MS Sans Serif", 11, true, 0, 0, 0};
    case BarvaCelice::POM_Avt:
      return {255, 255, 151, "MS Sans Serif", 11, true, 0, 0, 0};
  }
  return {255, 255, 255, "MS Sans Serif", 11, true, 0, 0, 0};
}

}  // namespace kelmor
