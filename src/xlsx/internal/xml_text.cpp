/*
 * Converts strings to and from the two escapings used in a workbook, XML entities and the _xHHHH_
 * form, and offers small UTF-8 and name helpers. Texts and attribute values are written by one
 * template, appendEscaped, whose flag adds the cases that matter only between quotes.
 * DecodeXmlText undoes the _xHHHH_ form alone and expects entities to be decoded already; it
 * shares looksLikeEscape with the writer.
 */
#include "xlsx/internal/xml_text.h"

#include <cstdint>

namespace kelmor::xlsx {

namespace {

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Expects a character that isHex accepted; whatever is no decimal digit or small letter is taken
// for "A" to "F".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

bool looksLikeEscape(std::string_view text, size_t i) {
  // Seven characters are needed, so the bound is checked before the others are read. Only a small
  // "x" counts.
  return i + 6 < text.size() && text[i] == '_' && text[i + 1] == 'x' && isHex(text[i + 2]) &&
         isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_';
}

void appendEscape(std::string& out, unsigned code) {
  static const char digits[] = "0123456789ABCDEF";
  out += "_x";
  // Four digits, highest first: a carriage return, 13, becomes _x000D_.
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(code >> shift) & 0xF];
  out += '_';
}

template <bool Attribute>
void appendEscaped(std::string& out, std::string_view text) {
  size_t plain = 0;
  // Copies the run before i and moves past i, so the character there is dropped in favour of what
  // the caller appends next. Cases that do not flush leave their character in the run.
  auto flush = [&](size_t i) {
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Whatever needs escaping is at most ">" or is "_", so letters and the bytes of multi-byte
    // characters pass quickly. c is unsigned because those bytes could otherwise be negative and
    // pass for controls.
    if (c > '>' && c != '_') continue;
    switch (c) {
      case '&':
        flush(i);
        out += "&amp;";
        break;
      case '<':
        flush(i);
        out += "&lt;";
        break;
      case '>':
        flush(i);
        out += "&gt;";
        break;
      case '"':
        if (Attribute) {
          flush(i);
          out += "&quot;";
        }
        break;
      case '_':
        if (looksLikeEscape(text, i)) {
          flush(i);
          // Replaces the underscore alone: "_x0041_" is written as "_x005F_x0041_" and is read
          // back as the same seven characters.
          out += "_x005F_";
        }
        break;
      case '\n':
      case '\t':
        // Written plainly in an attribute value, these would be read back as blanks.
        if (Attribute) {
          flush(i);
          out += c == '\n' ? "&#10;" : "&#9;";
        }
        break;
      default:
        if (c < 0x20) {
          flush(i);
          appendEscape(out, c);
        }
        break;
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) { appendEscaped<false>(out, text); }

void AppendXmlAttribute(std::string& out, std::string_view text) { appendEscaped<true>(out, text); }

std::string DecodeXmlText(std::string_view text) {
  // Most texts hold no escape and are returned without the walk below.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (looksLikeEscape(text, i)) {
      unsigned code = 0;
      for (size_t k = 2; k < 6; ++k) code = code * 16 + unsigned(hexValue(text[i + k]));
      // A lone surrogate has no UTF-8 form; keep the escape as it stands.
      if (code >= 0xD800 && code <= 0xDFFF) {
        out += text.substr(i, 7);
      } else {
        AppendUtf8(out, code);
      }
      // With the loop's own step this passes all seven characters, so the closing "_" cannot open
      // another escape: "_x0041_x0042_" gives "Ax0042_".
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
// The range is not checked, so callers must keep to U+10FFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    // C0 and C1 could only begin overlong forms, so two-byte sequences need no check of their
    // value later.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence is cut off by the end of the text.
    if (i + size_t(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Catches what the lead byte alone cannot show: E0 80 80 yields 0, an overlong form, and F4 90
    // 80 80 yields 0x110000, beyond the last code point.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += size_t(extra) + 1;
  }
  return true;
}

// Counts the bytes that are not continuation bytes, thus code points: a letter with a separate
// combining accent counts as two.
size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view LocalName(std::string_view qualified) {
  // The first colon counts: "a:b:c" gives "b:c".
  size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace kelmor::xlsx
