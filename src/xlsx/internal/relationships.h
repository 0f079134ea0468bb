#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::xlsx {

// The package name of a relationship target: absolute ("/xl/a.xml") or relative to the folder
// `base` ("xl/"); ".." and "." are resolved and cannot climb above the package root.
std::string ResolvePartName(const std::string& base, std::string_view target);
// The folder of a part with its slash ("xl/" for "xl/workbook.xml"); empty at the root.
std::string FolderOf(const std::string& part);
// The relationships part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string RelationshipsPartOf(const std::string& part);

// One relationships (.rels) part: the parts that its source part refers to, by id and type.
// Changes keep everything else in the part as it was read.
class Relationships {
 public:
  struct Entry {
    std::string id;
    std::string type;
    std::string target;  // as written, relative to the source part's folder
  };

  // Throws XlsxError naming `label` and `part` when the part is not XML.
  static Relationships parse(std::string_view bytes, const std::string& label,
                             const std::string& part);

  // The relationships to parts of the package, in file order (external links are left out).
  std::vector<Entry> internalEntries() const;
  // The target of the first internal relationship whose type ends with `typeSuffix`
  // ("/styles"); empty when there is none.
  std::string targetOfType(std::string_view typeSuffix) const;
  // Adds a relationship and returns its new id ("rId" and one more than the highest).
  std::string add(std::string_view type, std::string_view target);
  void remove(std::string_view id);
  std::string serialize() const;

 private:
  pugi::xml_document m_doc;
};

}  // namespace kelmor::xlsx
