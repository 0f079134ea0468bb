#pragma once

#include <charconv>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "xlsx/internal/xml_text.h"
#include "xlsx/xlsx_error.h"

// Helpers over pugixml for parts that may use a namespace prefix ("x:row"): elements and
// attributes are found by their local name.
namespace kelmor::xlsx::xml {

inline pugi::xml_node child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

inline pugi::xml_node next(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.next_sibling(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

inline bool is(pugi::xml_node node, std::string_view local) {
  return node.type() == pugi::node_element && LocalName(node.name()) == local;
}

// An attribute by local name; "r:id" style qualified names are matched exactly when asked for.
inline pugi::xml_attribute attr(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    if (name == local || (local.find(':') == std::string_view::npos && LocalName(name) == local &&
                          name.substr(0, 6) != "xmlns:"))
      return a;
  }
  return {};
}

inline std::string_view value(pugi::xml_node node, std::string_view local) {
  return attr(node, local).value();
}

inline bool flag(pugi::xml_node node, std::string_view local, bool fallback = false) {
  std::string_view v = value(node, local);
  if (v.empty()) return fallback;
  return v == "1" || v == "true";
}

inline long integer(std::string_view text, long fallback) {
  long v = fallback;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  return res.ec == std::errc() ? v : fallback;
}

inline double number(std::string_view text, double fallback) {
  double v = fallback;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  return res.ec == std::errc() ? v : fallback;
}

// Parses a part, throwing XlsxError that names the file and the part when it is not XML.
inline void load(pugi::xml_document& doc, std::string_view bytes, const std::string& label,
                 const std::string& part,
                 unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single) {
  pugi::xml_parse_result res =
      doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
  if (!res)
    throw XlsxError(XlsxError::Kind::Damaged, label,
                    "part " + part + " is not well-formed XML (" + res.description() + " at byte " +
                        std::to_string(res.offset) + ")");
  if (!doc.document_element())
    throw XlsxError(XlsxError::Kind::Damaged, label, "part " + part + " has no root element");
}

// The node printed as XML without indentation.
inline std::string print(pugi::xml_node node) {
  struct Writer : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } w;
  node.print(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return w.out;
}

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A whole part: the declaration and the root element.
inline std::string printDocument(const pugi::xml_document& doc) {
  return std::string(kDeclaration) + print(doc.document_element());
}

// The part read by pugixml and printed again in UTF-8, whatever its encoding was.
inline std::string toUtf8(std::string_view bytes, const std::string& label,
                          const std::string& part) {
  pugi::xml_document doc;
  load(doc, bytes, label, part);
  return printDocument(doc);
}

inline std::string rootAttributes(pugi::xml_node root,
                                  std::initializer_list<std::string_view> skip = {}) {
  std::string out;
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    bool skipped = false;
    for (auto s : skip) skipped = skipped || s == a.name();
    if (skipped) continue;
    out += ' ';
    out += a.name();
    out += "=\"";
    AppendXmlAttribute(out, a.value());
    out += '"';
  }
  return out;
}

// "x:" when the element's name has a prefix, else empty.
inline std::string prefixOf(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

inline std::string prefixOf(pugi::xml_node root) { return prefixOf(std::string_view(root.name())); }

inline void appendNumber(std::string& out, double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(res.ptr - buf));
}

inline void appendInt(std::string& out, long v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, size_t(res.ptr - buf));
}

}  // namespace kelmor::xlsx::xml
