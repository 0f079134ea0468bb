#pragma once

#include <string>
#include <vector>

// Making base files: the institution's tool and the tests build them with this one writer.
namespace kelmor {

struct PoljeOpis {
  std::string Ime;
  std::string Tip;
  int Dol = 0;
  int Dec = 0;
  std::string Opis;
};

struct BazaVsebina {
  std::vector<PoljeOpis> polja;                   // in row order; positions follow from widths
  std::vector<std::vector<std::string>> vrstice;  // one value per field, Windows-1250
};

// The bytes of a base file: a header with DOL, COL, ROW and empty FIRMA, DS, KONTAKT, DAT_INI,
// DAT_ZAK and VERZIJA, one POL block per field, then the rows. Returns "" or what is wrong
// (a value wider than its field, a name that would break its tag, limits).
std::string SestaviBazo(const BazaVsebina& v, std::string& bytes);

// SestaviBazo, then writes the file through a temporary file and a rename.
std::string ZapisiBazo(const std::string& path, const BazaVsebina& v);

// Reads a whole base back into fields and values (trimmed). Returns "" or the loader's message.
std::string PreberiBazo(const std::string& path, BazaVsebina& v, std::string* header = nullptr);

}  // namespace kelmor
