/*
 * Produces the XML of a worksheet by walking the kept top-level elements in document order and
 * appending to a single string. Where an element stands for one of the sheet's tables, its content
 * is generated from that table; other elements are printed as they are held. An element therefore
 * has to exist in the document for its table to be written at all. Rows and cells go out in stored
 * order without sorting, so the tables must already be ordered.
 */
#include <algorithm>

#include "xlsx/internal/tag_writer.h"
#include "xlsx/internal/worksheet.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

namespace {

// "B7": the address of a cell, written without escaping (it has nothing to escape).
std::string_view cellAddress(char (&buf)[24], int row, int column) {
  // Three letters are enough for the last column, 16384, which is XFD. The returned view points
  // into the caller's buffer and changes with its next use.
  char letters[4];
  int n = 0;
  while (column > 0) {
    // Letters come out last first, and the 1 is subtracted because this numbering has no zero
    // digit. Column 28 gives 27 % 26 = 1, B, then 27 / 26 = 1, A, which reversed is AB.
    letters[n++] = char('A' + (column - 1) % 26);
    column = (column - 1) / 26;
  }
  size_t len = 0;
  while (n > 0) buf[len++] = letters[--n];
  auto res = std::to_chars(buf + len, buf + sizeof buf, row);
  return {buf, size_t(res.ptr - buf)};
}

// Decides which neighbours share one <col>. A field added to ColumnInfo has to be compared here
// too, or columns that differ in it would be written as one.
bool sameColumn(const ColumnInfo& a, const ColumnInfo& b) {
  return a.present == b.present && a.width == b.width && a.customWidth == b.customWidth &&
         a.style == b.style && a.hidden == b.hidden && a.bestFit == b.bestFit &&
         a.outlineLevel == b.outlineLevel && a.collapsed == b.collapsed;
}

// Null means no type attribute: numbers need none, and neither do cells without a value.
const char* typeCode(CellType type) {
  switch (type) {
    case CellType::SharedText:
      return "s";
    case CellType::Boolean:
      return "b";
    case CellType::Error:
      return "e";
    case CellType::FormulaText:
      return "str";
    default:
      return nullptr;
  }
}

}  // namespace

std::string Worksheet::serialize() const {
  std::string out(xml::kDeclaration);
  size_t cells = 0;
  for (const auto& r : m_rows) cells += r.cells.size();
  // An estimate to limit regrowth, not a bound: 10 rows with 50 cells reserve 4096 + 400 + 1600 =
  // 6096 bytes.
  out.reserve(4096 + m_rows.size() * 40 + cells * 32);
  TagWriter w(out, m_prefix);
  pugi::xml_node root = m_doc.document_element();
  w.raw("<").raw(root.name()).raw(xml::rootAttributes(root)).raw(">");
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view local = LocalName(child.name());
    if (local == "dimension")
      writeDimension(w);
    else if (local == "cols")
      writeCols(w);
    else if (local == "sheetData")
      writeSheetData(w);
    else if (local == "mergeCells")
      writeMergeCells(w);
    else
      out += xml::print(child);
  }
  w.raw("</").raw(root.name()).raw(">");
  return out;
}

std::string Worksheet::elementXml(std::string_view localName) const {
  pugi::xml_node n = findElement(localName);
  return n ? xml::print(n) : std::string();
}

void Worksheet::writeDimension(TagWriter& w) const {
  // A sheet without cells still gets a dimension, A1.
  auto used = usedRange();
  w.begin("dimension").attr("ref", used ? used->toString() : std::string("A1")).empty();
}

void Worksheet::writeCols(TagWriter& w) const {
  // The file format does not allow an empty <cols>, so the element is left out when no column is
  // described.
  if (std::none_of(m_columns.begin(), m_columns.end(),
                   [](const ColumnInfo& c) { return c.present; }))
    return;
  w.begin("cols").content();
  for (size_t i = 0; i < m_columns.size();) {
    // j ends one past the run, counted from 0, which is the run's last column counted from 1.
    // Equal entries at indexes 2 to 4 give i = 2 and j = 5, written as min 3 and max 5.
    size_t j = i + 1;
    while (j < m_columns.size() && sameColumn(m_columns[j], m_columns[i])) ++j;
    const ColumnInfo& c = m_columns[i];
    if (c.present) {
      w.begin("col").attr("min", i + 1).attr("max", j);
      // A stored width of 0 stands for the default, so the default is written out in its place.
      w.attr("width", c.width > 0 ? c.width : defaultColumnWidth());
      if (c.style) w.attr("style", c.style);
      w.flag("hidden", c.hidden).flag("bestFit", c.bestFit).flag("customWidth", c.customWidth);
      if (c.outlineLevel) w.attr("outlineLevel", c.outlineLevel);
      w.flag("collapsed", c.collapsed).empty();
    }
    i = j;
  }
  w.end("cols");
}

void Worksheet::writeSheetData(TagWriter& w) const {
  w.begin("sheetData").content();
  for (const Row& r : m_rows) writeRow(w, r);
  w.end("sheetData");
}

void Worksheet::writeRow(TagWriter& w, const Row& r) const {
  // Leaving out a row shifts nothing, because written rows carry their own number.
  bool plain = r.cells.empty() && !r.customFormat && r.height == 0 && !r.hidden && !r.outlineLevel;
  if (plain) return;
  w.begin("row").attr("r", r.index);
  // The style is written together with customFormat or not at all, and customHeight likewise
  // depends on a height.
  if (r.customFormat) w.attr("s", r.style).flag("customFormat", true);
  if (r.height > 0) w.attr("ht", r.height).flag("customHeight", r.customHeight);
  w.flag("hidden", r.hidden);
  if (r.outlineLevel) w.attr("outlineLevel", r.outlineLevel);
  w.flag("collapsed", r.collapsed);
  if (r.cells.empty()) {
    w.empty();
    return;
  }
  w.content();
  for (const Cell& c : r.cells) writeCell(w, r.index, c);
  w.end("row");
}

void Worksheet::writeCell(TagWriter& w, int row, const Cell& c) const {
  char buf[24];
  w.begin("c").raw(" r=\"").raw(cellAddress(buf, row, c.column)).raw("\"");
  if (c.style) w.attr("s", c.style);
  if (const char* t = typeCode(c.type)) w.raw(" t=\"").raw(t).raw("\"");
  // An empty cell is still written for its style. One with a formula goes on and gets <f> without
  // <v>, meaning no cached result.
  if (c.type == CellType::Empty && !c.formula) {
    w.empty();
    return;
  }
  w.content();
  if (c.formula) {
    // Raw because the reader escaped these values already; escaping again would turn &amp; into
    // &amp;amp;.
    w.begin("f").raw(c.formula->attributes);
    if (!c.formula->ref.empty()) w.attr("ref", c.formula->ref);
    // Cells that reuse a shared formula may have attributes and no text, as in <f t="shared"
    // si="0"/>.
    if (c.formula->text.empty())
      w.empty();
    else
      w.content().text(c.formula->text).end("f");
  }
  if (c.type != CellType::Empty) {
    w.begin("v").content();
    switch (c.type) {
      case CellType::Number:
        xml::appendNumber(w.out(), c.number);
        break;
      case CellType::SharedText:
        // The index is written as it is, so the shared string table saved with the sheet must keep
        // the same numbering.
        xml::appendInt(w.out(), c.sst);
        break;
      case CellType::Boolean:
        w.raw(c.number != 0 ? "1" : "0");
        break;
      case CellType::Error:
        w.text(errorText(c.sst));
        break;
      default:
        // Reached for FormulaText. If the formula has been taken away, the value is written empty.
        w.text(c.formula ? c.formula->result : std::string());
        break;
    }
    w.end("v");
  }
  w.end("c");
}

void Worksheet::writeMergeCells(TagWriter& w) const {
  // The placeholder element stays in the document but leaves no trace in the output, since
  // <mergeCells> must hold at least one range.
  if (m_merges.empty()) return;
  w.begin("mergeCells").attr("count", m_merges.size()).content();
  for (const auto& m : m_merges) w.begin("mergeCell").attr("ref", m.toString()).empty();
  w.end("mergeCells");
}

}  // namespace kelmor::xlsx
