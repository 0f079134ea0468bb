/*
 * Converts UTF-8 text to the Windows-1250 the screen and core use: an exception's text directly,
 * typed text only when it fits exactly.
 */
#include "sporocilo.h"

#include <cstdio>

#include "cp1250.h"

namespace kelmor {

std::string ZaslonskoBesedilo(const std::exception& e) { return cp1250::fromUtf8(e.what()); }

std::string PreveriVnos(std::string_view utf8, std::string& cp1250Text) {
  char32_t znak = 0;
  if (auto t = cp1250::fromUtf8Exact(utf8, &znak)) {
    cp1250Text = std::move(*t);
    return {};
  }
  // With znak still 0 there is no single character to name, so the whole text is refused.
  if (znak == 0) return W("Vnos ni sprejet: besedilo ni veljavno.");
  char koda[16];
  std::snprintf(koda, sizeof koda, "U+%04X", static_cast<unsigned>(znak));
  return W("Vnos ni sprejet: znaka ") + koda +
         W(" ni v naboru znakov Windows-1250, v katerem so datoteke razpisa. "
           "Napišite ga z drugimi znaki.");
}

}  // namespace kelmor
