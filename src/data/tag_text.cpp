/*
 * Finds "<%KEY=value%>" tags in a text and reads integers from it. The keyed lookups share one
 * search, poisci; NajdiSTRING then cuts the tag out of the caller's text, while NajdiSTRINGV1V2
 * leaves the text alone. Integer reading goes through BeriCelo, whose result DelINT narrows to
 * int.
 */
#include "tag_text.h"

#include <climits>

#include "cp1250.h"

namespace kelmor {
namespace {

struct Zadetek {
  size_t start = 0;     // 0-based index of "<%"
  size_t eq = 0;        // 0-based index of "=" in the searched text
  size_t close = 0;     // 0-based index of "%" of "%>"
  bool found = false;   // search string present
  bool closed = false;  // "%>" present after it
};

Zadetek poisci(std::string_view text, std::string_view key) {
  Zadetek z;
  // The "<%" and "=" are part of the needle, so key "ID" does not match "<%IDENT=". Positions
  // found in the upper-cased copy are used on the original text, which needs upper to keep the
  // length.
  const std::string needle = "<%" + cp1250::upper(key) + "=";
  const std::string up = cp1250::upper(text);
  const size_t p = up.find(needle);
  if (p == std::string::npos) return z;
  z.found = true;
  z.start = p;
  z.eq = p + needle.size() - 1;
  // The search starts right after "=", so the empty value in "<%A=%>" still counts as closed.
  const size_t q = text.find("%>", z.eq + 1);
  if (q == std::string::npos) return z;
  z.closed = true;
  z.close = q;
  return z;
}

// A plain cast would lose the high bits; here 3000000000 becomes 2147483647.
int omeji(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

std::string NajdiSTRING(std::string& text, std::string_view key, int& v1, int& v2) {
  v1 = v2 = 0;
  text = cp1250::trim(text);
  const Zadetek z = poisci(text, key);
  if (!z.found) return {};
  if (!z.closed) {
    text = text.substr(z.eq + 1);
    return {};
  }
  // Both are places in the trimmed text before the cut, so they no longer fit `text` after the
  // call. "<%A=12%>" gives v1 = 4 and v2 = 7.
  v1 = static_cast<int>(z.eq + 1);
  v2 = static_cast<int>(z.close + 1);
  std::string value = cp1250::trim(std::string_view(text).substr(z.eq + 1, z.close - z.eq - 1));
  text = text.substr(0, z.start) + text.substr(z.close + 2);
  return value;
}

std::string NajdiSTRING(std::string& text, std::string_view key) {
  int v1 = 0, v2 = 0;
  return NajdiSTRING(text, key, v1, v2);
}

std::string NajdiSTRINGV1V2(std::string_view text, std::string_view key, int& v1, int& v2) {
  v1 = v2 = 0;
  const Zadetek z = poisci(text, key);
  if (!z.found || !z.closed) return {};
  v1 = static_cast<int>(z.eq + 1);
  v2 = static_cast<int>(z.close + 1);
  return cp1250::trim(text.substr(z.eq + 1, z.close - z.eq - 1));
}

std::string NajdiSTRINGV1V2(std::string_view text, std::string_view key) {
  int v1 = 0, v2 = 0;
  return NajdiSTRINGV1V2(text, key, v1, v2);
}

int NajdiINT(std::string_view text, std::string_view key) {
  const std::string t = cp1250::trim(text);
  return DelINT(NajdiSTRINGV1V2(t, key));
}

std::string NajdiDel(std::string& text, char separator) {
  text = cp1250::trim(text);
  const size_t p = text.find(separator);
  // An empty part and a missing separator both return ""; only with a separator present does
  // `text` get shorter.
  if (p == std::string::npos) return {};
  std::string part = cp1250::trim(std::string_view(text).substr(0, p));
  text = cp1250::trim(std::string_view(text).substr(p + 1));
  return part;
}

size_t NezaprtaOznaka(std::string_view text) {
  for (size_t i = text.find("<%"); i != std::string_view::npos;) {
    const size_t close = text.find("%>", i + 2);
    const size_t next = text.find("<%", i + 2);
    // Another "<%" before the next "%>" means the present tag was left open: "<%A=1<%B=2%>"
    // returns 0.
    if (close == std::string_view::npos || (next != std::string_view::npos && next < close))
      return i;
    i = text.find("<%", close + 2);
  }
  return std::string_view::npos;
}

int DelINT(std::string_view text) { return omeji(BeriCelo(cp1250::trim(text))); }

long long BeriCelo(std::string_view t) {
  size_t i = 0;
  bool neg = false;
  // The sign is read before the hex prefix, so "-$1F" gives -31.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i < t.size() && (t[i] == 'x' || t[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  long long v = 0;
  for (; i < t.size(); ++i) {
    int d = -1;
    const char c = t[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    if (d < 0) break;
    // Tested before multiplying, because signed overflow is undefined. "-9223372036854775808" also
    // leaves here, and LLONG_MIN is its exact value.
    if (v > (LLONG_MAX - d) / base) return neg ? LLONG_MIN : LLONG_MAX;
    v = v * base + d;
  }
  return neg ? -v : v;
}

}  // namespace kelmor
