#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "baza.h"

// The fixed column table of the auxiliary-material sheet and its binding to a base's fields.
namespace kelmor {

using Sporocanje = std::function<void(const std::string&)>;

inline constexpr int kStSkrit = 3;
inline constexpr int kStFix = 6;
inline constexpr int kStStolp = 20;

// The sheet's grid columns, each named once after the field it shows. A workbook column is
// counted from these (XlsStolpec), never from a bare number.
namespace stolpec {
inline constexpr int JAR_P_ZAHTEVA = -3;  // hidden: the long description
inline constexpr int PovpID = -2;
inline constexpr int PovpID_DET = -1;
inline constexpr int Sklop = 0;
inline constexpr int Sklop_N = 1;
inline constexpr int jar_p_zavihek = 2;
inline constexpr int ArtOpis = 3;
inline constexpr int Kol_EM_za_leto = 4;
inline constexpr int EM = 5;
inline constexpr int Opis = 6;  // the first column the bidder types into
inline constexpr int Kataloska_stevilka = 7;
inline constexpr int Razred = 8;  // "Ident"
inline constexpr int Proizvajalec = 9;
inline constexpr int EM_v_EM_dob = 10;
inline constexpr int EM_v_PAK_dob = 11;
inline constexpr int Cena_EM_ne_DDV = 12;
inline constexpr int Stopnja_DDV = 13;
inline constexpr int Stopnja_POP = 14;
inline constexpr int Cena_EM_z_DDV = 15;
inline constexpr int Cena_EM_ne_DDV_pop = 16;
inline constexpr int Cena_EM_z_DDV_pop = 17;
inline constexpr int Cena_PAK_ne_DDV = 18;
inline constexpr int Cena_PAK_z_DDV = 19;
inline constexpr int Cena_PAK_ne_DDV_pop = 20;
inline constexpr int Cena_PAK_z_DDV_pop = 21;
inline constexpr int Vred_ne_DDV = 22;
inline constexpr int Vred_z_DDV = 23;
inline constexpr int Sklop_total = 24;
inline constexpr int SSS = 25;
}  // namespace stolpec

// A caption as a workbook header shows it: its first two "&" become line breaks, further ones
// stay ("A&B&C&D" is A, B and C&D on three lines).
std::string NaslovGlave(std::string_view naslov);
// A caption as the import compares a header with it: every "&" removed.
std::string NaslovBrezPrelomov(std::string_view naslov);

// Fills the slot's columns -3 .. 25 and binds each to its field by name; a field the base lacks
// is reported with "Ni nasel def. polja :" + name and leaves the column unbound.
void VsebinaDef(BazaSlot& slot, bool IdentNacin, const Sporocanje& smmoj);

// Index of the field in Polja (0 when missing, reported); sets the field's Stolpec to c.
int IsciDef(BazaSlot& slot, const std::string& ime, int c, const Sporocanje& smmoj);

}  // namespace kelmor
