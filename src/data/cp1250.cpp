/*
 * Converts text between the single-byte code page and UTF-8, and upper-cases, compares and trims
 * it byte by byte. One table, kHigh, drives both directions: toUtf8 indexes it directly, while a
 * reverse map built from it on first use serves both fromUtf8 variants. Those two share the walker
 * pretvori and differ only in the callback that replaces an unmappable character or ends the walk.
 * Case folding uses a 256-entry byte table, so it never changes a length. trimView returns a slice
 * of the caller's buffer; the other trims return copies.
 */
#include "cp1250.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelmor::cp1250 {
namespace {

// Indexed by byte minus 0x80. The values must stay distinct: reverseMap keeps only the first byte
// for a repeated code point.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

std::array<unsigned char, 256> makeUpper() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
  // Below 0xC0 the case pairs follow no single offset: 0x9A to 0x8A is 0x10 apart, 0xB9 to 0xA5 is
  // 0x14.
  const std::pair<int, int> pairs[] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E},
                                       {0x9F, 0x8F}, {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA},
                                       {0xBE, 0xBC}, {0xBF, 0xAF}};
  for (auto [lo, up] : pairs) t[lo] = static_cast<unsigned char>(up);
  // From 0xE0 the offset is 0x20, except 0xF7, the division sign, which would otherwise turn into
  // the multiplication sign 0xD7.
  for (int i = 0xE0; i <= 0xFE; ++i)
    if (i != 0xF7) t[i] = static_cast<unsigned char>(i - 0x20);
  return t;
}

const std::array<unsigned char, 256> kUpper = makeUpper();

// Covers only bytes from 0x80 up, so ASCII has to be handled before the lookup.
const std::unordered_map<char32_t, unsigned char>& reverseMap() {
  static const auto map = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (int i = 0; i < 128; ++i) m.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
    return m;
  }();
  return map;
}

// Writes at most three bytes, enough for the 16-bit values of kHigh; a code point above 0xFFFF
// must not be passed. U+20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string toUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      appendUtf8(out, kHigh[b - 0x80]);
  }
  return out;
}

namespace {

// Walks `s`, appending the byte of every character; `naprej` decides what happens to a
// character the code page lacks (cp, or 0 for broken UTF-8): false stops the walk.
template <class Naprej>
bool pretvori(std::string_view s, std::string& out, Naprej naprej) {
  out.reserve(s.size());
  const auto& rev = reverseMap();
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += s[i++];
      continue;
    }
    int len = (b >= 0xF0 && b < 0xF8) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 0;
    // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C5 A1 gives 5, then 5 * 64 + 0x21 = U+0161, which is byte 0x9A.
    char32_t cp = len == 0 ? 0 : b & (0x3F >> (len - 1));
    bool ok = len != 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      auto cb = static_cast<unsigned char>(s[i + k]);
      ok = (cb & 0xC0) == 0x80;
      cp = (cp << 6) | (cb & 0x3F);
    }
    if (!ok) {
      if (!naprej(char32_t{0}, out)) return false;
      // Only the lead byte is skipped, so the bytes after it are tried again: C5 followed by "A"
      // gives one report and then "A".
      ++i;
      continue;
    }
    i += len;
    auto it = rev.find(cp);
    if (it != rev.end())
      out += static_cast<char>(it->second);
    else if (!naprej(cp, out))
      return false;
  }
  return true;
}

}  // namespace

std::string fromUtf8(std::string_view s, char replacement) {
  std::string out;
  pretvori(s, out, [replacement](char32_t, std::string& o) {
    o += replacement;
    return true;
  });
  return out;
}

std::optional<std::string> fromUtf8Exact(std::string_view s, char32_t* nepredstavljiv) {
  std::string out;
  const bool ok = pretvori(s, out, [nepredstavljiv](char32_t cp, std::string&) {
    if (nepredstavljiv) *nepredstavljiv = cp;
    return false;
  });
  if (!ok) return std::nullopt;
  return out;
}

char upper(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

std::string trim(std::string_view t) { return std::string(trimView(t)); }

#if defined(__SSE2__)
namespace {
// Bit j set when byte j of the 16 at `p` is blank (0x20 or below).
unsigned prazni16(const char* p) {
  // SSE2 has no unsigned byte comparison, but min(v, 0x20) equals v exactly when v is at most
  // 0x20. The load accepts any alignment, yet all 16 bytes must be readable.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i do20 = _mm_min_epu8(v, _mm_set1_epi8(0x20));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(do20, v)));
}
}  // namespace
#endif

std::string_view trimView(std::string_view t) {
  // Fixed-width fields are padded with long runs of blanks (numbers on the left, text on the
  // right, an empty field throughout), so they are scanned sixteen bytes at a time.
  const char* d = t.data();
  size_t i = 0, n = t.size();
#if defined(__SSE2__)
  for (; n - i >= 16; i += 16) {
    if (const unsigned znaki = ~prazni16(d + i) & 0xFFFFu; znaki != 0) {
      // The lowest set bit is the first non-blank byte. With 20 leading blanks the first block
      // moves i to 16 and the second adds 4. The zero test matters, as ctz and clz are undefined
      // for 0.
      i += static_cast<size_t>(__builtin_ctz(znaki));
      break;
    }
  }
  for (; n - i >= 16; n -= 16) {
    if (const unsigned znaki = ~prazni16(d + n - 16) & 0xFFFFu; znaki != 0) {
      // The mask fills the low 16 of 32 bits, hence the minus 16: a last non-blank at byte 12
      // gives clz 19, so 3 trailing blanks go.
      n -= static_cast<size_t>(__builtin_clz(znaki) - 16);
      break;
    }
  }
#endif
  while (i < n && isBlank(d[i])) ++i;
  while (n > i && isBlank(d[n - 1])) --n;
  // An all-blank text ends with i equal to n and gives an empty view.
  return t.substr(i, n - i);
}

std::string trimLeft(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && isBlank(t[i])) ++i;
  return std::string(t.substr(i));
}

std::string trimRight(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && isBlank(t[n - 1])) --n;
  return std::string(t.substr(0, n));
}

}  // namespace kelmor::cp1250
