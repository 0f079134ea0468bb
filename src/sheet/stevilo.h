#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmor {

__extension__ typedef __int128 Int128;

// The sheet's numbers as exact decimals (mantissa × 10^-scale in 128 bits), so that typed
// values, their products and the rounding R behave as decimal arithmetic on paper: 12,5 × 22 ×
// 100 is exactly 27500 and a tie such as 27,5 is a true tie, which binary floating point cannot
// promise. R rounds to the nearest integer with ties to even; rendering for display rounds half
// away from zero. Nothing here depends on the process locale.
class Stevilo {
 public:
  Stevilo() = default;
  static Stevilo Celo(long long v) { return Stevilo(v, 0); }

  // Reads optional blanks, an optional sign, digits with at most one `decimalna` separator and an
  // optional exponent (E or e, optional sign, digits). No grouping characters are accepted: the
  // callers remove them first. Empty or any other character: nullopt.
  static std::optional<Stevilo> Preberi(std::string_view text, char decimalna);

  // Arithmetic; an overflow of 128 bits throws std::overflow_error.
  Stevilo operator+(const Stevilo& o) const;
  Stevilo operator-(const Stevilo& o) const;
  Stevilo operator*(const Stevilo& o) const;
  // Exact division by 10^n.
  Stevilo Deli10(int n) const;
  // R: the nearest integer, ties to even.
  Stevilo R() const;
  // R(x × 10^n) / 10^n, computed without the multiplication.
  Stevilo ZaokroziNa(int decimalke) const;

  bool operator==(const Stevilo& o) const { return primerjaj(o) == 0; }
  bool operator<(const Stevilo& o) const { return primerjaj(o) < 0; }
  bool operator<=(const Stevilo& o) const { return primerjaj(o) <= 0; }
  bool Pozitivno() const { return m_m > 0; }
  bool Nic() const { return m_m == 0; }
  double Vrednost() const;

  // The sheet's number rendering: at most `natancnost` significant digits, exactly `decimalke`
  // decimals, "," before them and "." between groups of three integer digits, left-padded with
  // blanks to `sirina`. An integer part longer than `natancnost` keeps all its digits.
  // A value within 64 bits takes a 64-bit path; beyond, Oblikuj is OblikujTocno.
  std::string Oblikuj(int natancnost, int decimalke, int sirina = 0) const;
  // The same into `out`, in its own buffer.
  void OblikujV(std::string& out, int natancnost, int decimalke, int sirina = 0) const;
  // The same rendering in 128-bit arithmetic whatever the value: the reference that the 64-bit
  // path must give digit for digit.
  std::string OblikujTocno(int natancnost, int decimalke, int sirina = 0) const;
  // Plain decimal text with "." as decimal point, no grouping and no trailing zeros: exactly the
  // value ("1234.5", "-0.25", "0").
  std::string Decimalno() const;

 private:
  Stevilo(Int128 m, int s) : m_m(m), m_s(s) {}
  int primerjaj(const Stevilo& o) const;

  Int128 m_m = 0;
  int m_s = 0;
};

// True when `t` (trimmed) is already the sheet's rendering of its own value for `natancnost` and
// `decimalke` ("1.234,5000" for four decimals), so that reading it with PreberiCelico (without
// TestProizvajalec) and rendering it with OblikujV gives `t` again, left-padded. A fill copies
// such text instead of taking it apart and putting it back together.
bool JeOblikovano(std::string_view t, int natancnost, int decimalke);

// A grid cell's (or a base field's) number text read as the sheet reads it: blanks trimmed, the
// thousands separators removed, the decimal separator read. TestProizvajalec "?????"
// exchanges the roles of "." and ",", as MenjajString_VP does in the sheet. nullopt for an
// empty text or one that is not a number.
std::optional<Stevilo> PreberiCelico(std::string_view celica, std::string_view testProizvajalec);

// The one conversion of a grid cell's number text into the number a workbook cell or a
// database column takes: blanks trimmed, the thousands separators removed, the decimal
// separator read, and the value given exactly as Decimalno() writes it ("1.234,5000" gives
// "1234.5"). TestProizvajalec "?????" exchanges the roles of "." and ",", as MenjajString_VP
// does in the sheet. nullopt for an empty cell or a text that is not a number.
std::optional<std::string> StevilkaZaZapis(std::string_view celica,
                                           std::string_view testProizvajalec);

}  // namespace kelmor
