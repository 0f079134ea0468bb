#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace kelmor::xlsx {

// The package's [Content_Types].xml: the content type of every part, by extension or by name.
// Changes keep everything else in the part as it was read.
class ContentTypes {
 public:
  static constexpr char kPart[] = "[Content_Types].xml";

  // Throws XlsxError naming `label` when the part is not XML.
  static ContentTypes parse(std::string_view bytes, const std::string& label);

  // Names the content type of one part ("xl/styles.xml").
  void addOverride(const std::string& part, std::string_view contentType);
  void removeOverride(const std::string& part);
  std::string serialize() const;

 private:
  pugi::xml_document m_doc;
};

}  // namespace kelmor::xlsx
