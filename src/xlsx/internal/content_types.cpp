/*
 * Edits the list of content types on a parsed XML tree and prints the tree back to text. Callers
 * name a part without a leading slash, the XML names it with one, so both edits add it.
 * addOverride appends without looking for an earlier entry of the same part.
 */
#include "xlsx/internal/content_types.h"

#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

ContentTypes ContentTypes::parse(std::string_view bytes, const std::string& label) {
  ContentTypes types;
  xml::load(types.m_doc, bytes, label, kPart);
  return types;
}

void ContentTypes::addOverride(const std::string& part, std::string_view contentType) {
  pugi::xml_node root = m_doc.document_element();
  // The root's prefix goes before the name so that the new element matches the document's own way
  // of naming elements.
  pugi::xml_node o = root.append_child((xml::prefixOf(root) + "Override").c_str());
  o.append_attribute("PartName") = ("/" + part).c_str();
  o.append_attribute("ContentType") = std::string(contentType).c_str();
}

void ContentTypes::removeOverride(const std::string& part) {
  pugi::xml_node root = m_doc.document_element();
  for (pugi::xml_node o = root.first_child(); o; o = o.next_sibling())
    if (xml::value(o, "PartName") == "/" + part) {
      // The loop must end here, because o is no longer a node to step on from. One call removes
      // one entry; an unknown part changes nothing.
      root.remove_child(o);
      return;
    }
}

std::string ContentTypes::serialize() const { return xml::printDocument(m_doc); }

}  // namespace kelmor::xlsx
