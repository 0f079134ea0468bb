#pragma once

#include <string>
#include <string_view>

#include "xlsx/internal/xml_text.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

// Writes XML elements into a string, every element name with the part's namespace prefix
// ("x:" or none). A start tag is begun, given its attributes, and finished either empty ("/>")
// or with content that an end tag closes:
//   w.begin("col").attr("min", 1).flag("hidden", true).empty();  // <col min="1" hidden="1"/>
class TagWriter {
 public:
  TagWriter(std::string& out, std::string_view prefix) : m_out(out), m_prefix(prefix) {}

  TagWriter& begin(std::string_view name) {
    m_out += '<';
    m_out += m_prefix;
    m_out += name;
    return *this;
  }
  // An attribute whose value is escaped.
  TagWriter& attr(std::string_view name, std::string_view value) {
    startAttr(name);
    AppendXmlAttribute(m_out, value);
    m_out += '"';
    return *this;
  }
  TagWriter& attr(std::string_view name, const char* value) {
    return attr(name, std::string_view(value));
  }
  TagWriter& attr(std::string_view name, const std::string& value) {
    return attr(name, std::string_view(value));
  }
  TagWriter& attr(std::string_view name, long value) {
    startAttr(name);
    xml::appendInt(m_out, value);
    m_out += '"';
    return *this;
  }
  TagWriter& attr(std::string_view name, int value) { return attr(name, long(value)); }
  TagWriter& attr(std::string_view name, unsigned value) { return attr(name, long(value)); }
  TagWriter& attr(std::string_view name, size_t value) { return attr(name, long(value)); }
  TagWriter& attr(std::string_view name, double value) {
    startAttr(name);
    xml::appendNumber(m_out, value);
    m_out += '"';
    return *this;
  }
  // name="1" when `on`, nothing otherwise.
  TagWriter& flag(std::string_view name, bool on) {
    if (on) {
      startAttr(name);
      m_out += "1\"";
    }
    return *this;
  }
  // Text already in XML form (attributes kept as they were read).
  TagWriter& raw(std::string_view xml) {
    m_out += xml;
    return *this;
  }

  void empty() { m_out += "/>"; }
  // Ends the start tag; content and end(name) follow.
  TagWriter& content() {
    m_out += '>';
    return *this;
  }
  TagWriter& text(std::string_view text) {
    AppendXmlText(m_out, text);
    return *this;
  }
  void end(std::string_view name) {
    m_out += "</";
    m_out += m_prefix;
    m_out += name;
    m_out += '>';
  }
  // <name>text</name>
  void element(std::string_view name, std::string_view text) {
    begin(name).content().text(text).end(name);
  }

  std::string& out() { return m_out; }
  std::string_view prefix() const { return m_prefix; }

 private:
  void startAttr(std::string_view name) {
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
  }

  std::string& m_out;
  std::string_view m_prefix;
};

}  // namespace kelmor::xlsx
