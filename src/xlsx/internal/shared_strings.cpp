#include "xlsx/internal/shared_strings.h"

#include "xlsx/internal/tag_writer.h"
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

bool isRich(pugi::xml_node si) {
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && !xml::is(c, "t")) return true;
  return false;
}

}  // namespace

namespace {

// Counts the <si> start tags (with any prefix) without building a tree, so that a giant table
// is refused before it takes the memory a tree of it would need.
size_t countEntries(std::string_view xml) {
  size_t n = 0;
  for (size_t i = xml.find("si"); i != std::string_view::npos; i = xml.find("si", i + 2)) {
    if (i == 0 || i + 2 >= xml.size()) continue;
    char before = xml[i - 1], after = xml[i + 2];
    if ((before == '<' || before == ':') && (after == '>' || after == '/' || after == ' ' ||
                                             after == '\t' || after == '\n' || after == '\r'))
      ++n;
  }
  return n;
}

}  // namespace

void SharedStrings::parse(std::string_view bytes, const std::string& label, size_t maxEntries) {
  if (countEntries(bytes) > maxEntries)
    throw XlsxError(label + ": the shared string table has more than " +
                    std::to_string(maxEntries) + " entries");
  pugi::xml_document doc;
  xml::load(doc, bytes, label, "sharedStrings");
  pugi::xml_node root = doc.document_element();
  if (!xml::is(root, "sst"))
    throw XlsxError(label + ": the shared string part is not a string table");
  m_prefix = xml::prefixOf(root);
  m_rootAttributes = xml::rootAttributes(root, {"count", "uniqueCount"});
  for (pugi::xml_node si = xml::child(root, "si"); si; si = xml::next(si, "si")) {
    if (m_texts.size() >= maxEntries)
      throw XlsxError(label + ": the shared string table has more than " +
                      std::to_string(maxEntries) + " entries");
    if (isRich(si)) {
      std::string inner;
      for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) inner += xml::print(c);
      m_rich.emplace(uint32_t(m_texts.size()), std::move(inner));
    }
    m_texts.push_back(plainText(si));
  }
}

const std::string& SharedStrings::text(uint32_t index) const {
  static const std::string empty;
  return index < m_texts.size() ? m_texts[index] : empty;
}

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
      w.raw(rich->second);
    } else {
      const std::string& t = m_texts[i];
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
