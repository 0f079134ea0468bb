#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelmor::xlsx {

class XmlScanner;

// The workbook's table of cell texts. Indexes never change once given out (other sheets of the
// workbook refer to them); a new text reuses an equal plain entry. Formatted (rich) entries are
// written back as they were read.
class SharedStrings {
 public:
  // Throws XlsxError naming `label` for broken XML or more than `maxEntries` entries.
  void parse(std::string_view xml, const std::string& label, size_t maxEntries);
  std::string serialize() const;

  size_t size() const { return m_texts.size(); }
  // The plain text of an entry; empty for an index the table does not have.
  const std::string& text(uint32_t index) const;
  uint32_t add(std::string_view text);

 private:
  // One <si>, from its start tag on.
  void readEntry(XmlScanner& s, std::string_view bytes, const std::string& label,
                 std::string& text);

  std::deque<std::string> m_texts;
  std::unordered_map<uint32_t, std::string> m_rich;         // index -> the entry's inner XML
  std::unordered_map<std::string_view, uint32_t> m_lookup;  // built on first add
  bool m_lookupBuilt = false;
  std::string m_rootAttributes =
      " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  std::string m_prefix;
};

}  // namespace kelmor::xlsx
