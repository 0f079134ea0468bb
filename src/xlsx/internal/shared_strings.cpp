/*
 * Loads the shared string table, hands out texts by index, adds new ones and writes the table
 * back. Entries keep their positions throughout, because an index is how a text is referred to.
 * m_texts has the plain text of each entry, while m_rich has the inner XML of formatted entries
 * under the same index. parse must come before the first add, which builds its lookup table once
 * from what is loaded by then.
 */
#include "xlsx/internal/shared_strings.h"

#include "xlsx/internal/tag_writer.h"
#include "xlsx/internal/xml_scanner.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

namespace {

// The plain text of an <si> or <is>: its <t>, or the <t> of every run; phonetic runs do not count.
std::string plainText(pugi::xml_node si) {
  std::string out;
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
    if (xml::is(c, "t"))
      out += c.text().get();
    else if (xml::is(c, "r"))
      out += xml::child(c, "t").text().get();
  }
  return DecodeXmlText(out);
}

}  // namespace

void SharedStrings::parse(std::string_view bytes, const std::string& label, size_t maxEntries) {
  const std::string part = "sharedStrings";
  std::string converted;
  // converted is declared outside the try block because bytes becomes a view into it, and the
  // scanner and readEntry go on using that view.
  if (NeedsUtf8Conversion(bytes)) bytes = converted = xml::toUtf8(bytes, label, part);
  try {
    XmlScanner s(bytes);
    s.readRoot();
    XmlScanner::Token t;
    if (s.localName() != "sst")
      throw XlsxError(XlsxError::Kind::Damaged, label,
                      "the shared string part is not a string table");
    m_prefix = xml::prefixOf(s.name());
    m_rootAttributes.clear();
    s.forEachAttribute([&](std::string_view name, std::string_view value) {
      // serialize writes its own uniqueCount, so a kept one would appear twice; the old counts
      // would also be stale after an add.
      if (name == "count" || name == "uniqueCount") return;
      m_rootAttributes.append(" ").append(name).append("=\"");
      AppendXmlAttribute(m_rootAttributes, value);
      m_rootAttributes += '"';
    });
    // A self-closing root has no end tag for the loop below to stop at.
    if (s.selfClosing()) return;
    std::string text;
    // Children are consumed together with their end tags, so the end tag seen here is that of the
    // root.
    while ((t = s.next()) != XmlScanner::Token::EndTag) {
      if (t != XmlScanner::Token::StartTag) continue;
      if (s.localName() != "si") {
        s.skipElement();
        continue;
      }
      // Checked before the entry is read: with a limit of 2, two entries pass and the third
      // throws.
      if (m_texts.size() >= maxEntries)
        throw XlsxError(
            XlsxError::Kind::TooLarge, label,
            "the shared string table has more than " + std::to_string(maxEntries) + " entries");
      readEntry(s, bytes, label, text);
    }
  } catch (const XmlScanError& e) {
    throw XlsxError(XlsxError::Kind::Damaged, label,
                    "part " + part + " is not well-formed XML (" + e.what() + " at byte " +
                        std::to_string(e.offset) + ")");
  }
}

// Reads one entry, with the scanner on its start tag, and leaves the scanner behind its end. text
// is a scratch buffer reused between entries, and bytes must be the buffer being scanned, since
// positions in it are used to cut out the entry.
void SharedStrings::readEntry(XmlScanner& s, std::string_view bytes, const std::string& label,
                              std::string& text) {
  const size_t start = s.tokenStart();
  text.clear();
  bool rich = false;
  if (!s.selfClosing()) {
    XmlScanner::Token t;
    while ((t = s.next()) != XmlScanner::Token::EndTag) {
      if (t != XmlScanner::Token::StartTag) continue;
      if (s.localName() == "t" && !s.selfClosing()) {
        s.readText(text);
        continue;
      }
      // Any child other than <t>, phonetic ones included, makes the entry rich, so its markup is
      // kept and not reduced to text.
      rich = rich || s.localName() != "t";
      s.skipElement();
    }
  }
  if (!rich) {
    m_texts.push_back(DecodeXmlText(text));
    return;
  }
  // A formatted entry is rare: pugixml reads it, so that it is written back as it always was.
  pugi::xml_document doc;
  // Cut out of the part, the entry lacks the root's namespace declarations; pugixml does not
  // resolve prefixes, so it still parses.
  xml::load(doc, bytes.substr(start, s.position() - start), label, "sharedStrings");
  pugi::xml_node si = doc.document_element();
  std::string inner;
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) inner += xml::print(c);
  // The size before the push is the index this entry is about to get, so m_rich must be filled
  // first.
  m_rich.emplace(uint32_t(m_texts.size()), std::move(inner));
  m_texts.push_back(plainText(si));
}

// An index past the end gives an empty text instead of an error; the static string keeps the
// returned reference valid.
const std::string& SharedStrings::text(uint32_t index) const {
  static const std::string empty;
  return index < m_texts.size() ? m_texts[index] : empty;
}

// Returns the index of an equal plain entry or appends one. Formatted entries are left out of the
// lookup, so new text does not pick up their formatting: with plain "a" and formatted "b" loaded,
// adding "a" gives 0 and adding "b" gives 2, both times.
uint32_t SharedStrings::add(std::string_view text) {
  if (!m_lookupBuilt) {
    m_lookup.reserve(m_texts.size() * 2);
    for (uint32_t i = 0; i < m_texts.size(); ++i)
      if (!m_rich.count(i)) m_lookup.emplace(m_texts[i], i);
    m_lookupBuilt = true;
  }
  auto it = m_lookup.find(text);
  if (it != m_lookup.end()) return it->second;
  uint32_t index = uint32_t(m_texts.size());
  m_texts.emplace_back(text);
  m_lookup.emplace(m_texts.back(), index);
  return index;
}

std::string SharedStrings::serialize() const {
  std::string out(xml::kDeclaration);
  out.reserve(m_texts.size() * 24);
  TagWriter w(out, m_prefix);
  w.begin("sst").raw(m_rootAttributes).attr("uniqueCount", m_texts.size()).content();
  for (uint32_t i = 0; i < m_texts.size(); ++i) {
    w.begin("si").content();
    auto rich = m_rich.find(i);
    if (rich != m_rich.end()) {
      // This is markup already, so it goes out unescaped.
      w.raw(rich->second);
    } else {
      const std::string& t = m_texts[i];
      // Without xml:space="preserve" a reader may drop such whitespace. " a" and "a\nb" get the
      // attribute, "a b" does not.
      bool keepSpace = !t.empty() && (t.front() == ' ' || t.back() == ' ' ||
                                      t.find_first_of("\n\t") != std::string::npos);
      w.begin("t");
      if (keepSpace) w.attr("xml:space", "preserve");
      w.content().text(t).end("t");
    }
    w.end("si");
  }
  w.end("sst");
  return out;
}

}  // namespace kelmor::xlsx
