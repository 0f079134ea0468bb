#pragma once

#include <exception>
#include <utility>

#include "data/sporocilo.h"
#include "data/zaslon.h"
#include "excel/napaka_zvezka.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::ui {

// Every event handler runs through this: a failure of the platform becomes one message box
// instead of ending the program. Returns false when the handler failed. what() is UTF-8 whoever
// threw; the screen takes Windows-1250. A workbook's failure is worded for the user.
template <class F>
bool Varno(Zaslon& zaslon, F&& handler) {
  try {
    std::forward<F>(handler)();
    return true;
  } catch (const xlsx::XlsxError& e) {
    zaslon.Sporocilo(ZaslonskoBesediloZvezka(e));
  } catch (const std::exception& e) {
    zaslon.Sporocilo(ZaslonskoBesedilo(e));
  }
  return false;
}

}  // namespace kelmor::ui
