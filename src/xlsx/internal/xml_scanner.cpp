/*
 * Reads XML as a run of tokens over a borrowed view, building no tree. next() looks at the byte at
 * m_pos and either takes text or CDATA itself or hands over to skipMarkup, readStartTag or
 * readEndTag, which move m_pos past what they read. Names, values and texts stay undecoded views
 * into the input, so its bytes must outlive the scanner; decode runs only when a caller asks for a
 * value. m_open stacks the open names: end tags are checked against it, and readText and
 * skipElement watch its size to find where their element ends.
 */
#include "xlsx/internal/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "xlsx/internal/xml_text.h"

namespace kelmor::xlsx {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Character classes as tables: the scanner asks them of every byte of a sheet.
enum : unsigned char { kNeIme = 1, kPosebenVBesedilu = 2, kPosebenVAtributu = 4 };
// Each byte maps to the sum of its flags, so one lookup answers both "ends a name" and "needs
// decoding". "\n" holds 1 + 4: it ends a name and is special in an attribute value, yet is copied
// as it is in a text.
constexpr std::array<unsigned char, 256> kRazredi = [] {
  std::array<unsigned char, 256> t{};
  for (const char c : {' ', '\t', '\n', '\r', '<', '>', '/', '=', '"', '\'', '!', '?', '&'})
    t[static_cast<unsigned char>(c)] |= kNeIme;
  for (const char c : {'&', '\r'})
    t[static_cast<unsigned char>(c)] |= kPosebenVBesedilu | kPosebenVAtributu;
  for (const char c : {'\n', '\t'}) t[static_cast<unsigned char>(c)] |= kPosebenVAtributu;
  return t;
}();

// Name characters as pugixml accepts them: anything but markup, quotes, white space and "/".
bool isNameChar(char c) { return !(kRazredi[static_cast<unsigned char>(c)] & kNeIme); }

// The entity at text[i] ("&amp;", "&#10;", "&#x41;"), appended decoded; returns its length, or
// 0 when it is none, so that the "&" stays as written (as pugixml leaves it).
size_t entity(std::string_view text, size_t i, std::string& out) {
  // Nothing is appended to out before the whole entity has proved good, so after a 0 decode can
  // write the "&" itself without undoing anything.
  std::string_view rest = text.substr(i);
  static const std::pair<std::string_view, char> named[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& [name, c] : named)
    if (rest.substr(0, name.size()) == name) {
      out += c;
      return name.size();
    }
  // The shortest reference, "&#1;", has four bytes; this also makes the read of rest[2] below
  // valid.
  if (rest.size() < 4 || rest[1] != '#') return 0;
  size_t k = 2;
  bool hex = rest[k] == 'x';
  if (hex) ++k;
  uint32_t cp = 0;
  size_t digits = 0;
  for (; k < rest.size() && rest[k] != ';'; ++k, ++digits) {
    char c = rest[k];
    uint32_t d;
    if (c >= '0' && c <= '9')
      d = uint32_t(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      d = uint32_t(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      d = uint32_t(c - 'A' + 10);
    else
      return 0;
    cp = cp * (hex ? 16 : 10) + d;
    // Tested after each digit, so cp stays small enough that the next multiplication by 16 cannot
    // overflow 32 bits, however long the reference is.
    if (cp > 0x10FFFF) return 0;
  }
  // No ";" before the end, or no digits at all as in "&#x;", leaves the "&" literal.
  if (k >= rest.size() || digits == 0) return 0;
  AppendUtf8(out, cp);
  // k stands on the ";". For "&#x41;" that is 5, and the length returned is 6.
  return k + 1;
}

}  // namespace

bool NeedsUtf8Conversion(std::string_view xml) {
  if (xml.size() >= 2 && ((uint8_t(xml[0]) == 0xFE && uint8_t(xml[1]) == 0xFF) ||
                          (uint8_t(xml[0]) == 0xFF && uint8_t(xml[1]) == 0xFE)))
    return true;
  // An ASCII "<" in UTF-16 or UTF-32 brings NUL bytes within the first four, even without a byte
  // order mark.
  if (xml.substr(0, 4).find('\0') != std::string_view::npos) return true;
  // Text without a declaration at its very start counts as UTF-8, the default of XML.
  if (xml.substr(0, 5) != "<?xml") return false;
  std::string_view decl = xml.substr(0, xml.find("?>"));
  size_t enc = decl.find("encoding");
  if (enc == std::string_view::npos) return false;
  size_t quote = decl.find_first_of("\"'", enc);
  if (quote == std::string_view::npos) return false;
  // Five characters hold "utf-8" whole; the shorter "utf8" comes with its closing quote, hence the
  // two quoted spellings compared below.
  std::string name(decl.substr(quote + 1, 5));
  std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(tolower(c)); });
  return name != "utf-8" && name != "utf8\"" && name != "utf8'";
}

std::string_view XmlScanner::localName() const { return LocalName(m_name); }

// Appends to out without clearing it. `plain` marks the start of the run not yet copied, so
// ordinary bytes go over in one append. In "a&amp;b" the "a" is copied at i = 1, entity adds "&"
// and returns 5, plain becomes 6, and the last append brings the "b".
void XmlScanner::decode(std::string_view raw, bool attribute, std::string& out) {
  const unsigned char poseben = attribute ? kPosebenVAtributu : kPosebenVBesedilu;
  size_t plain = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (!(kRazredi[static_cast<unsigned char>(c)] & poseben)) continue;
    out.append(raw.data() + plain, i - plain);
    plain = i + 1;
    if (c == '&') {
      // A decoded character goes straight to out and is not looked at again, so "&#10;" in an
      // attribute value stays a line feed while a written one becomes a blank.
      size_t n = entity(raw, i, out);
      if (n == 0) {
        out += '&';
      } else {
        i += n - 1;
        plain = i + 1;
      }
    } else if (c == '\r') {
      // "\r\n" counts as one line end: both bytes are passed over and a single character is
      // written.
      if (i + 1 < raw.size() && raw[i + 1] == '\n') plain = ++i + 1;
      out += attribute ? ' ' : '\n';
    } else {
      out += ' ';
    }
  }
  out.append(raw.data() + plain, raw.size() - plain);
}

// Returns the offset just past the name. The end of the input also ends a name, so callers must
// check the bounds before they read there.
size_t XmlScanner::readName(size_t at) {
  size_t end = at;
  while (end < m_xml.size() && isNameChar(m_xml[end])) ++end;
  if (end == at) fail("invalid element name", at);
  return end;
}

void XmlScanner::skipMarkup() {
  std::string_view rest = m_xml.substr(m_pos);
  size_t end;
  if (rest.substr(0, 4) == "<!--") {
    // The search starts behind the opening, so that the dashes of "<!-->" do not also serve as its
    // close.
    end = rest.find("-->", 4);
    if (end == std::string_view::npos) fail("comment is not closed", m_pos);
    end += 3;
  } else if (rest.substr(0, 2) == "<?") {
    end = rest.find("?>", 2);
    if (end == std::string_view::npos) fail("processing instruction is not closed", m_pos);
    end += 2;
  } else {
    // <!DOCTYPE ...> with an internal subset in brackets; nothing of it is used.
    int brackets = 0;
    // A ">" inside the brackets belongs to a declaration of the subset, as in <!DOCTYPE a
    // [<!ENTITY b "c">]>, and does not end the whole.
    for (end = 2; end < rest.size(); ++end) {
      char c = rest[end];
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      if (c == '>' && brackets <= 0) break;
    }
    if (end >= rest.size()) fail("document type declaration is not closed", m_pos);
    ++end;
  }
  m_pos += end;
}

void XmlScanner::readStartTag() {
  size_t nameEnd = readName(m_pos + 1);
  m_name = m_xml.substr(m_pos + 1, nameEnd - m_pos - 1);
  // The attributes belong to the latest start tag; the other tokens leave them in place.
  m_attributes.clear();
  size_t i = nameEnd;
  for (;;) {
    while (i < m_xml.size() && isSpace(m_xml[i])) ++i;
    if (i >= m_xml.size()) fail("start tag is not closed", m_start);
    char c = m_xml[i];
    if (c == '>') {
      m_selfClosing = false;
      ++i;
      break;
    }
    if (c == '/') {
      if (i + 1 >= m_xml.size() || m_xml[i + 1] != '>') fail("start tag is not closed", i);
      m_selfClosing = true;
      i += 2;
      break;
    }
    // Only the first round can meet this: i still at nameEnd means that no white space was passed
    // after the element name.
    if (i == nameEnd) fail("attribute without white space before it", i);
    size_t attrEnd = readName(i);
    std::string_view attrName = m_xml.substr(i, attrEnd - i);
    i = attrEnd;
    while (i < m_xml.size() && isSpace(m_xml[i])) ++i;
    if (i >= m_xml.size() || m_xml[i] != '=') fail("attribute without a value", i);
    ++i;
    while (i < m_xml.size() && isSpace(m_xml[i])) ++i;
    if (i >= m_xml.size() || (m_xml[i] != '"' && m_xml[i] != '\''))
      fail("attribute value not in quotes", i);
    const char quote = m_xml[i];
    size_t close = i + 1;
    while (close < m_xml.size() && m_xml[close] != quote) {
      // XML forbids a bare "<" here, and stopping at it reports a forgotten quote near its place
      // instead of swallowing the tags that follow.
      if (m_xml[close] == '<') fail("\"<\" in an attribute value", close);
      ++close;
    }
    if (close >= m_xml.size()) fail("attribute value is not closed", i);
    std::string_view value = m_xml.substr(i + 1, close - i - 1);
    m_attributes.push_back({attrName, value});
    i = close + 1;
    // At the end of the input this lets the loop go round once more, where the unclosed tag is
    // reported.
    if (i < m_xml.size() && !isSpace(m_xml[i]) && m_xml[i] != '>' && m_xml[i] != '/')
      fail("attributes without white space between them", i);
  }
  m_pos = i;
  // A self-closing tag has no end tag to pop its name, so it must not be pushed; depth() is then
  // the same before and after it.
  if (!m_selfClosing) m_open.push_back(m_name);
}

void XmlScanner::readEndTag() {
  size_t nameEnd = readName(m_pos + 2);
  m_name = m_xml.substr(m_pos + 2, nameEnd - m_pos - 2);
  size_t i = nameEnd;
  while (i < m_xml.size() && isSpace(m_xml[i])) ++i;
  if (i >= m_xml.size() || m_xml[i] != '>') fail("end tag is not closed", m_start);
  // The empty test comes first because back() on an empty vector is undefined.
  if (m_open.empty() || m_open.back() != m_name) fail("start-end tags mismatch", m_start);
  m_open.pop_back();
  m_pos = i + 1;
}

XmlScanner::Token XmlScanner::next() {
  for (;;) {
    // Set again after each skipped comment or instruction, so tokenStart() gives the token itself
    // and not the markup before it.
    m_start = m_pos;
    if (m_pos >= m_xml.size()) {
      if (!m_open.empty()) fail("the document ends inside an element", m_pos);
      return m_token = Token::End;
    }
    if (m_xml[m_pos] != '<') {
      // A text runs to the next "<" or the end of the input. A comment or CDATA section inside it
      // splits it into several Text tokens, so callers have to append rather than assign.
      size_t lt = m_xml.find('<', m_pos);
      if (lt == std::string_view::npos) lt = m_xml.size();
      m_text = m_xml.substr(m_pos, lt - m_pos);
      m_cdata = false;
      m_pos = lt;
      return m_token = Token::Text;
    }
    std::string_view rest = m_xml.substr(m_pos);
    // Must be tested before the general "<!" case below, which would take the section for a
    // document type declaration.
    if (rest.substr(0, 9) == "<![CDATA[") {
      size_t end = rest.find("]]>", 9);
      if (end == std::string_view::npos) fail("CDATA section is not closed", m_pos);
      m_text = rest.substr(9, end - 9);
      m_cdata = true;
      m_pos += end + 3;
      return m_token = Token::Text;
    }
    if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
      skipMarkup();
      continue;
    }
    if (rest.size() > 1 && rest[1] == '/') {
      readEndTag();
      return m_token = Token::EndTag;
    }
    readStartTag();
    return m_token = Token::StartTag;
  }
}

void XmlScanner::readRoot() {
  Token t;
  // Text before the root, such as line breaks or a UTF-8 byte order mark, is passed over.
  while ((t = next()) == Token::Text) {
  }
  if (t != Token::StartTag) fail("no document element found", m_start);
}

bool XmlScanner::attribute(std::string_view name, std::string& out) const {
  // Asked for every cell: names are short, so they are compared here rather than searched.
  const bool qualified = std::any_of(name.begin(), name.end(), [](char c) { return c == ':'; });
  // Comparing the tail first is cheap; the LocalName test then makes sure the colon found is the
  // first one. For "id", "r:id" matches but "a:b:id" does not.
  const auto prefixed = [&](std::string_view n) {
    // "p:name" with p free of colons, not a namespace declaration.
    if (n.size() <= name.size() || n[n.size() - name.size() - 1] != ':' ||
        n.substr(n.size() - name.size()) != name)
      return false;
    return LocalName(n) == name && n.substr(0, 6) != "xmlns:";
  };
  // Document order decides, even between a prefixed and an exact match. out is cleared only on a
  // hit and keeps its content otherwise.
  for (const auto& a : m_attributes) {
    if (a.name == name || (!qualified && prefixed(a.name))) {
      out.clear();
      decode(a.value, true, out);
      return true;
    }
  }
  return false;
}

// CDATA is copied byte for byte: "&amp;" in it stays five characters.
void XmlScanner::appendText(std::string& out) const {
  if (m_cdata)
    out += m_text;
  else
    decode(m_text, false, out);
}

void XmlScanner::readText(std::string& out) {
  // The element's own name is already on m_open, so its direct text has this depth and a child's
  // text a greater one: <a>b<c>d</c>e</a> gives "be". Not for a self-closing tag, which is not on
  // the stack: reading would run on to the end of its parent.
  const size_t depth = m_open.size();
  for (;;) {
    Token t = next();
    if (t == Token::Text) {
      if (m_open.size() == depth) appendText(out);
    } else if (t == Token::EndTag) {
      if (m_open.size() < depth) return;
    } else if (t == Token::End) {
      // While an element is open next() throws by itself, so End arrives here only if none was
      // open at the call.
      fail("the document ends inside an element", m_pos);
    }
  }
}

void XmlScanner::skipElement() {
  // m_selfClosing keeps its value through later texts and end tags, so it counts only while the
  // current token is the start tag.
  if (m_token == Token::StartTag && m_selfClosing) return;
  const size_t depth = m_open.size();
  for (;;) {
    Token t = next();
    if (t == Token::EndTag && m_open.size() < depth) return;
    if (t == Token::End) fail("the document ends inside an element", m_pos);
  }
}

}  // namespace kelmor::xlsx
