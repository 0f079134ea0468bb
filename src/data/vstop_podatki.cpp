/*
 * Tells whether the entry is closed; blanks alone in Edit_Zak do not count.
 */
#include "vstop_podatki.h"

#include "cp1250.h"

namespace kelmor {

bool VstopPodatki::Zakljucen() const { return !cp1250::trim(Edit_Zak).empty() || IzvozNacin(); }

}  // namespace kelmor
