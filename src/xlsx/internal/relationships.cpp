/*
 * Reads and edits relationship parts and works out the part names they refer to. A Relationships
 * object keeps the parsed XML document as its only state: queries walk it afresh, add and remove
 * change it in place, and serialize prints it whole. Targets come back as written, so a caller
 * passes them through ResolvePartName with the FolderOf the source part to get a package name.
 */
#include "xlsx/internal/relationships.h"

#include <algorithm>

#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

// base is joined as it stands, so it must end in a slash or be empty. With "xl/worksheets/" and
// "../media/a.png", the ".." drops "worksheets" and the result is "xl/media/a.png".
std::string ResolvePartName(const std::string& base, std::string_view target) {
  std::string path = !target.empty() && target[0] == '/' ? std::string(target.substr(1))
                                                         : base + std::string(target);
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string FolderOf(const std::string& part) {
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// An empty part name gives "_rels/.rels", the relationships of the package itself.
std::string RelationshipsPartOf(const std::string& part) {
  size_t slash = part.rfind('/');
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return FolderOf(part) + "_rels/" + name + ".rels";
}

Relationships Relationships::parse(std::string_view bytes, const std::string& label,
                                   const std::string& part) {
  Relationships rels;
  xml::load(rels.m_doc, bytes, label, part);
  return rels;
}

// The entries hold copies of the strings, so they stay usable after add or remove changes the
// document.
std::vector<Relationships::Entry> Relationships::internalEntries() const {
  std::vector<Entry> out;
  for (pugi::xml_node r = m_doc.document_element().first_child(); r; r = r.next_sibling())
    if (xml::is(r, "Relationship") && xml::value(r, "TargetMode") != "External")
      out.push_back({std::string(xml::value(r, "Id")), std::string(xml::value(r, "Type")),
                     std::string(xml::value(r, "Target"))});
  return out;
}

std::string Relationships::targetOfType(std::string_view typeSuffix) const {
  std::string found;
  for (const Entry& e : internalEntries()) {
    std::string_view type = e.type;
    // The size test keeps the subtraction from wrapping below zero when the type is shorter than
    // the suffix.
    if (type.size() >= typeSuffix.size() &&
        type.substr(type.size() - typeSuffix.size()) == typeSuffix)
      found = e.target;  // the last one counts, as it always has
  }
  return found;
}

std::string Relationships::add(std::string_view type, std::string_view target) {
  pugi::xml_node root = m_doc.document_element();
  long maxId = 0;
  // Looks at external relationships too, because ids must be unique across the whole part. With
  // rId2 and rId7 the new id is rId8; gaps are not filled.
  for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
    std::string_view id = xml::value(r, "Id");
    if (id.substr(0, 3) == "rId") maxId = std::max(maxId, xml::integer(id.substr(3), 0));
  }
  std::string id = "rId" + std::to_string(maxId + 1);
  // The new element takes the root's prefix so that it lands in the same namespace as its
  // siblings.
  pugi::xml_node rel = root.append_child((xml::prefixOf(root) + "Relationship").c_str());
  rel.append_attribute("Id") = id.c_str();
  rel.append_attribute("Type") = std::string(type).c_str();
  rel.append_attribute("Target") = std::string(target).c_str();
  return id;
}

void Relationships::remove(std::string_view id) {
  pugi::xml_node root = m_doc.document_element();
  for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling())
    if (xml::value(r, "Id") == id) {
      // The loop must end here, since r no longer refers to a live node to step on from. An
      // unknown id changes nothing.
      root.remove_child(r);
      return;
    }
}

std::string Relationships::serialize() const { return xml::printDocument(m_doc); }

}  // namespace kelmor::xlsx
