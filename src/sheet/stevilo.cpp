/*
 * Reads number text into an integer mantissa with a decimal scale, calculates on that pair, and
 * writes it out as grouped display text or plain decimal text. Arithmetic goes through checked
 * 128-bit helpers that throw on overflow; reading turns that exception into an empty result and
 * comparison falls back to floating point, while the operators let it reach the caller. Display
 * has a 64-bit path and a 128-bit path whose rounding, zero filling and sign rules must stay in
 * step. The cell helpers at the end sort out the separators before handing the text to the reader.
 */
#include "sheet/stevilo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace kelmor {
namespace {

using I128 = Int128;
// Thirty digits stay below 10^30, so a mantissa just read can still be scaled by 10^8 without
// overflowing 128 bits.
constexpr int kMaxCifer = 30;  // significant digits read
// 10^38 is the largest power of ten that a signed 128-bit integer holds.
constexpr int kMaxSkala = 38;

// 10^0 to 10^19; the next power would no longer fit 64 unsigned bits.
constexpr auto kPotence64 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
  return t;
}();

I128 potenca(int n) {
  static const auto tabela = [] {
    std::array<I128, kMaxSkala + 1> t{};
    t[0] = 1;
    for (int i = 1; i <= kMaxSkala; ++i)
      t[static_cast<size_t>(i)] = t[static_cast<size_t>(i - 1)] * 10;
    return t;
  }();
  // The bounds check also protects the table index, so callers may pass a computed scale
  // difference and rely on the exception.
  if (n < 0 || n > kMaxSkala) throw std::overflow_error("Stevilo: scale");
  return tabela[static_cast<size_t>(n)];
}

I128 krat(I128 a, I128 b) {
  I128 r = 0;
  // Signed overflow is undefined in C++, so the builtin has to detect it; checking the product
  // afterwards would be too late.
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("Stevilo: overflow");
  return r;
}

I128 plus(I128 a, I128 b) {
  I128 r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Stevilo: overflow");
  return r;
}

std::string cifre(I128 v) {  // v >= 0
  // The loop below would leave zero as an empty text, and OblikujTocno compares its digits with
  // "0".
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s += static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  std::reverse(s.begin(), s.end());
  return s;
}

// m / 10^n rounded to an integer, half away from zero or half to even.
I128 deliZaokrozi(I128 m, int n, bool sodo) {
  if (n <= 0) return m;
  // A 128-bit magnitude is below 1.8 × 10^38, so divided by 10^39 or more it is under one half and
  // rounds to zero.
  if (n > kMaxSkala) return 0;
  const I128 p = potenca(n);
  I128 q = m / p;
  I128 ost = m % p;
  // The remainder takes the sign of m; the comparison with one half needs its magnitude.
  if (ost < 0) ost = -ost;
  const I128 pol = p / 2;
  // For 265 / 10, q is 26 and the remainder 5 is a tie: half to even keeps 26, half away from zero
  // gives 27. For 275 both give 28. The half is exact because p is even for n of at least 1.
  const bool navzgor = ost > pol || (ost == pol && (!sodo || (q % 2 != 0)));
  // The direction comes from m, not q, because q may be 0: -6 / 10 truncates to 0 and must become
  // -1.
  if (navzgor) q += m < 0 ? -1 : 1;
  return q;
}

int steviloCifer(std::uint64_t v) {  // v > 0
  // The bound of 20 stops the search before it runs past the table, since a 64-bit value can have
  // 20 digits.
  int n = 1;
  while (n < 20 && v >= kPotence64[static_cast<size_t>(n)]) ++n;
  return n;
}

// deliZaokrozi for a magnitude, half away from zero.
std::uint64_t deliZaokrozi64(std::uint64_t m, int n) {
  if (n <= 0) return m;
  // 10^20 / 2 exceeds every 64-bit value.
  if (n > 19) return 0;
  const std::uint64_t p = kPotence64[static_cast<size_t>(n)];
  const std::uint64_t q = m / p;
  // Without a sign and without the even rule, reaching half is enough to round up.
  return m % p >= p / 2 ? q + 1 : q;
}

}  // namespace

std::optional<Stevilo> Stevilo::Preberi(std::string_view t, char decimalna) {
  size_t i = 0, n = t.size();
  while (i < n && static_cast<unsigned char>(t[i]) <= ' ') ++i;
  while (n > i && static_cast<unsigned char>(t[n - 1]) <= ' ') --n;
  bool negativno = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negativno = t[i++] == '-';
  // The first 19 significant digits always fit 64 bits; 128 bits only beyond.
  std::uint64_t m64 = 0;
  I128 m = 0;
  int cifer = 0, znacilnih = 0, decimalk = 0;
  bool locilo = false;
  for (; i < n; ++i) {
    const char c = t[i];
    // A second separator isn't taken here; it ends the digits below and the text is then refused
    // as not fully consumed.
    if (c == decimalna && !locilo) {
      locilo = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++cifer;
    if (locilo) ++decimalk;
    // Leading zeros use up none of the significant digits, but those after the separator still
    // count as decimals: "0,005" gives mantissa 5 and scale 3.
    if (znacilnih == 0 && c == '0') continue;
    if (++znacilnih > kMaxCifer) return std::nullopt;
    if (znacilnih <= 19) {
      m64 = m64 * 10 + static_cast<std::uint64_t>(c - '0');
      continue;
    }
    // At the 20th digit the 19 gathered so far move to 128 bits, once; later digits extend m
    // alone.
    if (znacilnih == 20) m = m64;
    m = m * 10 + (c - '0');
  }
  if (znacilnih <= 19) m = m64;
  // Catches an empty text, a lone sign and a lone separator, while "0" passes because cifer counts
  // zeros too.
  if (cifer == 0) return std::nullopt;
  int eksponent = 0;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool eNeg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) eNeg = t[i++] == '-';
    if (i == n) return std::nullopt;
    for (; i < n; ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      eksponent = eksponent * 10 + (t[i] - '0');
      // Checked after each digit, so a long exponent can't overflow the int.
      if (eksponent > 2 * kMaxSkala) return std::nullopt;
    }
    if (eNeg) eksponent = -eksponent;
  }
  if (i != n) return std::nullopt;
  // "1,25E1" has two decimals and exponent 1, so 125 gets scale 1, which is 12,5. "5E2" gives
  // scale -2 and is multiplied out to 500 below, because a stored scale must not be negative.
  int skala = decimalk - eksponent;
  try {
    if (skala < 0) {
      m = krat(m, potenca(-skala));
      skala = 0;
    }
    // Dropping trailing zeros lowers the scale without loss; only what still exceeds the limit is
    // rounded.
    while (skala > kMaxSkala && m % 10 == 0 && m != 0) {
      m /= 10;
      --skala;
    }
    if (skala > kMaxSkala) {
      m = deliZaokrozi(m, skala - kMaxSkala, true);
      skala = kMaxSkala;
    }
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
  return Stevilo(negativno ? -m : m, skala);
}

Stevilo Stevilo::operator+(const Stevilo& o) const {
  // Both mantissas are brought to the larger scale: 1,5 + 0,25 becomes 150 + 25 at scale 2. The
  // scaling itself can overflow and throw, even before the addition.
  const int s = std::max(m_s, o.m_s);
  return Stevilo(plus(krat(m_m, potenca(s - m_s)), krat(o.m_m, potenca(s - o.m_s))), s);
}

Stevilo Stevilo::operator-(const Stevilo& o) const { return *this + Stevilo(-o.m_m, o.m_s); }

Stevilo Stevilo::operator*(const Stevilo& o) const {
  I128 m = krat(m_m, o.m_m);
  int s = m_s + o.m_s;
  // Removing trailing zeros keeps scales from growing through chained products: 12,5 × 22 is 2750
  // at scale 1, stored as 275 at scale 0.
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  if (s > kMaxSkala) {
    m = deliZaokrozi(m, s - kMaxSkala, true);
    s = kMaxSkala;
  }
  return Stevilo(m, s);
}

Stevilo Stevilo::Deli10(int n) const {
  I128 m = m_m;
  // Only the scale moves, so no digit is lost: 12345 divided by 10^2 is the same mantissa at scale
  // 2. Where operator* would round an excessive scale, this throws.
  int s = m_s + n;
  while (s > kMaxSkala && m % 10 == 0 && m != 0) {
    m /= 10;
    --s;
  }
  if (s > kMaxSkala) throw std::overflow_error("Stevilo: scale");
  return Stevilo(m, s);
}

Stevilo Stevilo::R() const { return ZaokroziNa(0); }

Stevilo Stevilo::ZaokroziNa(int d) const {
  // A value with fewer decimals comes back as it is, without zeros being added to its mantissa.
  if (m_s <= d) return *this;
  return Stevilo(deliZaokrozi(m_m, m_s - d, true), d);
}

int Stevilo::primerjaj(const Stevilo& o) const {
  try {
    // Subtracting aligns the scales, so 1,5 and 1,50 are equal although their mantissas differ.
    const Stevilo razlika = *this - o;
    return razlika.m_m < 0 ? -1 : (razlika.m_m > 0 ? 1 : 0);
  } catch (const std::overflow_error&) {
    // Vrednost() returns a double, so this fallback distinguishes values only to double precision.
    const long double a = static_cast<long double>(Vrednost()), b = o.Vrednost();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
}

double Stevilo::Vrednost() const {
  return static_cast<double>(static_cast<long double>(m_m) /
                             static_cast<long double>(potenca(m_s)));
}

std::string Stevilo::Oblikuj(int natancnost, int decimalke, int sirina) const {
  std::string out;
  OblikujV(out, natancnost, decimalke, sirina);
  return out;
}

void Stevilo::OblikujV(std::string& out, int natancnost, int decimalke, int sirina) const {
  const I128 abs = m_m < 0 ? -m_m : m_m;
  if (abs > static_cast<I128>(UINT64_MAX)) {
    out = OblikujTocno(natancnost, decimalke, sirina);
    return;
  }
  decimalke = std::max(decimalke, 0);
  // The same steps as OblikujTocno in 64 bits, written straight into the text.
  const auto v = static_cast<std::uint64_t>(abs);
  // Zero counts as having no digits, so it takes nothing from the precision.
  const int dolzina = v == 0 ? 0 : steviloCifer(v);
  // The bracket is the number of integer digits, negative for a value such as 0,05, whose zeros
  // after the separator aren't significant.
  const int prostor = natancnost - (dolzina - m_s);
  const int obdrzi = std::max(0, std::min(decimalke, prostor));
  const std::uint64_t d = m_s > obdrzi ? deliZaokrozi64(v, m_s - obdrzi) : v;
  // d's digits, then zeros up to `decimalke` decimals, at least one integer digit.
  const int cifer = d == 0 ? 1 : steviloCifer(d);
  // Decimals that the precision leaves no room for are shown as zeros: 1234,567 with precision 5
  // and two decimals keeps one decimal, d is 12346, and one zero completes "1.234,60".
  const int nicel = decimalke - std::min(m_s, obdrzi);
  const int vseh = std::max(cifer + nicel, decimalke + 1);
  const int celih = vseh - decimalke;
  // A negative value that rounds to zero loses its sign.
  const bool minus = m_m < 0 && d != 0;
  const int dolg = (minus ? 1 : 0) + celih + (celih - 1) / 3 + (decimalke > 0 ? decimalke + 1 : 0);
  // The buffer starts as blanks and is filled from its end, so the left padding is already there.
  // The length must match exactly what the loop writes, or z would pass the start.
  out.assign(static_cast<size_t>(std::max(dolg, sirina)), ' ');
  char* z = out.data() + out.size();
  // Right to left: trailing zeros, d's digits, leading zeros, with "," and "." in place.
  std::uint64_t ostanek = d;
  for (int i = 0; i < vseh; ++i) {
    if (i == decimalke && decimalke > 0) *--z = ',';
    const int cela = i - decimalke;  // position among the integer digits
    if (cela > 0 && cela % 3 == 0) *--z = '.';
    char c = '0';
    if (i >= nicel && i < nicel + cifer) {
      c = static_cast<char>('0' + ostanek % 10);
      ostanek /= 10;
    }
    *--z = c;
  }
  if (minus) *--z = '-';
}

std::string Stevilo::OblikujTocno(int natancnost, int decimalke, int sirina) const {
  decimalke = std::max(decimalke, 0);
  const I128 abs = m_m < 0 ? -m_m : m_m;
  const std::string vse = cifre(abs);
  const int dolzina = abs == 0 ? 0 : static_cast<int>(vse.size());
  const int celih = dolzina - m_s;
  // Decimals that the significant digits leave room for.
  const int prostor = natancnost - celih;
  const int obdrzi = std::max(0, std::min(decimalke, prostor));
  // Padding with zeros as text: a long mantissa times 10^n could overflow.
  std::string d = cifre(m_s > obdrzi ? deliZaokrozi(abs, m_s - obdrzi, false) : abs);
  // Taken before the zeros are appended, since "000" would no longer match.
  const bool nic = d == "0";
  d.append(static_cast<size_t>(decimalke - std::min(m_s, obdrzi)), '0');
  // At least one integer digit must remain: "5" with two decimals becomes "005" and prints as
  // 0,05.
  if (static_cast<int>(d.size()) <= decimalke)
    d.insert(0, static_cast<size_t>(decimalke + 1) - d.size(), '0');
  const std::string cela = d.substr(0, d.size() - static_cast<size_t>(decimalke));
  std::string out;
  if (m_m < 0 && !nic) out += '-';
  for (size_t i = 0; i < cela.size(); ++i) {
    if (i > 0 && (cela.size() - i) % 3 == 0) out += '.';
    out += cela[i];
  }
  if (decimalke > 0) {
    out += ',';
    out.append(d, cela.size(), std::string::npos);
  }
  if (static_cast<int>(out.size()) < sirina)
    out.insert(0, static_cast<size_t>(sirina) - out.size(), ' ');
  return out;
}

std::string Stevilo::Decimalno() const {
  I128 m = m_m < 0 ? -m_m : m_m;
  int s = m_s;
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  std::string d = cifre(m);
  // Gives the point a digit to stand behind: 25 at scale 2 becomes "025", then "0.25".
  if (static_cast<int>(d.size()) <= s) d.insert(0, static_cast<size_t>(s + 1) - d.size(), '0');
  if (s > 0) d.insert(d.size() - static_cast<size_t>(s), 1, '.');
  return (m_m < 0 && m != 0 ? "-" : "") + d;
}

bool JeOblikovano(std::string_view t, int natancnost, int decimalke) {
  decimalke = std::max(decimalke, 0);
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const auto cifra = [&](size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
  // The integer part: no leading zero (but a lone "0"), groups of three after the first.
  const size_t zacetek = i;
  while (cifra(i) && i - zacetek < 3) ++i;
  const size_t prva = i - zacetek;
  // Refuses a missing integer part and zeros in front, such as "012".
  if (prva == 0 || (t[zacetek] == '0' && prva > 1)) return false;
  int celih = static_cast<int>(prva);
  while (i < t.size() && t[i] == '.') {
    if (!cifra(i + 1) || !cifra(i + 2) || !cifra(i + 3) || t[zacetek] == '0') return false;
    // Steps over the point and its three digits. An ungrouped "1234" fails later, because its
    // fourth digit stands where a separator or the end must be.
    i += 4;
    celih += 3;
  }
  const bool nicla = t[zacetek] == '0';
  bool nenicelna = !nicla;
  if (decimalke > 0) {
    if (i >= t.size() || t[i] != ',') return false;
    for (int k = 0; k < decimalke; ++k) {
      // The index moves before the test, from the separator to the first decimal, and ends on the
      // last one; the increment after the loop passes it.
      if (!cifra(++i)) return false;
      nenicelna = nenicelna || t[i] != '0';
    }
    ++i;
  }
  if (i != t.size()) return false;
  if (t[0] == '-' && !nenicelna) return false;  // "-0,00" renders without its sign
  // Within 64 bits, and every decimal has room within the precision.
  const int stetih = nicla ? 0 : celih;
  // Eighteen digits are below 10^18. "1.234,5000" has four integer digits and four decimals, so it
  // needs a precision of at least 8.
  return celih + decimalke <= 18 && natancnost - stetih >= decimalke;
}

std::optional<Stevilo> PreberiCelico(std::string_view celica, std::string_view testProizvajalec) {
  const bool zamenjano = testProizvajalec == "?????";
  const char tisocice = zamenjano ? ',' : '.';
  const char decimalna = zamenjano ? '.' : ',';
  // Without thousands separators the cell is read in place, with no copy.
  if (celica.find(tisocice) == std::string_view::npos) return Stevilo::Preberi(celica, decimalna);
  std::string t;
  t.reserve(celica.size());
  for (char c : celica)
    if (c != tisocice) t += c;
  return Stevilo::Preberi(t, decimalna);
}

std::optional<std::string> StevilkaZaZapis(std::string_view celica,
                                           std::string_view testProizvajalec) {
  const auto v = PreberiCelico(celica, testProizvajalec);
  // Text that can't be read stays distinct from zero, which gives "0".
  if (!v) return std::nullopt;
  return v->Decimalno();
}

}  // namespace kelmor
