/*
 * Edits the XML elements that hold a sheet's protection, allowed-edit ranges and page setup,
 * directly in the document that Worksheet keeps. Elements are fetched through
 * Worksheet::element(), which creates a missing one at its schema position, or through
 * findElement() where a missing one should stay missing. Page settings that are switched off are
 * taken out again, along with the elements this leaves empty.
 */
#include "xlsx/internal/sheet_settings.h"

#include <pugixml.hpp>

#include "xlsx/internal/worksheet.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

namespace {

// The value is copied into a std::string because pugixml reads up to a terminating zero, which a
// string_view need not have.
void setAttribute(pugi::xml_node node, const char* name, std::string_view value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(std::string(value).c_str());
}

// Removes an attribute, then the element itself when nothing is left in it.
void dropAttribute(pugi::xml_node node, const char* name) {
  // findElement() and xml::child() hand in a null node when the element is missing; then there is
  // nothing to drop.
  if (!node) return;
  node.remove_attribute(name);
  if (!node.first_attribute() && !node.first_child()) node.parent().remove_child(node);
}

std::string inches(double v) {
  std::string out;
  xml::appendNumber(out, v);
  return out;
}

}  // namespace

void ProtectSheet(Worksheet& sheet, const SheetPassword* password) {
  // The element is reused but emptied first, so the hash attributes of an earlier password cannot
  // survive a call without one.
  pugi::xml_node p = sheet.element("sheetProtection");
  while (p.first_attribute()) p.remove_attribute(p.first_attribute());
  if (password) {
    p.append_attribute("algorithmName") = "SHA-512";
    p.append_attribute("hashValue") = password->hash.c_str();
    p.append_attribute("saltValue") = password->salt.c_str();
    p.append_attribute("spinCount") = password->spinCount;
  }
  p.append_attribute("sheet") = "1";
  p.append_attribute("objects") = "1";
  p.append_attribute("scenarios") = "1";
}

void AddProtectedRange(Worksheet& sheet, std::string_view title, std::string_view sqref) {
  pugi::xml_node ranges = sheet.element("protectedRanges");
  pugi::xml_node r = ranges.append_child((sheet.prefix() + "protectedRange").c_str());
  r.append_attribute("sqref") = std::string(sqref).c_str();
  r.append_attribute("name") = std::string(title).c_str();
}

void ApplyPageSetup(Worksheet& sheet, const PageSetup& setup) {
  // One positive page count is enough to turn fitting on; the other may be 0.
  const bool fit = setup.fitToWidth > 0 || setup.fitToHeight > 0;
  if (fit) {
    pugi::xml_node pr = sheet.element("sheetPr");
    pugi::xml_node fitPr = xml::child(pr, "pageSetUpPr");
    // pageSetUpPr is the last child sheetPr may have.
    if (!fitPr) fitPr = pr.append_child((sheet.prefix() + "pageSetUpPr").c_str());
    setAttribute(fitPr, "fitToPage", "1");
  } else if (pugi::xml_node pr = sheet.findElement("sheetPr")) {
    dropAttribute(xml::child(pr, "pageSetUpPr"), "fitToPage");
    // A sheetPr that held just a pageSetUpPr with fitToPage="1" loses that child first and is then
    // removed itself; one with other content stays.
    if (!pr.first_attribute() && !pr.first_child()) sheet.removeElement("sheetPr");
  }

  // element() is called just for the switched-on case, since it would otherwise create an empty
  // printOptions.
  if (setup.centerHorizontally)
    setAttribute(sheet.element("printOptions"), "horizontalCentered", "1");
  else
    dropAttribute(sheet.findElement("printOptions"), "horizontalCentered");

  pugi::xml_node margins = sheet.element("pageMargins");
  setAttribute(margins, "left", inches(setup.marginLeft));
  setAttribute(margins, "right", inches(setup.marginRight));
  setAttribute(margins, "top", inches(setup.marginTop));
  setAttribute(margins, "bottom", inches(setup.marginBottom));
  setAttribute(margins, "header", inches(setup.marginHeader));
  setAttribute(margins, "footer", inches(setup.marginFooter));

  pugi::xml_node page = sheet.element("pageSetup");
  setAttribute(page, "paperSize", std::to_string(setup.paperSize));
  setAttribute(page, "orientation",
               setup.orientation == Orientation::Landscape ? "landscape" : "portrait");
  // Both are written: the file format reads a missing one as 1 page.
  setAttribute(page, "fitToWidth", std::to_string(setup.fitToWidth));
  setAttribute(page, "fitToHeight", std::to_string(setup.fitToHeight));
}

}  // namespace kelmor::xlsx
