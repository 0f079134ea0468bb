/*
 * Opens a workbook package, keeps the active sheet, the styles, the shared strings and the
 * workbook part parsed in memory, and turns edits into changes of those. open, openBytes and
 * create all end in Impl::load, which parses the parts and registers callbacks that write them
 * again when the package needs their bytes. Cell, format, page and protection calls act on the
 * active sheet alone; activate stores that sheet and parses another in its place. Cells refer to
 * texts and styles by index, so a change adds an entry and repoints the cell. updateParts has to
 * run before the archive is built.
 */
#include "xlsx/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <unordered_map>

#include "xlsx/internal/content_types.h"
#include "xlsx/internal/formula_refs.h"
#include "xlsx/internal/package.h"
#include "xlsx/internal/password_hash.h"
#include "xlsx/internal/relationships.h"
#include "xlsx/internal/shared_strings.h"
#include "xlsx/internal/sheet_settings.h"
#include "xlsx/internal/styles.h"
#include "xlsx/internal/worksheet.h"
#include "xlsx/internal/xml_util.h"
#include "xlsx/number_format.h"

namespace kelmor::xlsx {

namespace {

// Bound to the prefix "r" in the workbook part that create writes, where the sheet element carries
// its r:id.
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// This and the next three constants are what load hands to ensurePart when a workbook names no
// styles or shared strings part.
constexpr char kStylesType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr char kStringsType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr char kStylesContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr char kStringsContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
// Rounds for hashes made here. The count is stored beside each hash and read back for checking, so
// changing it leaves sheets protected earlier checkable.
constexpr uint32_t kSpinCount = 100000;
// A file may ask for any number of hash rounds; beyond this, checking would hang the program.
constexpr long kMaxSpinCount = 10'000'000;
// Excel's own limit for the text of one cell, counted in characters; setText repeats the number in
// its message.
constexpr size_t kMaxCellText = 32767;
// Bounds restyle when it must touch cells one by one, since that creates every missing cell of the
// range.
constexpr long long kMaxCellsPerCall = 5'000'000;

// Excel's reading of typed text as a number: an optional sign, digits with "." as decimal point,
// an optional exponent, blanks around. No grouping, no "inf" or "nan".
std::optional<double> readNumber(std::string_view text) {
  // Blanks are trimmed first, so " 12 " is a number, while "1 2" fails later because a blank is
  // left in the middle.
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  size_t e = text.find_last_not_of(' ');
  std::string_view t = text.substr(b, e - b + 1);
  size_t i = 0;
  bool negative = false;
  // The sign is taken off here because std::from_chars accepts no leading "+"; the value is
  // negated at the end instead.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  size_t start = i;
  // Counts digits on both sides of the point, so ".5" and "5." pass while "." and "-" do not.
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // An exponent mark needs digits after it: "1e5" is 100000, but "1e" and "1e+" stay text.
    if (i == expStart) return std::nullopt;
  }
  // Anything left over means text, for example the comma in "1,5" or the "%" in "5%".
  if (i != t.size()) return std::nullopt;
  double v = 0;
  auto res = std::from_chars(t.data() + start, t.data() + t.size(), v);
  // A value beyond the range of double, such as "1e999", is refused here, so setValue keeps it as
  // text.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v))
    return std::nullopt;
  return negative ? -v : v;
}

// The empty string stands for no explicit alignment; it is what the default branch gives for the
// remaining values.
const char* horizontalName(HAlign a) {
  switch (a) {
    case HAlign::Left:
      return "left";
    case HAlign::Center:
      return "center";
    case HAlign::Right:
      return "right";
    default:
      return "";
  }
}

const char* verticalName(VAlign a) {
  switch (a) {
    case VAlign::Top:
      return "top";
    case VAlign::Center:
      return "center";
    default:
      return "";  // bottom is the default
  }
}

// Turns the width in the file into the characters a user sees, to two decimals: 9.140625 gives
// (63.984375 - 5) / 7 = 8.426, shown as 8.43. Very narrow widths, where the subtraction goes below
// zero, give 0.
double charsFromStored(double stored) {
  if (stored <= 0) return 0;
  return std::max(0.0, std::round((stored * 7 - 5) / 7 * 100) / 100);
}

// Inverse of charsFromStored up to rounding, cut down to whole 256ths: 8.43 gives 64.01 / 7 =
// 9.1443, stored as 2340 / 256 = 9.140625, which reads back as 8.43.
double storedFromChars(double chars) {
  if (chars <= 0) return 0;
  return std::floor((chars * 7 + 5) / 7 * 256) / 256;
}

// The line height Excel gives a font size: 15 points for 11-point text.
double lineHeight(double size) { return std::round(size * 15.0 / 11.0 * 4) / 4; }

// Looks at the line style of the four sides only; colours and any other border parts do not count.
bool thinBox(const Border& b) {
  return b.left.style == "thin" && b.right.style == "thin" && b.top.style == "thin" &&
         b.bottom.style == "thin";
}

// Working byte by byte is enough for UTF-8, because no byte of a multi-byte character equals one
// of these ASCII characters.
bool isValidSheetNameChar(char c) {
  return std::string_view(":\\/?*[]").find(c) == std::string_view::npos;
}

}  // namespace

// Held through a unique_ptr, so its address stays the same when a Workbook is moved. The callbacks
// given to the package capture `this` and depend on that.
struct Workbook::Impl {
  // Fills the object from a package; the other members expect it to have succeeded once.
  void load(Package pkg, const ReadLimits& limits);
  // The workbook part named by the package's relationships, parsed.
  void locateWorkbook();
  // The active sheet's node and part, and the parts of the styles and the shared strings.
  void locateActiveSheet(const std::vector<Relationships::Entry>& rels);
  // The part of a <sheet> of the workbook part; empty when its relationship is missing.
  std::string partOfSheet(pugi::xml_node sheetNode,
                          const std::vector<Relationships::Entry>& rels) const;
  // Makes `node` the active sheet: the sheet active so far is written into its part.
  void activate(pugi::xml_node node);
  // The sheets in document order, which is the order of the tabs and the numbering activeTab uses.
  std::vector<pugi::xml_node> sheetNodes() const;
  // Throws XlsxError when `name` cannot name a sheet beside the others (`self` excepted).
  void checkSheetName(std::string_view name, pugi::xml_node self) const;
  // Builds the error without throwing it, so callers write `throw fail(...)`.
  XlsxError fail(XlsxError::Kind kind, const std::string& what) const;
  // Called before each archive is built, by toBytes and saveAs.
  void updateParts();
  // Rows and columns count from 1; throws XlsxError outside the sheet.
  void checkCell(int row, int column) const;
  // The defined name with the active sheet's print titles, or a null node.
  pugi::xml_node printTitlesName() const;
  // Position of the active sheet among the sheets, from 0.
  int sheetIndex() const;
  // The name that error messages give the workbook: its file path if it has one, otherwise the
  // package's label.
  std::string label() const;
  // The reference points into formatCache and is good only until the cache is next rebuilt, so use
  // it at once.
  const std::string& formatCodeOf(uint32_t style) const;
  // Applies `change` to the style of everything in the range; `change` receives a copy of an Xf to
  // edit.
  template <typename Change>
  void restyle(const CellRange& range, Change change);

  // Holds the bytes of all parts. The active sheet, styles, strings and workbook parts are
  // produced by callbacks from the members below.
  Package package;
  // Empty for a workbook from bytes or from create, until saveAs gives it a file.
  std::filesystem::path file;
  std::string workbookPart;
  std::string sheetPart;
  std::string stylesPart;
  std::string stringsPart;
  pugi::xml_document workbookXml;
  // A pugixml node is only a handle into workbookXml, so it must not outlive or be used after a
  // reload of that document.
  pugi::xml_node sheetNode;  // the active sheet's <sheet> in the workbook part
  StyleSheet styles;
  SharedStrings strings;
  Worksheet sheet;
  // Set when a formula is added or the sheet's rows or columns shift; updateParts then asks for a
  // full recalculation. It stays set after a save.
  bool formulasMoved = false;
  // Compared by size with the style list, which works as long as style entries are added and not
  // edited in place.
  mutable std::vector<std::string> formatCache;  // format code per style index
};

// Gives a workbook without any sheet. The factory functions call load on it before handing it out.
Workbook::Workbook() : m_impl(std::make_unique<Impl>()) {}
// The move operations and the destructor are defined in this file because unique_ptr needs the
// complete Impl to destroy it. A moved-from Workbook has no Impl and may only be assigned to or
// destroyed.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::filesystem::path& file, const ReadLimits& limits) {
  Workbook wb;
  // Remembered so that save() can write back to the same place.
  wb.m_impl->file = file;
  Package pkg = Package::fromFile(file, limits);
  wb.m_impl->load(std::move(pkg), limits);
  return wb;
}

Workbook Workbook::openBytes(std::string_view bytes, const std::string& label,
                             const ReadLimits& limits) {
  // The file path stays empty here, so save() throws until saveAs has been called.
  Workbook wb;
  wb.m_impl->load(Package::fromBytes(bytes, label, limits), limits);
  return wb;
}

// Writes the smallest set of parts by hand and passes them through load, so a new workbook ends in
// the same state as an opened one. Throws XlsxError when the sheet name is not allowed.
Workbook Workbook::create(std::string_view sheetName) {
  Package pkg;
  pkg.set(
      "[Content_Types].xml",
      std::string(xml::kDeclaration) +
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
          "</Types>");
  pkg.set(
      "_rels/.rels",
      std::string(xml::kDeclaration) +
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
          "core-properties\" Target=\"docProps/core.xml\"/>"
          "<Relationship Id=\"rId3\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "extended-properties\" Target=\"docProps/app.xml\"/>"
          "</Relationships>");
  pkg.set(
      "docProps/core.xml",
      std::string(xml::kDeclaration) +
          "<cp:coreProperties "
          "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
          "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Kelmor</"
          "dc:creator></cp:coreProperties>");
  pkg.set("docProps/app.xml",
          std::string(xml::kDeclaration) +
              "<Properties "
              "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
              "<Application>Kelmor</Application></Properties>");
  pkg.set("xl/workbook.xml",
          std::string(xml::kDeclaration) +
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"" +
              kRelNs +
              "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
              "<sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  // Only the worksheet is listed; load finds no styles or shared strings and adds both, with their
  // relationships and content types.
  pkg.set(
      "xl/_rels/workbook.xml.rels",
      std::string(xml::kDeclaration) +
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>");
  Worksheet empty;
  empty.createEmpty();
  pkg.set("xl/worksheets/sheet1.xml", empty.serialize());
  Workbook wb;
  wb.m_impl->load(std::move(pkg), ReadLimits{});
  // Renaming afterwards sends the caller's name through checkSheetName and lets pugixml escape it,
  // which pasting it into the XML text above would not do.
  if (sheetName != "List1") wb.setSheetName(sheetName);
  return wb;
}

// The order matters: the workbook part leads to its relationships, those lead to the sheet, styles
// and strings, and the sheet is parsed last because its parser takes the shared strings.
void Workbook::Impl::load(Package pkg, const ReadLimits& limits) {
  package = std::move(pkg);
  if (!package.has(ContentTypes::kPart))
    throw fail(XlsxError::Kind::NotAWorkbook,
               "not an .xlsx workbook (part [Content_Types].xml is missing)");
  locateWorkbook();
  std::string relsPart = RelationshipsPartOf(workbookPart);
  Relationships rels = Relationships::parse(package.part(relsPart), package.label(), relsPart);
  // A copy of the entries, so that the calcChain loop below can remove relationships from `rels`
  // while walking it.
  const auto entries = rels.internalEntries();
  locateActiveSheet(entries);

  // Parsed only on first use, so a package that needs no change here keeps its content types part
  // byte for byte.
  std::optional<ContentTypes> types;
  auto contentTypes = [&]() -> ContentTypes& {
    if (!types) types = ContentTypes::parse(package.part(ContentTypes::kPart), package.label());
    return *types;
  };
  bool relsChanged = false;
  // A workbook without styles or shared strings gets them, so that writing cells can add to them.
  auto ensurePart = [&](std::string& part, const char* relType, const char* name,
                        const char* contentType) {
    // The result says whether there is something to parse. A part that is named by a relationship
    // but absent from the package gives false without a second relationship being added; its
    // content then starts empty and is generated on writing.
    if (!part.empty()) return package.has(part);
    part = FolderOf(workbookPart) + name;
    // The target is relative to the workbook's folder while `part` is the full name: for
    // "xl/workbook.xml" the part is "xl/styles.xml" and the target "styles.xml".
    rels.add(relType, name);
    contentTypes().addOverride(part, contentType);
    relsChanged = true;
    return false;
  };
  if (ensurePart(stylesPart, kStylesType, "styles.xml", kStylesContentType))
    styles.parse(package.part(stylesPart), package.label());
  if (ensurePart(stringsPart, kStringsType, "sharedStrings.xml", kStringsContentType))
    strings.parse(package.part(stringsPart), package.label(), limits.maxSharedStrings);
  // Needs the strings already loaded, as it is given them to resolve or register cell texts.
  sheet.parse(package.part(sheetPart), package.label(), sheetPart, strings);
  // The parsed parts are written from memory; their text read from the file is not kept.
  package.setGenerated(sheetPart, [this] { return sheet.serialize(); });
  package.setGenerated(stylesPart, [this] { return styles.serialize(); });
  package.setGenerated(stringsPart, [this] { return strings.serialize(); });
  package.setGenerated(workbookPart, [this] { return xml::printDocument(workbookXml); });

  // The calculation chain lists formula cells by address; Excel rebuilds it when it is absent
  // and repairs the file when it is stale.
  for (const auto& e : entries) {
    // Matched by the end of the type, which is the same in the transitional and the strict form of
    // the format.
    if (!e.type.ends_with("/calcChain")) continue;
    std::string chain = ResolvePartName(FolderOf(workbookPart), e.target);
    package.remove(chain);
    // The relationship and the content type override go together with the part, since either one
    // left behind would name a part that is gone.
    rels.remove(e.id);
    contentTypes().removeOverride(chain);
    relsChanged = true;
  }
  // The relationships and content types are written back only if something was added or removed
  // above.
  if (relsChanged) package.set(relsPart, rels.serialize());
  if (types) package.set(ContentTypes::kPart, types->serialize());
  formatCache.clear();
}

// Uses the package's label, which is already set while load is still running.
XlsxError Workbook::Impl::fail(XlsxError::Kind kind, const std::string& what) const {
  return XlsxError(kind, package.label(), what);
}

// Follows the package's root relationships instead of assuming "xl/workbook.xml", as the format
// lets the workbook part have any name.
void Workbook::Impl::locateWorkbook() {
  const std::string rootRels = "_rels/.rels";
  workbookPart = Relationships::parse(package.part(rootRels), package.label(), rootRels)
                     .targetOfType("/officeDocument");
  // Resolved against the package root, because root relationships are relative to it.
  if (!workbookPart.empty()) workbookPart = ResolvePartName("", workbookPart);
  if (workbookPart.empty())
    throw fail(XlsxError::Kind::NotAWorkbook,
               "not an .xlsx workbook (no workbook part is named in _rels/.rels)");
  xml::load(workbookXml, package.part(workbookPart), package.label(), workbookPart);
  if (!xml::is(workbookXml.document_element(), "workbook"))
    throw fail(XlsxError::Kind::NotAWorkbook, "part " + workbookPart + " is not a workbook");
}

// Fills sheetNode, sheetPart, stylesPart and stringsPart. The last two may stay empty, which load
// takes as the sign to create them.
void Workbook::Impl::locateActiveSheet(const std::vector<Relationships::Entry>& rels) {
  pugi::xml_node root = workbookXml.document_element();
  std::vector<pugi::xml_node> sheets;
  for (pugi::xml_node s = xml::child(xml::child(root, "sheets"), "sheet"); s;
       s = xml::next(s, "sheet"))
    sheets.push_back(s);
  if (sheets.empty()) throw fail(XlsxError::Kind::Damaged, "the workbook has no sheets");
  long active = xml::integer(
      xml::value(xml::child(xml::child(root, "bookViews"), "workbookView"), "activeTab"), 0);
  // A missing, unreadable or out-of-range activeTab falls back to the first sheet: with three
  // sheets, activeTab 5 opens sheet 0.
  if (active < 0 || size_t(active) >= sheets.size()) active = 0;
  sheetNode = sheets[size_t(active)];
  std::string_view sheetRel = xml::value(sheetNode, "id");
  const std::string base = FolderOf(workbookPart);
  // One pass finds all three parts: the sheet by its relationship id, styles and strings by the
  // end of their type, so both URI forms of the format match.
  for (const auto& e : rels) {
    if (e.id == sheetRel) sheetPart = ResolvePartName(base, e.target);
    if (e.type.ends_with("/styles")) stylesPart = ResolvePartName(base, e.target);
    if (e.type.ends_with("/sharedStrings")) stringsPart = ResolvePartName(base, e.target);
  }
  if (sheetPart.empty())
    throw fail(
        XlsxError::Kind::Damaged,
        "the active sheet \"" + std::string(xml::value(sheetNode, "name")) + "\" has no part");
  // The relationship may name a part the archive lacks; checking here gives a message that speaks
  // of the active sheet.
  if (!package.has(sheetPart))
    throw fail(XlsxError::Kind::Damaged, "part " + sheetPart + " of the active sheet is missing");
}

std::string Workbook::Impl::label() const { return file.empty() ? package.label() : file.string(); }

const std::filesystem::path& Workbook::file() const { return m_impl->file; }

std::string Workbook::toBytes() {
  m_impl->updateParts();
  return m_impl->package.toBytes();
}

// Results cached in the file may be out of date after formulas were added or shifted, so Excel is
// told to recalculate everything when it opens the file.
void Workbook::Impl::updateParts() {
  if (formulasMoved) {
    pugi::xml_node root = workbookXml.document_element();
    pugi::xml_node calc = xml::child(root, "calcPr");
    // The schema fixes the order of the workbook's children, and a new element has to carry the
    // same namespace prefix as the root.
    if (!calc) {
      // calcPr follows the defined names and the sheets.
      pugi::xml_node after = xml::child(root, "definedNames");
      if (!after) after = xml::child(root, "sheets");
      calc = root.insert_child_after((xml::prefixOf(root) + "calcPr").c_str(), after);
    }
    // An attribute already there is overwritten, so a "0" in the file becomes "1" and no duplicate
    // attribute arises.
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
  }
}

void Workbook::save() {
  if (m_impl->file.empty())
    throw XlsxError("the workbook has no file name yet; save it under a name first");
  saveAs(m_impl->file);
}

// The new path is taken over only after the write succeeded; if it throws, the workbook still
// belongs to its earlier file.
void Workbook::saveAs(const std::filesystem::path& file) {
  m_impl->updateParts();
  m_impl->package.saveAs(file);
  m_impl->file = file;
}

// Taking data() relies on pugixml ending its attribute values with a zero byte.
std::string Workbook::sheetName() const { return xml::value(m_impl->sheetNode, "name").data(); }

// Used for renaming and for adding. On adding, `self` is a null node, which equals none of the
// sheets, so all of them are compared.
void Workbook::Impl::checkSheetName(std::string_view name, pugi::xml_node self) const {
  auto bad = [&](const char* why) {
    return XlsxError(XlsxError::Kind::Other, label(),
                     "\"" + std::string(name) + "\" cannot name a sheet: " + why);
  };
  if (name.empty()) throw bad("the name is empty");
  // Excel's limit for sheet names, in characters and not bytes, so accented letters count once.
  if (Utf8Length(name) > 31) throw bad("it is longer than 31 characters");
  if (!IsValidUtf8(name)) throw bad("it is not valid UTF-8");
  if (!std::all_of(name.begin(), name.end(), isValidSheetNameChar))
    throw bad("it contains one of : \\ / ? * [ ]");
  // References put sheet names between apostrophes, and Excel allows none at either end of the
  // name.
  if (name.front() == '\'' || name.back() == '\'')
    throw bad("it starts or ends with an apostrophe");
  for (pugi::xml_node s : sheetNodes())
    if (s != self && SameSheetName(xml::value(s, "name"), name))
      throw bad("another sheet has that name");
}

// Checked before anything is touched, so a refused name leaves the workbook as it was.
void Workbook::setSheetName(std::string_view name) {
  m_impl->checkSheetName(name, m_impl->sheetNode);
  // A copy, because each defined name is rewritten from the old name to the new one before the
  // attribute itself changes.
  std::string old = sheetName();
  std::string newName(name);
  for (pugi::xml_node d = xml::child(
           xml::child(m_impl->workbookXml.document_element(), "definedNames"), "definedName");
       d; d = xml::next(d, "definedName"))
    d.text().set(RenameSheetInFormula(d.text().get(), old, newName).c_str());
  m_impl->sheetNode.attribute("name").set_value(newName.c_str());
}

void Workbook::Impl::checkCell(int row, int column) const {
  if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
    throw XlsxError(XlsxError::Kind::Other, label(),
                    "cell (row " + std::to_string(row) + ", column " + std::to_string(column) +
                        ") is outside the sheet");
}

const std::string& Workbook::Impl::formatCodeOf(uint32_t style) const {
  // A different count means styles were added since the last call. Comparing counts avoids a
  // rebuild on each cell read.
  if (formatCache.size() != styles.xfCount()) {
    formatCache.clear();
    for (uint32_t i = 0; i < styles.xfCount(); ++i)
      formatCache.push_back(styles.formatCode(styles.xf(i).numFmtId));
  }
  // A style index beyond the list is shown with the format of style 0, so the style sheet must
  // hold at least one entry.
  return style < formatCache.size() ? formatCache[style] : formatCache[0];
}

namespace {

// Empties the value and the formula but leaves the style, as Excel does when a cell's content is
// deleted. Setters call it first and then set the type, because it resets type and number.
void clearContent(Worksheet& sheet, Cell& c) {
  sheet.clearFormula(c);
  c.type = CellType::Empty;
  c.number = 0;
}

}  // namespace

// Treats `text` as typed input: empty text clears the cell, a readable number becomes a number,
// the rest becomes text. "007" turns into 7 in a General cell but stays "007" in a cell formatted
// "@".
void Workbook::setValue(int row, int column, std::string_view text) {
  m_impl->checkCell(row, column);
  if (text.empty()) {
    clear(row, column);
    return;
  }
  // The cell is looked up first because its own style decides whether numbers are recognised.
  Cell& probe = m_impl->sheet.cell(row, column);
  if (!IsTextFormat(m_impl->formatCodeOf(probe.style))) {
    if (auto number = readNumber(text)) {
      clearContent(m_impl->sheet, probe);
      probe.type = CellType::Number;
      probe.number = *number;
      return;
    }
  }
  setText(row, column, text);
}

void Workbook::setValue(std::string_view a1, std::string_view text) {
  auto pos = ParseCell(a1);
  if (!pos)
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "\"" + std::string(a1) + "\" is not a cell address");
  setValue(pos->row, pos->column, text);
}

void Workbook::setNumber(int row, int column, double value) {
  m_impl->checkCell(row, column);
  // The file format has no way to write infinity or NaN as a cell number.
  if (!std::isfinite(value))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "cell " + CellRC(row, column) + " cannot hold an infinite or undefined number");
  Cell& c = m_impl->sheet.cell(row, column);
  clearContent(m_impl->sheet, c);
  c.type = CellType::Number;
  c.number = value;
}

// Stores text as it is, with no number reading, so "12" stays text here. All checks come before
// the first change.
void Workbook::setText(int row, int column, std::string_view text) {
  m_impl->checkCell(row, column);
  if (!IsValidUtf8(text))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "the text for cell " + CellRC(row, column) + " is not valid UTF-8");
  if (Utf8Length(text) > kMaxCellText)
    throw XlsxError(
        XlsxError::Kind::Other, m_impl->label(),
        "the text for cell " + CellRC(row, column) + " is longer than 32767 characters");
  // The cell keeps only the index of the text in the shared strings.
  uint32_t index = m_impl->strings.add(text);
  Cell& c = m_impl->sheet.cell(row, column);
  clearContent(m_impl->sheet, c);
  c.type = CellType::SharedText;
  c.sst = index;
}

// The text is stored exactly as passed, so a leading "=" is not removed; the file format writes
// formulas without one.
void Workbook::setFormula(int row, int column, std::string_view formula) {
  m_impl->checkCell(row, column);
  // This limit counts bytes, unlike the one in setText, which counts characters.
  if (formula.empty() || !IsValidUtf8(formula) || formula.size() > 8192)
    throw XlsxError(
        XlsxError::Kind::Other, m_impl->label(),
        "the formula for cell " + CellRC(row, column) + " is empty, too long or not UTF-8");
  Cell& c = m_impl->sheet.cell(row, column);
  // Leaves the type Empty, so value() reports the formula with an empty result until another
  // program calculates it.
  clearContent(m_impl->sheet, c);
  auto f = std::make_unique<Formula>();
  f->text = formula;
  m_impl->sheet.setFormula(c, std::move(f));
  m_impl->formulasMoved = true;  // no cached result yet: let the reader calculate
}

void Workbook::clear(int row, int column) {
  m_impl->checkCell(row, column);
  // Looks the cell up without creating it, so clearing an unused cell does not add one to the
  // sheet.
  if (Cell* c = m_impl->sheet.findCell(row, column)) clearContent(m_impl->sheet, *c);
}

// Gives the stored value and, if there is one, the formula; for a formula cell the value is the
// last cached result. A cell that does not exist gives a default CellValue, just like an empty one
// without a formula.
CellValue Workbook::value(int row, int column) const {
  m_impl->checkCell(row, column);
  CellValue v;
  const Cell* c = m_impl->sheet.findCell(row, column);
  if (!c) return v;
  if (c->formula) v.formula = c->formula->text;
  switch (c->type) {
    case CellType::Number:
      v.kind = CellValue::Kind::Number;
      v.number = c->number;
      break;
    case CellType::SharedText:
      v.kind = CellValue::Kind::Text;
      v.text = m_impl->strings.text(c->sst);
      break;
    // A text result of a formula is kept in the formula itself, not in the shared strings, so this
    // type requires c->formula to be set.
    case CellType::FormulaText:
      v.kind = CellValue::Kind::Text;
      v.text = c->formula->result;
      break;
    // Booleans are carried in `number`: 0 is false, anything else true.
    case CellType::Boolean:
      v.kind = CellValue::Kind::Boolean;
      v.number = c->number;
      break;
    case CellType::Error:
      v.kind = CellValue::Kind::Error;
      // For errors `sst` is an index into the sheet's error texts, not into the shared strings.
      v.text = m_impl->sheet.errorText(c->sst);
      break;
    case CellType::Empty:
      break;
  }
  return v;
}

CellValue Workbook::value(std::string_view a1) const {
  auto pos = ParseCell(a1);
  if (!pos)
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "\"" + std::string(a1) + "\" is not a cell address");
  return value(pos->row, pos->column);
}

// The text after formatting, which is also what the auto-fit methods measure. Booleans and errors
// ignore the number format.
std::string Workbook::displayText(int row, int column) const {
  m_impl->checkCell(row, column);
  const Cell* c = m_impl->sheet.findCell(row, column);
  if (!c) return {};
  const std::string& code = m_impl->formatCodeOf(c->style);
  switch (c->type) {
    case CellType::Number:
      return FormatNumber(c->number, code);
    case CellType::SharedText:
      return FormatText(m_impl->strings.text(c->sst), code);
    case CellType::FormulaText:
      return FormatText(c->formula->result, code);
    case CellType::Boolean:
      return c->number != 0 ? "TRUE" : "FALSE";
    case CellType::Error:
      return m_impl->sheet.errorText(c->sst);
    case CellType::Empty:
      break;
  }
  return {};
}

std::string Workbook::displayText(std::string_view a1) const {
  auto pos = ParseCell(a1);
  if (!pos)
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "\"" + std::string(a1) + "\" is not a cell address");
  return displayText(pos->row, pos->column);
}

// Reports the format a cell has or would take: its own style first, then the row's if the row is
// formatted, then the column's, and style 0 otherwise.
CellFormat Workbook::format(int row, int column) const {
  m_impl->checkCell(row, column);
  uint32_t style = 0;
  // An existing cell decides alone, even when empty, because its style overrides row and column.
  if (const Cell* c = m_impl->sheet.findCell(row, column))
    style = c->style;
  else if (const Row* r = m_impl->sheet.findRow(row); r && r->customFormat)
    style = r->style;
  else if (const ColumnInfo* info = m_impl->sheet.findColumn(column))
    style = info->style;
  const Xf& x = m_impl->styles.xf(style);
  CellFormat f;
  f.numberFormat = m_impl->formatCodeOf(style);
  f.bold = m_impl->styles.font(x.fontId).bold;
  f.fontSize = m_impl->styles.font(x.fontId).size;
  f.fillPattern = m_impl->styles.fill(x.fillId).pattern;
  f.fillColor = m_impl->styles.fill(x.fillId).fg;
  f.horizontal = x.horizontal;
  f.vertical = x.vertical;
  f.wrap = x.wrap;
  f.thinBox = thinBox(m_impl->styles.border(x.borderId));
  f.locked = x.locked;
  return f;
}

int Workbook::lastRow() const { return m_impl->sheet.lastRowWithCells(); }

// Gives 0 when the sheet has no used range.
int Workbook::lastColumn() const {
  auto used = m_impl->sheet.usedRange();
  return used ? used->column2 : 0;
}

template <typename Change>
void Workbook::Impl::restyle(const CellRange& range, Change change) {
  if (range.row1 < 1 || range.column1 < 1 || range.row2 > kMaxRow || range.column2 > kMaxColumn ||
      range.row1 > range.row2 || range.column1 > range.column2)
    throw XlsxError(XlsxError::Kind::Other, label(), "the range is outside the sheet");
  // Maps each old style to its new one, so `change` and addXf run once per distinct style: a
  // thousand cells sharing one style cost a single new lookup in the style sheet.
  std::unordered_map<uint32_t, uint32_t> memo;
  auto map = [&](uint32_t style) {
    auto it = memo.find(style);
    if (it != memo.end()) return it->second;
    // A copy, so the entry stays valid for cells outside the range that share it, and so `change`
    // may add fonts or fills meanwhile.
    Xf x = styles.xf(style);
    change(x);
    uint32_t index = styles.addXf(x);
    memo.emplace(style, index);
    return index;
  };
  // Whole columns and rows are formatted through their own records, since creating a cell for each
  // position would fill the memory.
  bool columns = range.entireColumns(), rows = range.entireRows();
  if (!columns && !rows) {
    // Widened before multiplying, since 1,000,000 rows by 10,000 columns is beyond int. 1,000 rows
    // by 5,000 columns is exactly the limit and still passes.
    long long area = (long long)(range.row2 - range.row1 + 1) * (range.column2 - range.column1 + 1);
    if (area > kMaxCellsPerCall)
      throw XlsxError(XlsxError::Kind::Other, label(),
                      "the range " + range.toString() + " has too many cells to format one by one");
    for (int r = range.row1; r <= range.row2; ++r)
      for (int c = range.column1; c <= range.column2; ++c) {
        // Creates the cell if needed, so that empty cells in the range get the format too.
        Cell& cell = sheet.cell(r, c);
        cell.style = map(cell.style);
      }
    return;
  }
  if (columns)
    for (int c = range.column1; c <= range.column2; ++c) {
      // The column's style covers positions without a cell; cells that exist are handled in the
      // row loop below.
      ColumnInfo& info = sheet.column(c);
      info.style = map(info.style);
    }
  // Existing cells carry their own style and would hide a changed row or column style, so they are
  // changed as well.
  for (Row& r : sheet.rows()) {
    if (r.index < range.row1 || r.index > range.row2) continue;
    if (rows) {
      // A row's style counts only with customFormat set; without it the row starts from style 0.
      r.style = map(r.customFormat ? r.style : 0);
      r.customFormat = true;
    }
    for (Cell& cell : r.cells)
      if (cell.column >= range.column1 && cell.column <= range.column2)
        cell.style = map(cell.style);
  }
  // Runs after the loop above, because sheet.row may add rows and must not do so while the rows
  // are being walked.
  if (rows && !columns) {
    // Rows without cells are formatted too, as long as they are not a good part of the sheet.
    if (range.row2 - range.row1 < 100000)
      for (int r = range.row1; r <= range.row2; ++r) {
        Row& row = sheet.row(r);
        // Rows that already existed were given customFormat in the loop above; this skips them so
        // that the change is not applied twice.
        if (!row.customFormat) {
          row.style = map(0);
          row.customFormat = true;
        }
      }
  }
}

void Workbook::setNumberFormat(const CellRange& range, std::string_view formatCode) {
  if (formatCode.empty() || formatCode.size() > 255 || !IsValidUtf8(formatCode))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "\"" + std::string(formatCode.substr(0, 60)) + "\" is not a number format");
  // Registered once before the cells are visited, so the whole range shares one format id.
  uint32_t id = m_impl->styles.addNumberFormat(formatCode);
  m_impl->restyle(range, [&](Xf& x) { x.numFmtId = id; });
}

void Workbook::setBold(const CellRange& range, bool bold) {
  m_impl->restyle(range, [&](Xf& x) {
    // Copies the font and changes one property, so name, size and the rest of each cell's font
    // survive. Fonts are shared between styles and must not be edited in place.
    Font f = m_impl->styles.font(x.fontId);
    f.bold = bold;
    x.fontId = m_impl->styles.addFont(f);
  });
}

void Workbook::setFontSize(const CellRange& range, double points) {
  // Written as a negated range test so that NaN, for which each comparison is false, is refused
  // too.
  if (!(points >= 1 && points <= 409))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "a font size of " + std::to_string(points) + " points is outside 1 to 409");
  m_impl->restyle(range, [&](Xf& x) {
    Font f = m_impl->styles.font(x.fontId);
    f.size = points;
    x.fontId = m_impl->styles.addFont(f);
  });
}

void Workbook::setFillColorIndex(const CellRange& range, int colorIndex) {
  if (colorIndex < 1 || colorIndex > 56)
    throw XlsxError(
        XlsxError::Kind::Other, m_impl->label(),
        "colour index " + std::to_string(colorIndex) + " is outside Excel's palette (1 to 56)");
  // The file numbers the palette from 0 with eight fixed colours first.
  Fill fill;
  fill.pattern = "solid";
  // Index 1 becomes 8 and index 56 becomes 63, the end of the palette.
  fill.fg = Color::indexed(uint32_t(colorIndex + 7));
  fill.bg = Color::indexed(64);
  m_impl->restyle(range, [&](Xf& x) { x.fillId = m_impl->styles.addFill(fill); });
}

void Workbook::setFillRgb(const CellRange& range, Rgb color) {
  Fill fill;
  fill.pattern = "solid";
  fill.fg = Color::rgb(color.red, color.green, color.blue);
  fill.bg = Color::indexed(64);
  m_impl->restyle(range, [&](Xf& x) { x.fillId = m_impl->styles.addFill(fill); });
}

void Workbook::clearFill(const CellRange& range) {
  // Fill 0 is by convention the empty one in a style sheet.
  m_impl->restyle(range, [&](Xf& x) { x.fillId = 0; });
}

void Workbook::setHorizontalAlignment(const CellRange& range, HAlign align) {
  m_impl->restyle(range, [&](Xf& x) { x.horizontal = horizontalName(align); });
}

void Workbook::setVerticalAlignment(const CellRange& range, VAlign align) {
  m_impl->restyle(range, [&](Xf& x) { x.vertical = verticalName(align); });
}

void Workbook::setWrapText(const CellRange& range, bool wrap) {
  m_impl->restyle(range, [&](Xf& x) { x.wrap = wrap; });
}

// Draws all four sides of each cell, not just the outline of the range. Other parts of an existing
// border are kept.
void Workbook::setThinBorders(const CellRange& range) {
  m_impl->restyle(range, [&](Xf& x) {
    Border b = m_impl->styles.border(x.borderId);
    for (BorderSide* side : {&b.left, &b.right, &b.top, &b.bottom}) {
      side->style = "thin";
      side->color = Color::indexed(64);
    }
    x.borderId = m_impl->styles.addBorder(b);
  });
}

// Only marks the cells; Excel enforces the mark once the sheet is protected.
void Workbook::setLocked(const CellRange& range, bool locked) {
  m_impl->restyle(range, [&](Xf& x) { x.locked = locked; });
}

void Workbook::mergeCells(const CellRange& range) {
  try {
    m_impl->sheet.addMerge(range);
  } catch (const XlsxError& e) {
    // Thrown again so that the message names this workbook.
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(), e.what());
  }
}

// In characters, as Excel shows it: 0 for a hidden column, the sheet's default where the column
// has no width of its own.
double Workbook::columnWidth(int column) const {
  m_impl->checkCell(1, column);
  const ColumnInfo* info = m_impl->sheet.findColumn(column);
  if (info && info->hidden) return 0;
  return charsFromStored(info && info->width > 0 ? info->width
                                                 : m_impl->sheet.defaultColumnWidth());
}

void Workbook::setColumnWidth(int column, double characters) {
  m_impl->checkCell(1, column);
  if (!(characters >= 0 && characters <= 255))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "a column width of " + std::to_string(characters) + " is outside 0 to 255");
  ColumnInfo& info = m_impl->sheet.column(column);
  info.hidden = characters == 0;
  // Width 0 hides the column but keeps its stored width, so the earlier value is still there if
  // the column is shown again.
  info.width = characters == 0 ? info.width : storedFromChars(characters);
  info.customWidth = true;
}

// Estimates widths from character counts, without font metrics. Columns without content keep the
// width they have.
void Workbook::autoFitColumns(int firstColumn, int lastColumn) {
  m_impl->checkCell(1, firstColumn);
  m_impl->checkCell(1, lastColumn);
  const auto& merges = m_impl->sheet.merges();
  // Indexed by column - 1 and grown on demand; 0 means nothing was measured in that column.
  std::vector<double> widest;
  for (const Row& r : m_impl->sheet.rows()) {
    for (const Cell& c : r.cells) {
      if (c.column < firstColumn || c.column > lastColumn || c.type == CellType::Empty) continue;
      // Excel leaves merged cells out when it fits a column.
      if (!merges.empty() && std::any_of(merges.begin(), merges.end(), [&](const CellRange& m) {
            return m.contains(r.index, c.column) && (m.column1 != m.column2 || m.row1 != m.row2);
          }))
        continue;
      std::string text = displayText(r.index, c.column);
      size_t longest = 0;
      // Takes the longest line, not the whole text: "ab\ncde" counts as 3. The test uses <= so
      // that an empty text or one ending in a line break still has its last line visited, after
      // which start passes the end.
      for (size_t start = 0; start <= text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        longest = std::max(longest, Utf8Length(std::string_view(text).substr(start, nl - start)));
        start = nl + 1;
      }
      if (longest == 0) continue;
      const Font& f = m_impl->styles.font(m_impl->styles.xf(c.style).fontId);
      // Scales the count by font size relative to 11 points, adds a tenth for bold and one
      // character of margin: 10 bold characters at 11 points give 10 * 1.1 + 1 = 12.
      double width = double(longest) * f.size / 11.0 * (f.bold ? 1.1 : 1.0) + 1.0;
      if (size_t(c.column) > widest.size()) widest.resize(size_t(c.column), 0);
      widest[size_t(c.column - 1)] = std::max(widest[size_t(c.column - 1)], width);
    }
  }
  for (size_t i = 0; i < widest.size(); ++i) {
    if (widest[i] <= 0) continue;
    // Capped at 255, since setColumnWidth refuses more.
    setColumnWidth(int(i + 1), std::min(255.0, std::round(widest[i] * 100) / 100));
    m_impl->sheet.column(int(i + 1)).bestFit = true;
  }
}

// Wrapping depends on the current column widths, so call autoFitColumns or setColumnWidth before
// this.
void Workbook::autoFitRows() {
  const auto& merges = m_impl->sheet.merges();
  for (Row& r : m_impl->sheet.rows()) {
    double tallest = 0;
    for (const Cell& c : r.cells) {
      if (c.type == CellType::Empty) continue;
      if (!merges.empty() && std::any_of(merges.begin(), merges.end(), [&](const CellRange& m) {
            return m.contains(r.index, c.column) && (m.column1 != m.column2 || m.row1 != m.row2);
          }))
        continue;
      const Xf& x = m_impl->styles.xf(c.style);
      const Font& f = m_impl->styles.font(x.fontId);
      // Without wrapping Excel shows a cell on one line, even if its text holds line breaks.
      double lines = 1;
      if (x.wrap) {
        std::string text = displayText(r.index, c.column);
        // A hidden column has width 0; the lower bound of 1 keeps the division below defined.
        double room = std::max(1.0, columnWidth(c.column));
        double perChar = f.size / 11.0 * (f.bold ? 1.1 : 1.0);
        lines = 0;
        for (size_t start = 0; start <= text.size();) {
          size_t nl = text.find('\n', start);
          if (nl == std::string::npos) nl = text.size();
          double need =
              double(Utf8Length(std::string_view(text).substr(start, nl - start))) * perChar;
          // Each line of the text takes at least one row of its own, even when empty: 25
          // characters at 11 points in a width of 10 need ceil(2.5) = 3 lines, which makes 45
          // points.
          lines += std::max(1.0, std::ceil(need / room));
          start = nl + 1;
        }
      }
      tallest = std::max(tallest, lines * lineHeight(f.size));
    }
    if (tallest > 0) {
      // 409.5 points is the tallest row Excel allows, the same bound as in setRowHeight.
      r.height = std::min(409.5, tallest);
      // Marks the height as automatic, so Excel may fit the row again when its content changes.
      r.customHeight = false;
    }
  }
}

// In points: 0 for a hidden row, the sheet's default where the row has no height of its own.
double Workbook::rowHeight(int row) const {
  m_impl->checkCell(row, 1);
  const Row* r = m_impl->sheet.findRow(row);
  if (r && r->hidden) return 0;
  return r && r->height > 0 ? r->height : m_impl->sheet.defaultRowHeight();
}

void Workbook::setRowHeight(int row, double points) {
  m_impl->checkCell(row, 1);
  if (!(points >= 0 && points <= 409.5))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "a row height of " + std::to_string(points) + " points is outside 0 to 409.5");
  Row& r = m_impl->sheet.row(row);
  // As with columns, 0 hides the row and leaves its earlier height stored.
  r.hidden = points == 0;
  if (points > 0) r.height = points;
  r.customHeight = true;
}

// The sheet is changed first because it may refuse the insertion by throwing; the defined names
// are then still untouched.
void Workbook::insertRow(int row) {
  m_impl->checkCell(row, 1);
  try {
    m_impl->sheet.insertRow(row, sheetName());
  } catch (const XlsxError& e) {
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(), e.what());
  }
  // One row at `row`; the defined names hold references too and are shifted the same way as the
  // sheet's formulas.
  SheetChange change{SheetChange::Kind::InsertRows, row, 1};
  for (pugi::xml_node d = xml::child(
           xml::child(m_impl->workbookXml.document_element(), "definedNames"), "definedName");
       d; d = xml::next(d, "definedName"))
    d.text().set(ShiftFormula(d.text().get(), change, sheetName(), false).c_str());
  // Shifted formulas may carry outdated results, so the next save asks for recalculation.
  if (m_impl->sheet.formulaCount() > 0) m_impl->formulasMoved = true;
}

// Same course as insertRow: first the sheet, then the defined names, then the request for
// recalculation.
void Workbook::deleteColumn(int column) {
  m_impl->checkCell(1, column);
  m_impl->sheet.deleteColumn(column, sheetName());
  SheetChange change{SheetChange::Kind::DeleteColumn, column, 1};
  for (pugi::xml_node d = xml::child(
           xml::child(m_impl->workbookXml.document_element(), "definedNames"), "definedName");
       d; d = xml::next(d, "definedName"))
    d.text().set(ShiftFormula(d.text().get(), change, sheetName(), false).c_str());
  if (m_impl->sheet.formulaCount() > 0) m_impl->formulasMoved = true;
}

void Workbook::freezeFirstRow() { m_impl->sheet.freezeFirstRow(); }

bool Workbook::firstRowFrozen() const { return m_impl->sheet.firstRowFrozen(); }

namespace {

// Formats a margin for the error message with the number writer used for XML.
std::string inches(double v) {
  std::string out;
  xml::appendNumber(out, v);
  return out;
}

// The name Excel reserves for the rows and columns repeated on each printed page.
constexpr char kPrintTitles[] = "_xlnm.Print_Titles";

}  // namespace

// Everything is checked before the sheet is touched, so a refused setup changes nothing.
void Workbook::setPageSetup(const PageSetup& setup) {
  auto bad = [&](const std::string& what) {
    return XlsxError(XlsxError::Kind::Other, m_impl->label(), "the page setup is refused: " + what);
  };
  // The paper codes of the file format run from 1 to 118.
  if (setup.paperSize < 1 || setup.paperSize > 118)
    throw bad("paper code " + std::to_string(setup.paperSize) + " is outside 1 to 118");
  if (setup.fitToWidth < 0 || setup.fitToWidth > 32767 || setup.fitToHeight < 0 ||
      setup.fitToHeight > 32767)
    throw bad("pages to fit to must be 0 to 32767");
  for (double m : {setup.marginLeft, setup.marginRight, setup.marginTop, setup.marginBottom,
                   setup.marginHeader, setup.marginFooter})
    if (!(m >= 0 && m <= 20)) throw bad("a margin of " + inches(m) + " inches is outside 0 to 20");

  ApplyPageSetup(m_impl->sheet, setup);
}

// Reads the setup back from the sheet's elements; what the sheet leaves out falls back to a
// default.
PageSetup Workbook::pageSetup() const {
  PageSetup p;
  pugi::xml_node page = m_impl->sheet.findElement("pageSetup");
  p.orientation = xml::value(page, "orientation") == "landscape" ? Orientation::Landscape
                                                                 : Orientation::Portrait;
  p.paperSize = int(xml::integer(xml::value(page, "paperSize"), 1));
  // The page counts matter only while this flag is on; otherwise the members keep the defaults of
  // PageSetup, even if the sheet states counts.
  if (xml::flag(xml::child(m_impl->sheet.findElement("sheetPr"), "pageSetUpPr"), "fitToPage")) {
    p.fitToWidth = int(xml::integer(xml::value(page, "fitToWidth"), 1));
    p.fitToHeight = int(xml::integer(xml::value(page, "fitToHeight"), 1));
  }
  p.centerHorizontally = xml::flag(m_impl->sheet.findElement("printOptions"), "horizontalCentered");
  pugi::xml_node margins = m_impl->sheet.findElement("pageMargins");
  // Each margin passes its own current value as the fallback, so an absent or unreadable one keeps
  // the default.
  p.marginLeft = xml::number(xml::value(margins, "left"), p.marginLeft);
  p.marginRight = xml::number(xml::value(margins, "right"), p.marginRight);
  p.marginTop = xml::number(xml::value(margins, "top"), p.marginTop);
  p.marginBottom = xml::number(xml::value(margins, "bottom"), p.marginBottom);
  p.marginHeader = xml::number(xml::value(margins, "header"), p.marginHeader);
  p.marginFooter = xml::number(xml::value(margins, "footer"), p.marginFooter);
  return p;
}

// Counts only "sheet" elements before the active one, so other nodes between them do not shift the
// index.
int Workbook::Impl::sheetIndex() const {
  int i = 0;
  for (pugi::xml_node s = sheetNode.previous_sibling(); s; s = s.previous_sibling())
    if (xml::is(s, "sheet")) ++i;
  return i;
}

// Each sheet may have its own print titles under the same name; localSheetId, the sheet's index
// from 0, tells them apart.
pugi::xml_node Workbook::Impl::printTitlesName() const {
  const std::string index = std::to_string(sheetIndex());
  for (pugi::xml_node d =
           xml::child(xml::child(workbookXml.document_element(), "definedNames"), "definedName");
       d; d = xml::next(d, "definedName"))
    if (xml::value(d, "name") == kPrintTitles && xml::value(d, "localSheetId") == index) return d;
  return {};
}

// Rows 1 to 2 of the sheet List1 become a reference ending in "!$1:$2", with the sheet name quoted
// by QuoteSheetName.
void Workbook::setPrintTitleRows(int first, int last) {
  if (first < 1 || last < first || last > kMaxRow)
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "rows " + std::to_string(first) + " to " + std::to_string(last) +
                        " cannot be the print titles");
  std::string text =
      QuoteSheetName(sheetName()) + "!$" + std::to_string(first) + ":$" + std::to_string(last);
  // An existing name is reused, so that a sheet does not end up with two entries for its titles.
  pugi::xml_node d = m_impl->printTitlesName();
  if (!d) {
    pugi::xml_node root = m_impl->workbookXml.document_element();
    pugi::xml_node names = xml::child(root, "definedNames");
    if (!names) {
      // definedNames follows the sheets and the function groups and external references.
      pugi::xml_node after = xml::child(root, "sheets");
      // The last of these elements that is present wins, as the list follows the order of the
      // schema.
      for (const char* name : {"functionGroups", "externalReferences"})
        if (pugi::xml_node n = xml::child(root, name)) after = n;
      names = root.insert_child_after((xml::prefixOf(root) + "definedNames").c_str(), after);
    }
    d = names.append_child((xml::prefixOf(root) + "definedName").c_str());
    d.append_attribute("name") = kPrintTitles;
    d.append_attribute("localSheetId") = m_impl->sheetIndex();
  }
  d.text().set(text.c_str());
}

// For "List1!$A:$B,List1!$1:$2" the first piece is columns and is passed over, and the second
// gives the pair 1, 2. Returns nothing if no piece spans whole rows.
std::optional<std::pair<int, int>> Workbook::printTitleRows() const {
  pugi::xml_node d = m_impl->printTitlesName();
  if (!d) return std::nullopt;
  // Title columns and title rows are two references joined by ",".
  std::string_view text = d.text().get();
  for (size_t start = 0; start < text.size();) {
    size_t comma = start;
    // A quoted sheet name may hold a comma.
    for (bool quoted = false; comma < text.size() && (quoted || text[comma] != ','); ++comma)
      if (text[comma] == '\'') quoted = !quoted;
    std::string_view piece = text.substr(start, comma - start);
    // Searched from the end, because a quoted sheet name may itself contain "!".
    size_t bang = piece.rfind('!');
    if (bang != std::string_view::npos) piece = piece.substr(bang + 1);
    // A piece that is not a plain range, such as "#REF!", is skipped, and the search goes on with
    // the next.
    try {
      CellRange r = CellRange::parse(piece);
      if (r.entireRows()) return std::pair{r.row1, r.row2};
    } catch (const XlsxError&) {
    }
    start = comma + 1;
  }
  return std::nullopt;
}

// Titles must be unique within the sheet; they are compared by the same rule as sheet names.
void Workbook::addProtectedRange(std::string_view title, const CellRange& range) {
  if (title.empty() || title.size() > 255 || !IsValidUtf8(title))
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "\"" + std::string(title.substr(0, 60)) +
                        "\" cannot be the title of an allowed-edit range");
  for (const auto& existing : protectedRanges())
    if (SameSheetName(existing.title, title))
      throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                      "an allowed-edit range is already called \"" + std::string(title) + "\"");
  AddProtectedRange(m_impl->sheet, title, range.toString());
}

std::vector<ProtectedRange> Workbook::protectedRanges() const {
  std::vector<ProtectedRange> out;
  for (pugi::xml_node r =
           xml::child(m_impl->sheet.findElement("protectedRanges"), "protectedRange");
       r; r = xml::next(r, "protectedRange"))
    out.push_back({std::string(xml::value(r, "name")), std::string(xml::value(r, "sqref"))});
  return out;
}

// An empty password protects the sheet without a hash, so anyone may lift the protection again.
void Workbook::protect(std::string_view password) {
  if (password.empty()) {
    ProtectSheet(m_impl->sheet, nullptr);
    return;
  }
  // A new random salt each time, so the same password gives a different hash on every call.
  auto salt = RandomSalt();
  SheetPassword hash{SpinHash(password, salt, kSpinCount), Base64Encode(salt), kSpinCount};
  ProtectSheet(m_impl->sheet, &hash);
}

// Returns false and changes nothing when the password is wrong. A sheet that is not protected
// gives true, and a leftover element is removed.
bool Workbook::unprotect(std::string_view password) {
  pugi::xml_node p = m_impl->sheet.findElement("sheetProtection");
  if (!p || !xml::flag(p, "sheet")) {
    m_impl->sheet.removeElement("sheetProtection");
    return true;
  }
  // Stays true when the protection carries neither kind of hash, so a sheet protected without a
  // password opens with any input.
  bool right = true;
  std::string_view algorithm = xml::value(p, "algorithmName");
  if (!algorithm.empty()) {
    if (algorithm != "SHA-512")
      throw XlsxError(XlsxError::Kind::Unsupported, m_impl->label(),
                      "the sheet is protected with " + std::string(algorithm) +
                          ", which this program cannot check");
    // A missing count reads as -1 and is refused, since no hash can be checked without it.
    long spin = xml::integer(xml::value(p, "spinCount"), -1);
    if (spin < 0 || spin > kMaxSpinCount)
      throw XlsxError(XlsxError::Kind::Damaged, m_impl->label(),
                      "the sheet protection has an unusable spin count");
    auto salt = Base64Decode(xml::value(p, "saltValue"));
    right = SpinHash(password, salt, uint32_t(spin)) == xml::value(p, "hashValue");
  } else if (std::string_view legacy = xml::value(p, "password"); !legacy.empty()) {
    // Compared as hexadecimal numbers, so letter case and leading zeros make no difference: "0A3F"
    // equals "a3f".
    right = std::strtol(std::string(legacy).c_str(), nullptr, 16) ==
            std::strtol(LegacyPasswordHash(password).c_str(), nullptr, 16);
  }
  if (!right) return false;
  m_impl->sheet.removeElement("sheetProtection");
  return true;
}

bool Workbook::isProtected() const {
  pugi::xml_node p = m_impl->sheet.findElement("sheetProtection");
  return p && xml::flag(p, "sheet");
}

// Lets a caller keep the hash instead of the password: protectWithHash applies it to sheets, and
// unprotectWithHash later recognises it.
ProtectionHash Workbook::hashPassword(std::string_view password) {
  auto salt = RandomSalt();
  return {"SHA-512", SpinHash(password, salt, kSpinCount), Base64Encode(salt), kSpinCount};
}

void Workbook::protectWithHash(const ProtectionHash& hash) {
  auto bad = [&](const std::string& why) {
    return XlsxError(XlsxError::Kind::Other, m_impl->label(), "cannot protect the sheet: " + why);
  };
  if (hash.algorithm != "SHA-512")
    throw bad("the password hash is " + hash.algorithm.substr(0, 40) + ", not SHA-512");
  // An empty result covers both invalid base64 and an empty hash; the same goes for the salt.
  if (Base64Decode(hash.hash).empty()) throw bad("the password hash is not base64");
  if (Base64Decode(hash.salt).empty()) throw bad("the salt is not base64");
  // The bound unprotect uses, so that a sheet protected here can later be checked there.
  if (hash.spinCount > uint32_t(kMaxSpinCount)) throw bad("the spin count is too large");
  SheetPassword password{hash.hash, hash.salt, hash.spinCount};
  ProtectSheet(m_impl->sheet, &password);
}

// Removes the protection when the stored hash, salt, algorithm and count match `hash`; no password
// is hashed. A sheet protected without a password opens with any hash.
bool Workbook::unprotectWithHash(const ProtectionHash& hash) {
  pugi::xml_node p = m_impl->sheet.findElement("sheetProtection");
  const bool hasPassword =
      isProtected() && (!xml::value(p, "hashValue").empty() || !xml::value(p, "password").empty());
  // A sheet with only the older short password hash has no ProtectionHash, so the comparison fails
  // and the sheet stays protected.
  if (hasPassword && protectionHash() != hash) return false;
  m_impl->sheet.removeElement("sheetProtection");
  return true;
}

std::optional<ProtectionHash> Workbook::protectionHash() const {
  if (!isProtected()) return std::nullopt;
  pugi::xml_node p = m_impl->sheet.findElement("sheetProtection");
  std::string_view hash = xml::value(p, "hashValue");
  if (hash.empty()) return std::nullopt;
  long spin = xml::integer(xml::value(p, "spinCount"), -1);
  // A count that unprotect would refuse is reported as 0.
  return ProtectionHash{std::string(xml::value(p, "algorithmName")), std::string(hash),
                        std::string(xml::value(p, "saltValue")),
                        spin < 0 || spin > kMaxSpinCount ? 0 : uint32_t(spin)};
}

std::vector<pugi::xml_node> Workbook::Impl::sheetNodes() const {
  std::vector<pugi::xml_node> nodes;
  for (pugi::xml_node s = xml::child(xml::child(workbookXml.document_element(), "sheets"), "sheet");
       s; s = xml::next(s, "sheet"))
    nodes.push_back(s);
  return nodes;
}

std::string Workbook::Impl::partOfSheet(pugi::xml_node node,
                                        const std::vector<Relationships::Entry>& rels) const {
  // Asked for by local name; in the file the attribute carries a prefix, as in "r:id".
  std::string_view id = xml::value(node, "id");
  for (const auto& e : rels)
    if (e.id == id) return ResolvePartName(FolderOf(workbookPart), e.target);
  return {};
}

// The active sheet exists only as the parsed `sheet`, so switching has to write it into its part
// before the new one takes its place.
void Workbook::Impl::activate(pugi::xml_node node) {
  if (node == sheetNode) return;
  const std::string relsPart = RelationshipsPartOf(workbookPart);
  // The relationships are read anew from the package, so a sheet that addSheet has just written is
  // found.
  const std::string part = partOfSheet(
      node,
      Relationships::parse(package.part(relsPart), package.label(), relsPart).internalEntries());
  const std::string name(xml::value(node, "name"));
  if (part.empty() || !package.has(part))
    throw fail(XlsxError::Kind::Damaged, "the sheet \"" + name + "\" has no part");
  // The new sheet is read before anything changes, so that a damaged part leaves the workbook
  // on the sheet it was.
  Worksheet next;
  next.parse(package.part(part), package.label(), part, strings);

  // Only the active sheet shows as selected; two selected tabs would open grouped.
  auto select = [](Worksheet& ws, bool on) {
    pugi::xml_node view = xml::child(ws.element("sheetViews"), "sheetView");
    if (!view) return;
    view.remove_attribute("tabSelected");
    if (on) view.append_attribute("tabSelected") = "1";
  };
  // Deselected before it is written, while `sheet` still holds the old sheet and sheetPart its
  // name.
  select(sheet, false);
  package.set(sheetPart, sheet.serialize());
  sheet = std::move(next);
  select(sheet, true);
  // Must be set before the workbookView is updated below, since sheetIndex counts from this node.
  sheetNode = node;
  sheetPart = part;
  package.setGenerated(sheetPart, [this] { return sheet.serialize(); });

  pugi::xml_node root = workbookXml.document_element();
  pugi::xml_node views = xml::child(root, "bookViews");
  if (!views) {
    // bookViews follows fileVersion, fileSharing, workbookPr and workbookProtection.
    pugi::xml_node after;
    // Keeps the last element present, as these come in schema order; if none is there, bookViews
    // goes to the front.
    for (const char* n : {"fileVersion", "fileSharing", "workbookPr", "workbookProtection"})
      if (pugi::xml_node x = xml::child(root, n)) after = x;
    const std::string tag = xml::prefixOf(root) + "bookViews";
    views = after ? root.insert_child_after(tag.c_str(), after) : root.prepend_child(tag.c_str());
  }
  pugi::xml_node view = xml::child(views, "workbookView");
  if (!view) view = views.append_child((xml::prefixOf(root) + "workbookView").c_str());
  view.remove_attribute("activeTab");
  view.append_attribute("activeTab") = sheetIndex();
  // A first visible tab beyond the active one would hide it.
  if (xml::integer(xml::value(view, "firstSheet"), 0) > sheetIndex())
    view.remove_attribute("firstSheet");
}

std::vector<std::string> Workbook::sheetNames() const {
  std::vector<std::string> names;
  for (pugi::xml_node s : m_impl->sheetNodes()) names.emplace_back(xml::value(s, "name"));
  return names;
}

int Workbook::activeSheet() const { return m_impl->sheetIndex(); }

// `index` counts from 0 in tab order, as activeSheet returns it.
void Workbook::activateSheet(int index) {
  const auto nodes = m_impl->sheetNodes();
  if (index < 0 || size_t(index) >= nodes.size())
    throw XlsxError(XlsxError::Kind::Other, m_impl->label(),
                    "the workbook has no sheet " + std::to_string(index) + " (it has " +
                        std::to_string(nodes.size()) + ")");
  m_impl->activate(nodes[size_t(index)]);
}

// Adds an empty sheet after the last one and makes it active, so the calls that follow act on the
// new sheet.
void Workbook::addSheet(std::string_view name) {
  Impl& m = *m_impl;
  m.checkSheetName(name, {});
  std::string part;
  // Takes the first free number: with sheet1.xml and sheet2.xml present, the part becomes
  // sheet3.xml. Part numbers need not match tab order or sheetId.
  for (int n = 1; part.empty() || m.package.has(part); ++n)
    part = FolderOf(m.workbookPart) + "worksheets/sheet" + std::to_string(n) + ".xml";
  const std::string relsPart = RelationshipsPartOf(m.workbookPart);
  Relationships rels = Relationships::parse(m.package.part(relsPart), m.package.label(), relsPart);
  ContentTypes types = ContentTypes::parse(m.package.part(ContentTypes::kPart), m.package.label());
  const std::string id =
      rels.add("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet",
               part.substr(FolderOf(m.workbookPart).size()));
  types.addOverride(part,
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");

  const auto nodes = m.sheetNodes();
  // Sheet ids must be unique but may have gaps, so the new one is the highest plus one: 1 and 4
  // give 5.
  long sheetId = 0;
  for (pugi::xml_node s : nodes)
    sheetId = std::max(sheetId, xml::integer(xml::value(s, "sheetId"), 0));
  // The relationship id keeps the prefix the workbook part gives its namespace.
  std::string idName = "r:id";
  for (pugi::xml_attribute a : nodes.back().attributes())
    if (std::string_view(a.name()).ends_with(":id")) idName = a.name();
  // nodes.back() is valid because load refuses a workbook without sheets.
  pugi::xml_node node = nodes.back().parent().insert_child_after(
      (xml::prefixOf(m.workbookXml.document_element()) + "sheet").c_str(), nodes.back());
  node.append_attribute("name") = std::string(name).c_str();
  node.append_attribute("sheetId") = sheetId + 1;
  node.append_attribute(idName.c_str()) = id.c_str();

  Worksheet empty;
  empty.createEmpty();
  // The part and its relationship must be in the package before activate runs, because it looks
  // both up there.
  m.package.set(part, empty.serialize());
  m.package.set(relsPart, rels.serialize());
  m.package.set(ContentTypes::kPart, types.serialize());
  m.activate(node);
}

}  // namespace kelmor::xlsx
