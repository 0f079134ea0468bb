#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lot structure of the sheet, one rule for the lot totals (SklopTotal) and for the first
// pass of the two-pass filters. Texts are trimmed Sklop (column 0) and Sklop_N (column 1).
namespace kelmor {

// A lot header: a lot number and a Sklop_N that is empty or "00".
bool JeGlavaSklopa(std::string_view sklop, std::string_view sub);

// A lot offered on its own line (Sklop_N "00" with a lot number): its range is the row alone.
// Any other row with a Sklop_N belongs to the range between the headers around it.
bool JeSklopVEniVrstici(std::string_view sklop, std::string_view sub);

// The state of a lot range of `vrstic` rows of which `zVrednostjo` have a value:
// "NI" none, "VSI" every row, "DEL" some.
std::string StanjeSklopa(std::size_t zVrednostjo, std::size_t vrstic);

// What the lot state needs of one row, in the order the rows are shown.
struct ZapisSklopa {
  std::string sklop;
  std::string sub;
  bool cena = false;      // Cena_EM_ne_DDV_pop not empty
  bool vrednost = false;  // Vred_z_DDV not empty
};

// The lot state of every row ("" for a row without Sklop_N) in one pass, instead of reading a
// lot's rows again for each of its rows; the same states SklopTotal gives row by row.
std::vector<std::string> StanjaSklopov(const std::vector<ZapisSklopa>& z);

}  // namespace kelmor
