#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelmor {

// Which colour holder paints a cell. `Fiksna` is the grid's own fixed colour: the header row,
// and the background of columns 0 and 1 of data rows (drawn in the grid's own font).
enum class BarvaCelice { Fiksna, POM_Select, POM_Focus, POM_NiSklop, POM_Fix, POM_Vnos, POM_Avt };

// How a holder looks: background, font family, font height in pixels, bold, text colour.
struct VidezBarve {
  std::uint8_t r, g, b;
  const char* pisava;
  int visina;
  bool krepko;
  std::uint8_t tr, tg, tb;
};

// The look of each holder (the grid's fixed colour: green, "Courier New" bold 12 pixels).
VidezBarve Videz(BarvaCelice barva);

// One piece of text; it is drawn at (left + 2, top + 2 + 17 * Vrstica) of the cell rectangle.
struct KosBesedila {
  std::string Besedilo;  // Windows-1250
  int Vrstica = 0;
};

// Everything the Qt delegate needs to paint one cell completely: fill the rectangle with the
// holder's background, then draw the pieces in the holder's font. `VisinaVrstice` is the row's
// height after this cell was drawn (drawing only lets rows grow; the grid's RowHeight agrees).
struct RisanjeCelice {
  BarvaCelice Barva = BarvaCelice::POM_Vnos;
  std::vector<KosBesedila> Kosi;
  int VisinaVrstice = 0;
};

inline constexpr int kVisinaVrsticeBesedila = 17;  // pixels between two drawn lines

}  // namespace kelmor
