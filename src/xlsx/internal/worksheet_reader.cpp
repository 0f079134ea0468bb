/*
 * Fills a Worksheet from the bytes of its part in two steps that share one text. A scanner walks
 * the text once, turning rows and cells into table entries, while the bytes around the rows are
 * collected in a second string. That smaller string is then parsed as a tree: column and merge
 * entries go into tables, and the elements left over are copied into the sheet's own document. The
 * sheet is cleared before either step, and rows are put in order before formulas are registered,
 * because ordering can destroy cells. Texts met on the way are added to the shared string table,
 * so cells hold indexes instead of strings.
 */
#include <algorithm>
#include <cmath>

#include "xlsx/internal/shared_strings.h"
#include "xlsx/internal/worksheet.h"
#include "xlsx/internal/xml_scanner.h"
#include "xlsx/internal/xml_util.h"

// Reading a worksheet part: the rows with a forward-only scanner straight into the sheet's
// tables (a tree of a large sheet would take ten times the part's size), the rest of the part,
// which is small, with pugixml.
namespace kelmor::xlsx {

namespace {

// A cell as the part writes it, before its value is interpreted.
struct RawCell {
  std::string ref, style, type, value, inlineText;
  // These tell a missing element from an empty one: a boolean cell without <v> becomes Empty, one
  // with <v/> becomes false.
  bool hasValue = false, hasInline = false;
  std::unique_ptr<Formula> formula;
};

}  // namespace

// Lives for one parse() call and keeps references to its arguments. Row state carries over between
// calls of readRows, so a second <sheetData> continues the numbering of the first.
class Worksheet::Reader {
 public:
  Reader(Worksheet& sheet, SharedStrings& strings, const std::string& label,
         const std::string& part)
      : m_sheet(sheet), m_strings(strings), m_label(label), m_part(part) {}

  // Returns the exception instead of throwing it, so that callers write `throw fail(...)`.
  XlsxError fail(const std::string& what) const {
    return XlsxError(XlsxError::Kind::Damaged, m_label, m_part + ": " + what);
  }

  // From after <sheetData> through </sheetData>.
  void readRows(XmlScanner& s) {
    // Child elements are consumed whole, by readRow or skipElement, so the first end tag seen at
    // this level is that of <sheetData>.
    for (;;) {
      XmlScanner::Token t = s.next();
      if (t == XmlScanner::Token::EndTag) return;
      if (t != XmlScanner::Token::StartTag) continue;
      if (s.localName() != "row") {
        s.skipElement();
        continue;
      }
      readRow(s);
    }
  }

  // Rows and cells in order, and of two at one address the later one.
  void finish() {
    auto& rows = m_sheet.m_rows;
    if (!m_ordered) {
      // The sort has to be stable: rows with the same number stay in file order, which is what
      // lets the later one win below.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const Row& a, const Row& b) { return a.index < b.index; });
      std::vector<Row> merged;
      for (auto& r : rows) {
        // Rows 5, 3, 5 are now 3, 5, 5, and the second 5 is folded into the first. Height, style
        // and the other row settings stay those of the first; just the cells are merged.
        if (merged.empty() || merged.back().index != r.index) {
          merged.push_back(std::move(r));
          continue;
        }
        for (auto& c : r.cells) {
          auto& cells = merged.back().cells;
          // The binary search relies on readRow having left the cells sorted by column. With B and
          // D present and C and D arriving, C is inserted before D and the old D is replaced.
          auto it = std::lower_bound(cells.begin(), cells.end(), c.column,
                                     [](const Cell& x, int col) { return x.column < col; });
          if (it != cells.end() && it->column == c.column)
            *it = std::move(c);
          else
            cells.insert(it, std::move(c));
        }
      }
      rows = std::move(merged);
    }
  }

 private:
  void readRow(XmlScanner& s) {
    Row row;
    // m_text still holds the attribute read before, so it is emptied when there is no row number.
    if (!s.attribute("r", m_text)) m_text.clear();
    // A row without a number follows the one read last, which need not be the highest: after rows
    // 5 and 3 it becomes row 4.
    row.index = m_text.empty() ? m_lastRow + 1 : int(xml::integer(m_text, 0));
    if (row.index < 1 || row.index > kMaxRow)
      throw fail("row number \"" + m_text + "\" is outside the sheet");
    // An equal number counts as disorder too, since finish() merges duplicates only when this flag
    // is off.
    if (row.index <= m_lastRow) m_ordered = false;
    m_lastRow = row.index;
    row.style = uint32_t(integer(s, "s", 0));
    row.customFormat = flag(s, "customFormat");
    // Heights are held within 0 to 409.5 points, and outline levels below within 0 to 7, instead
    // of being rejected.
    row.height = std::clamp(number(s, "ht", 0), 0.0, 409.5);
    row.customHeight = flag(s, "customHeight");
    row.hidden = flag(s, "hidden");
    row.outlineLevel = int(std::clamp(integer(s, "outlineLevel", 0), 0L, 7L));
    row.collapsed = flag(s, "collapsed");
    m_cells.clear();
    if (!s.selfClosing()) {
      int lastColumn = 0;
      bool ordered = true;
      for (;;) {
        XmlScanner::Token t = s.next();
        if (t == XmlScanner::Token::EndTag) break;
        if (t != XmlScanner::Token::StartTag) continue;
        if (s.localName() != "c") {
          s.skipElement();
          continue;
        }
        Cell cell = readCell(s, row.index, lastColumn);
        // Columns start at 1, so the first cell never trips this; a repeated column does, and
        // sortCells then removes the duplicate.
        if (cell.column <= lastColumn) ordered = false;
        lastColumn = cell.column;
        m_cells.push_back(std::move(cell));
      }
      if (!ordered) sortCells();
    }
    // Cells are gathered in the reused m_cells first, so the row's own vector can be reserved for
    // the final count after duplicates are gone.
    row.cells.reserve(m_cells.size());
    std::move(m_cells.begin(), m_cells.end(), std::back_inserter(row.cells));
    m_sheet.m_rows.push_back(std::move(row));
  }

  // Leaves one cell per column, the last in file order: C=5, A=1, C=7 becomes A=1, C=7. Stability
  // of the sort decides which C survives.
  void sortCells() {
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Cell& a, const Cell& b) { return a.column < b.column; });
    std::vector<Cell> unique;
    for (auto& c : m_cells) {
      if (!unique.empty() && unique.back().column == c.column)
        unique.back() = std::move(c);
      else
        unique.push_back(std::move(c));
    }
    m_cells = std::move(unique);
  }

  // Takes the first <f>, <v> and <is> of a cell and skips repeats and other elements. Attributes
  // have to be read before the text, because reading on moves the scanner off the start tag.
  void readCellContent(XmlScanner& s, RawCell& raw) {
    for (;;) {
      XmlScanner::Token t = s.next();
      if (t == XmlScanner::Token::EndTag) return;
      if (t != XmlScanner::Token::StartTag) continue;
      std::string_view local = s.localName();
      if (local == "f" && !raw.formula) {
        raw.formula = std::make_unique<Formula>();
        s.forEachAttribute([&](std::string_view name, std::string_view value) {
          // The range is kept apart from the other attributes, and writeCell adds it back from its
          // own field.
          if (name == "ref") {
            raw.formula->ref = value;
            return;
          }
          // The leading space lets writeCell put the string straight after the tag name. Values
          // are escaped here, so they must be written back raw.
          raw.formula->attributes += ' ';
          raw.formula->attributes += name;
          raw.formula->attributes += "=\"";
          AppendXmlAttribute(raw.formula->attributes, value);
          raw.formula->attributes += '"';
        });
        if (!s.selfClosing()) s.readText(raw.formula->text);
      } else if (local == "v" && !raw.hasValue) {
        raw.hasValue = true;
        if (!s.selfClosing()) s.readText(raw.value);
      } else if (local == "is" && !raw.hasInline) {
        raw.hasInline = true;
        if (!s.selfClosing()) readInline(s, raw.inlineText);
      } else {
        s.skipElement();
      }
    }
  }

  // The <t> of an inline string and the <t> of its runs; phonetic runs do not count.
  void readInline(XmlScanner& s, std::string& out) {
    for (;;) {
      XmlScanner::Token t = s.next();
      if (t == XmlScanner::Token::EndTag) return;
      if (t != XmlScanner::Token::StartTag) continue;
      std::string_view local = s.localName();
      if (local == "t") {
        if (!s.selfClosing()) s.readText(out);
      } else if (local == "r" && !s.selfClosing()) {
        // One text is taken per run. A self-closing <r/> never gets here, as it has no end tag for
        // the inner loop to stop at.
        bool first = true;
        for (;;) {
          XmlScanner::Token u = s.next();
          if (u == XmlScanner::Token::EndTag) break;
          if (u != XmlScanner::Token::StartTag) continue;
          if (s.localName() == "t" && first && !s.selfClosing()) {
            first = false;
            s.readText(out);
          } else {
            s.skipElement();
          }
        }
      } else {
        s.skipElement();
      }
    }
  }

  Cell readCell(XmlScanner& s, int row, int lastColumn) {
    RawCell raw;
    Cell cell;
    // A cell without an address sits right of the one before it: A at the start of a row, D after
    // C.
    if (!s.attribute("r", raw.ref) || raw.ref.empty()) {
      cell.column = lastColumn + 1;
      if (cell.column > kMaxColumn)
        throw fail("row " + std::to_string(row) + " has more than 16384 cells");
    } else {
      // The column alone is used; the row number comes from the enclosing <row>.
      auto pos = ParseCell(raw.ref);
      if (!pos) throw fail("cell address \"" + raw.ref + "\" is outside the sheet or malformed");
      cell.column = pos->column;
    }
    if (s.attribute("s", raw.style)) cell.style = uint32_t(xml::integer(raw.style, 0));
    // A missing type leaves the string empty, which interpret() treats as a number.
    s.attribute("t", raw.type);
    if (!s.selfClosing()) readCellContent(s, raw);
    interpret(raw, row, cell);
    return cell;
  }

  void interpret(RawCell& raw, int row, Cell& cell) {
    const std::string& type = raw.type;
    const std::string& text = raw.value;
    auto where = [&] { return "cell " + CellRC(row, cell.column); };
    // Moved before the branches because several of them ask whether the cell has a formula.
    cell.formula = std::move(raw.formula);
    if (type == "s") {
      // The fallback of -1 sends unreadable text into the same error as an index past the end. A
      // table of 3 strings accepts 0 to 2.
      long index = xml::integer(text, -1);
      if (index < 0 || size_t(index) >= m_strings.size())
        throw fail(where() + " refers to shared string \"" + text +
                   "\", which the table does not have");
      cell.type = CellType::SharedText;
      cell.sst = uint32_t(index);
    } else if (type == "inlineStr") {
      cell.type = CellType::SharedText;
      cell.sst = m_strings.add(DecodeXmlText(raw.inlineText));
    } else if (type == "str") {
      // Without a formula there is nowhere to keep a result, so the text joins the shared strings
      // and the cell is later written with type "s".
      cell.type = cell.formula ? CellType::FormulaText : CellType::SharedText;
      if (cell.formula)
        cell.formula->result = DecodeXmlText(text);
      else
        cell.sst = m_strings.add(DecodeXmlText(text));
    } else if (type == "b") {
      // A typed cell without a value becomes Empty but keeps its style and any formula.
      cell.type = raw.hasValue ? CellType::Boolean : CellType::Empty;
      cell.number = text == "1" || text == "true" ? 1 : 0;
    } else if (type == "e") {
      cell.type = raw.hasValue ? CellType::Error : CellType::Empty;
      if (raw.hasValue) cell.sst = m_sheet.addErrorText(text);
    } else if (type == "d") {
      // An ISO date written as text; kept as the text it is.
      cell.type = raw.hasValue ? CellType::SharedText : CellType::Empty;
      if (raw.hasValue) cell.sst = m_strings.add(text);
    } else if (type.empty() || type == "n") {
      // openpyxl writes a formula it cannot compute with an empty value: no cached result.
      if (raw.hasValue && !(cell.formula && text.empty())) {
        // NaN as the fallback lets one check reject both unreadable text and infinities.
        double n = xml::number(text, std::nan(""));
        if (!std::isfinite(n))
          throw fail(where() + " holds \"" + text.substr(0, 40) + "\", which is not a number");
        cell.type = CellType::Number;
        cell.number = n;
      }
    } else {
      throw fail(where() + " has the unknown type \"" + type + "\"");
    }
  }

  // These helpers overwrite m_text, so a value left there by an earlier attribute has to be used
  // before the next call.
  long integer(const XmlScanner& s, std::string_view name, long fallback) {
    return s.attribute(name, m_text) ? xml::integer(m_text, fallback) : fallback;
  }
  double number(const XmlScanner& s, std::string_view name, double fallback) {
    return s.attribute(name, m_text) ? xml::number(m_text, fallback) : fallback;
  }
  bool flag(const XmlScanner& s, std::string_view name) {
    return s.attribute(name, m_text) && (m_text == "1" || m_text == "true");
  }

  Worksheet& m_sheet;
  SharedStrings& m_strings;
  const std::string& m_label;
  const std::string& m_part;
  // Zero before the first row, so an unnumbered first row becomes row 1.
  int m_lastRow = 0;
  bool m_ordered = true;
  std::string m_text;
  std::vector<Cell> m_cells;  // the row being read
};

// If reading fails after clear(), the sheet is left partly filled and the old content is gone; a
// failed conversion to UTF-8 leaves it untouched.
void Worksheet::parse(std::string_view bytes, const std::string& label, const std::string& part,
                      SharedStrings& strings) {
  std::string converted;
  // `bytes` becomes a view of `converted`, which therefore has to outlive the scanner.
  if (NeedsUtf8Conversion(bytes)) bytes = converted = xml::toUtf8(bytes, label, part);
  clear();

  // The rows go straight into the tables; the part without them, for pugixml, keeps an empty
  // <sheetData/> in their place.
  Reader reader(*this, strings, label, part);
  std::string rest;
  try {
    XmlScanner s(bytes);
    s.readRoot();
    XmlScanner::Token t;
    if (s.localName() != "worksheet")
      throw XlsxError(XlsxError::Kind::Unsupported, label,
                      "the active sheet (" + part + ") is not a worksheet");
    // Bytes before this offset have been passed on to `rest` or replaced.
    size_t copied = 0;
    if (!s.selfClosing()) {
      while ((t = s.next()) != XmlScanner::Token::EndTag) {
        if (t != XmlScanner::Token::StartTag) continue;
        if (s.localName() != "sheetData") {
          s.skipElement();
          continue;
        }
        // For <worksheet><sheetData>, the 11 bytes before <sheetData> are copied, then the empty
        // tag. Name and start have to be taken before readRows moves the scanner on.
        rest.append(bytes.substr(copied, s.tokenStart() - copied));
        rest.append("<").append(s.name()).append("/>");
        if (!s.selfClosing()) reader.readRows(s);
        copied = s.position();
      }
    }
    rest.append(bytes.substr(copied));
  } catch (const XmlScanError& e) {
    throw XlsxError(XlsxError::Kind::Damaged, label,
                    "part " + part + " is not well-formed XML (" + e.what() + " at byte " +
                        std::to_string(e.offset) + ")");
  }
  // Must come before the formulas are registered: merging duplicates destroys cells, and
  // m_formulas would keep pointers to freed formulas. Moving a cell is harmless, as its formula
  // stays at the same heap address.
  reader.finish();
  for (Row& r : m_rows)
    for (Cell& c : r.cells)
      if (c.formula) m_formulas.insert(c.formula.get());

  pugi::xml_document doc;
  xml::load(doc, rest, label, part);
  readOtherElements(doc.document_element(), label, part);
}

void Worksheet::readOtherElements(pugi::xml_node root, const std::string& label,
                                  const std::string& part) {
  m_prefix = xml::prefixOf(root);
  pugi::xml_node keep = m_doc.append_child(root.name());
  // The attributes include the namespace declarations that the prefixes in the kept elements
  // depend on.
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
    keep.append_attribute(a.name()) = a.value();
  auto fail = [&](const std::string& what) {
    return XlsxError(XlsxError::Kind::Damaged, label, part + ": " + what);
  };
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view local = LocalName(child.name());
    if (local == "dimension" || local == "sheetData") continue;
    if (local == "cols") {
      for (pugi::xml_node c = xml::child(child, "col"); c; c = xml::next(c, "col")) {
        long min = xml::integer(xml::value(c, "min"), 0),
             max = xml::integer(xml::value(c, "max"), 0);
        // A missing bound reads as 0 and fails here too.
        if (min < 1 || max < min || max > kMaxColumn)
          throw fail("column range " + std::to_string(min) + "-" + std::to_string(max) +
                     " is outside the sheet");
        ColumnInfo info;
        info.present = true;
        info.width = std::clamp(xml::number(xml::value(c, "width"), 0), 0.0, 255.0);
        info.customWidth = xml::flag(c, "customWidth");
        info.style = uint32_t(xml::integer(xml::value(c, "style"), 0));
        info.hidden = xml::flag(c, "hidden");
        info.bestFit = xml::flag(c, "bestFit");
        info.outlineLevel = int(std::clamp(xml::integer(xml::value(c, "outlineLevel"), 0), 0L, 7L));
        info.collapsed = xml::flag(c, "collapsed");
        // For columns 3 to 5 the table grows to 5 entries and indexes 2 to 4 are set; entries in a
        // gap stay not present. Where ranges overlap, the later one wins.
        if (size_t(max) > m_columns.size()) m_columns.resize(size_t(max));
        for (long k = min; k <= max; ++k) m_columns[size_t(k - 1)] = info;
      }
      continue;
    }
    if (local == "mergeCells") {
      for (pugi::xml_node m = xml::child(child, "mergeCell"); m; m = xml::next(m, "mergeCell")) {
        std::string_view ref = xml::value(m, "ref");
        // CellRange::parse gets just the text, so its error is replaced by one naming the file and
        // part.
        try {
          m_merges.push_back(CellRange::parse(ref));
        } catch (const XlsxError&) {
          throw fail("merged range \"" + std::string(ref) + "\" is not a cell range");
        }
      }
      continue;
    }
    keep.append_copy(child);
  }
  // These empty elements mark where serialize() writes the tables. Without one, a merge added
  // later, for example, would have no place in the output.
  element("dimension");
  element("cols");
  element("sheetData");
  element("mergeCells");
}

// Equal texts share one index, so the linear search runs over distinct error texts and not over
// cells.
uint32_t Worksheet::addErrorText(std::string_view text) {
  for (size_t i = 0; i < m_errorTexts.size(); ++i)
    if (m_errorTexts[i] == text) return uint32_t(i);
  m_errorTexts.emplace_back(text);
  return uint32_t(m_errorTexts.size() - 1);
}

const std::string& Worksheet::errorText(uint32_t index) const {
  // Static because a reference to it is returned; an unknown index gives this empty text.
  static const std::string none;
  return index < m_errorTexts.size() ? m_errorTexts[index] : none;
}

}  // namespace kelmor::xlsx
