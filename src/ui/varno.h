#pragma once

#include <exception>
#include <utility>

#include "data/baza.h"
#include "data/zaslon.h"

namespace kelmor::ui {

// Every event handler runs through this: a failure of the platform becomes one message box
// instead of ending the program. Returns false when the handler failed.
template <class F>
bool Varno(Zaslon& zaslon, F&& handler) {
  try {
    std::forward<F>(handler)();
    return true;
  } catch (const IoNapaka& e) {
    zaslon.Sporocilo(e.what());
  } catch (const std::exception& e) {
    zaslon.Sporocilo(e.what());
  }
  return false;
}

}  // namespace kelmor::ui
