#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::xlsx {

// A flaw that makes the text no XML; `offset` is the byte where it was found.
struct XmlScanError : std::runtime_error {
  XmlScanError(const char* what, size_t at) : std::runtime_error(what), offset(at) {}
  size_t offset;
};

// True when the text is not UTF-8 but in another encoding that pugixml converts (a byte order
// mark or the NUL bytes of UTF-16 or UTF-32, or another encoding declared); the scanner reads
// UTF-8 only.
bool NeedsUtf8Conversion(std::string_view xml);

// A forward-only reader of XML text, for the large parts (sheet data, shared strings), which it
// reads without building a tree. It checks that tags nest; texts and attribute values are
// decoded as pugixml decodes them with its default options (the five named entities and
// character references, line ends as "\n", white space in attribute values as blanks).
// Comments, processing instructions and a document type declaration are skipped, its entities
// never expanded. Throws XmlScanError.
class XmlScanner {
 public:
  enum class Token { StartTag, EndTag, Text, End };

  explicit XmlScanner(std::string_view xml) : m_xml(xml) {}

  Token next();
  // Moves to the root element's start tag.
  void readRoot();
  Token token() const { return m_token; }

  // The tag's qualified name ("x:row") and its name without the prefix.
  std::string_view name() const { return m_name; }
  std::string_view localName() const;
  // True for a start tag that closes itself (<c r="A1"/>): no end tag follows.
  bool selfClosing() const { return m_selfClosing; }
  // The first attribute of the start tag whose name, or whose name without its prefix (other
  // than xmlns:), is `name`, decoded into `out`; false when there is none.
  bool attribute(std::string_view name, std::string& out) const;
  // Calls f(qualifiedName, decodedValue) for every attribute of the start tag, in order.
  template <typename F>
  void forEachAttribute(F f) const {
    std::string value;
    for (const auto& a : m_attributes) {
      value.clear();
      decode(a.value, true, value);
      f(a.name, std::string_view(value));
    }
  }
  // Appends the decoded text of a Text token.
  void appendText(std::string& out) const;

  // After a start tag: the element's direct text (CDATA included), its child elements skipped;
  // leaves the scanner on the element's end tag.
  void readText(std::string& out);
  // After a start tag: skips the element through its end tag.
  void skipElement();

  // Where the current token starts and where the next one starts, as byte offsets.
  size_t tokenStart() const { return m_start; }
  size_t position() const { return m_pos; }
  size_t depth() const { return m_open.size(); }

 private:
  struct Attribute {
    std::string_view name;
    std::string_view value;  // as written, between the quotes
  };

  [[noreturn]] void fail(const char* what, size_t at) const { throw XmlScanError(what, at); }
  void readStartTag();
  void readEndTag();
  void skipMarkup();  // <!-- -->, <? ?>, <!DOCTYPE ...>
  size_t readName(size_t at);
  static void decode(std::string_view raw, bool attribute, std::string& out);

  std::string_view m_xml;
  size_t m_pos = 0;
  size_t m_start = 0;
  Token m_token = Token::End;
  std::string_view m_name;
  bool m_selfClosing = false;
  bool m_cdata = false;
  std::string_view m_text;
  std::vector<Attribute> m_attributes;
  std::vector<std::string_view> m_open;  // names of the elements open around the position
};

}  // namespace kelmor::xlsx
