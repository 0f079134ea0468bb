#pragma once

#include <functional>
#include <string>

#include "baza.h"

// The fixed column table of the auxiliary-material sheet and its binding to a base's fields.
namespace kelmor {

using Sporocanje = std::function<void(const std::string&)>;

inline constexpr int kStSkrit = 3;
inline constexpr int kStFix = 6;
inline constexpr int kStStolp = 20;

// Fills the slot's columns -3 .. 25 and binds each to its field by name; a field the base lacks
// is reported with "Ni nasel def. polja :" + name and leaves the column unbound.
void VsebinaDef(BazaSlot& slot, bool IdentNacin, const Sporocanje& smmoj);

// Index of the field in Polja (0 when missing, reported); sets the field's Stolpec to c.
int IsciDef(BazaSlot& slot, const std::string& ime, int c, const Sporocanje& smmoj);

}  // namespace kelmor
