#include "xlsx/internal/worksheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "xlsx/internal/shared_strings.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

namespace {

// The order of a worksheet's elements that the file format prescribes.
constexpr std::array<std::string_view, 39> kOrder{"sheetPr",
                                                  "dimension",
                                                  "sheetViews",
                                                  "sheetFormatPr",
                                                  "cols",
                                                  "sheetData",
                                                  "sheetCalcPr",
                                                  "sheetProtection",
                                                  "protectedRanges",
                                                  "scenarios",
                                                  "autoFilter",
                                                  "sortState",
                                                  "dataConsolidate",
                                                  "customSheetViews",
                                                  "mergeCells",
                                                  "phoneticPr",
                                                  "conditionalFormatting",
                                                  "dataValidations",
                                                  "hyperlinks",
                                                  "printOptions",
                                                  "pageMargins",
                                                  "pageSetup",
                                                  "headerFooter",
                                                  "rowBreaks",
                                                  "colBreaks",
                                                  "customProperties",
                                                  "cellWatches",
                                                  "ignoredErrors",
                                                  "smartTags",
                                                  "drawing",
                                                  "legacyDrawing",
                                                  "legacyDrawingHF",
                                                  "drawingHF",
                                                  "picture",
                                                  "oleObjects",
                                                  "controls",
                                                  "webPublishItems",
                                                  "tableParts",
                                                  "extLst"};

size_t rank(std::string_view local) {
  for (size_t i = 0; i < kOrder.size(); ++i)
    if (kOrder[i] == local) return i;
  return kOrder.size() - 1;  // unknown elements go before extLst
}

}  // namespace

void Worksheet::createEmpty() {
  m_doc.reset();
  m_rows.clear();
  m_columns.clear();
  m_merges.clear();
  m_formulaCount = 0;
  m_prefix.clear();
  pugi::xml_node root = m_doc.append_child("worksheet");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  root.append_attribute("xmlns:r") =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  element("dimension");
  pugi::xml_node view = element("sheetViews").append_child("sheetView");
  view.append_attribute("workbookViewId") = "0";
  element("sheetFormatPr").append_attribute("defaultRowHeight") = "15";
  element("cols");
  element("sheetData");
  element("mergeCells");
  pugi::xml_node margins = element("pageMargins");
  for (auto [name, v] : {std::pair{"left", "0.7"},
                         {"right", "0.7"},
                         {"top", "0.75"},
                         {"bottom", "0.75"},
                         {"header", "0.3"},
                         {"footer", "0.3"}})
    margins.append_attribute(name) = v;
}

void Worksheet::parse(std::string_view bytes, const std::string& label, const std::string& part,
                      SharedStrings& strings) {
  pugi::xml_document doc;
  xml::load(doc, bytes, label, part);
  pugi::xml_node root = doc.document_element();
  if (!xml::is(root, "worksheet"))
    throw XlsxError(label + ": the active sheet (" + part + ") is not a worksheet");
  m_doc.reset();
  m_rows.clear();
  m_columns.clear();
  m_merges.clear();
  m_formulaCount = 0;
  m_prefix = xml::prefixOf(root);
  pugi::xml_node keep = m_doc.append_child(root.name());
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
    keep.append_attribute(a.name()) = a.value();

  auto fail = [&](const std::string& what) { return XlsxError(label + ": " + part + ": " + what); };

  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view local = LocalName(child.name());
    if (local == "dimension") continue;
    if (local == "cols") {
      for (pugi::xml_node c = xml::child(child, "col"); c; c = xml::next(c, "col")) {
        long min = xml::integer(xml::value(c, "min"), 0),
             max = xml::integer(xml::value(c, "max"), 0);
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
        if (size_t(max) > m_columns.size()) m_columns.resize(size_t(max));
        for (long k = min; k <= max; ++k) m_columns[size_t(k - 1)] = info;
      }
      continue;
    }
    if (local == "mergeCells") {
      for (pugi::xml_node m = xml::child(child, "mergeCell"); m; m = xml::next(m, "mergeCell")) {
        std::string_view ref = xml::value(m, "ref");
        try {
          m_merges.push_back(CellRange::parse(ref));
        } catch (const XlsxError&) {
          throw fail("merged range \"" + std::string(ref) + "\" is not a cell range");
        }
      }
      continue;
    }
    if (local != "sheetData") {
      keep.append_copy(child);
      continue;
    }
    int lastRow = 0;
    bool ordered = true;
    for (pugi::xml_node rn = xml::child(child, "row"); rn; rn = xml::next(rn, "row")) {
      Row row;
      std::string_view r = xml::value(rn, "r");
      row.index = r.empty() ? lastRow + 1 : int(xml::integer(r, 0));
      if (row.index < 1 || row.index > kMaxRow)
        throw fail("row number \"" + std::string(r) + "\" is outside the sheet");
      if (row.index <= lastRow) ordered = false;
      lastRow = row.index;
      row.style = uint32_t(xml::integer(xml::value(rn, "s"), 0));
      row.customFormat = xml::flag(rn, "customFormat");
      row.height = std::clamp(xml::number(xml::value(rn, "ht"), 0), 0.0, 409.5);
      row.customHeight = xml::flag(rn, "customHeight");
      row.hidden = xml::flag(rn, "hidden");
      row.outlineLevel = int(std::clamp(xml::integer(xml::value(rn, "outlineLevel"), 0), 0L, 7L));
      row.collapsed = xml::flag(rn, "collapsed");
      int lastColumn = 0;
      bool cellsOrdered = true;
      for (pugi::xml_node cn = xml::child(rn, "c"); cn; cn = xml::next(cn, "c")) {
        Cell cell;
        std::string_view ref = xml::value(cn, "r");
        if (ref.empty()) {
          cell.column = lastColumn + 1;
          if (cell.column > kMaxColumn)
            throw fail("row " + std::to_string(row.index) + " has more than 16384 cells");
        } else {
          auto pos = ParseCell(ref);
          if (!pos)
            throw fail("cell address \"" + std::string(ref) +
                       "\" is outside the sheet or malformed");
          cell.column = pos->column;
        }
        if (cell.column <= lastColumn) cellsOrdered = false;
        lastColumn = cell.column;
        cell.style = uint32_t(xml::integer(xml::value(cn, "s"), 0));
        std::string_view type = xml::value(cn, "t");
        pugi::xml_node v = xml::child(cn, "v");
        std::string_view text = v.text().get();
        auto where = [&] { return "cell " + CellRC(row.index, cell.column); };
        if (pugi::xml_node f = xml::child(cn, "f")) {
          cell.formula = std::make_unique<Formula>();
          cell.formula->text = f.text().get();
          for (pugi::xml_attribute a = f.first_attribute(); a; a = a.next_attribute()) {
            if (std::string_view(a.name()) == "ref") {
              cell.formula->ref = a.value();
            } else {
              cell.formula->attributes += ' ';
              cell.formula->attributes += a.name();
              cell.formula->attributes += "=\"";
              AppendXmlAttribute(cell.formula->attributes, a.value());
              cell.formula->attributes += '"';
            }
          }
          ++m_formulaCount;
        }
        if (type == "s") {
          long index = xml::integer(text, -1);
          if (index < 0 || size_t(index) >= strings.size())
            throw fail(where() + " refers to shared string \"" + std::string(text) +
                       "\", which the table does not have");
          cell.type = CellType::SharedText;
          cell.sst = uint32_t(index);
        } else if (type == "inlineStr") {
          pugi::xml_node is = xml::child(cn, "is");
          std::string t;
          for (pugi::xml_node c = is.first_child(); c; c = c.next_sibling()) {
            if (xml::is(c, "t"))
              t += c.text().get();
            else if (xml::is(c, "r"))
              t += xml::child(c, "t").text().get();
          }
          cell.type = CellType::SharedText;
          cell.sst = strings.add(DecodeXmlText(t));
        } else if (type == "str") {
          cell.type = cell.formula ? CellType::FormulaText : CellType::SharedText;
          if (cell.formula)
            cell.text = DecodeXmlText(text);
          else
            cell.sst = strings.add(DecodeXmlText(text));
        } else if (type == "b") {
          cell.type = v ? CellType::Boolean : CellType::Empty;
          cell.number = text == "1" || text == "true" ? 1 : 0;
        } else if (type == "e") {
          cell.type = v ? CellType::Error : CellType::Empty;
          cell.text = text;
        } else if (type == "d") {
          // An ISO date written as text; kept as the text it is.
          cell.type = v ? CellType::SharedText : CellType::Empty;
          if (v) cell.sst = strings.add(text);
        } else if (type.empty() || type == "n") {
          if (v) {
            double n = xml::number(text, std::nan(""));
            if (!std::isfinite(n))
              throw fail(where() + " holds \"" + std::string(text.substr(0, 40)) +
                         "\", which is not a number");
            cell.type = CellType::Number;
            cell.number = n;
          }
        } else {
          throw fail(where() + " has the unknown type \"" + std::string(type) + "\"");
        }
        row.cells.push_back(std::move(cell));
      }
      if (!cellsOrdered) {
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const Cell& a, const Cell& b) { return a.column < b.column; });
        // Of two cells at one address the later one counts.
        std::vector<Cell> unique;
        for (auto& c : row.cells) {
          if (!unique.empty() && unique.back().column == c.column)
            unique.back() = std::move(c);
          else
            unique.push_back(std::move(c));
        }
        row.cells = std::move(unique);
      }
      m_rows.push_back(std::move(row));
    }
    if (!ordered) {
      std::stable_sort(m_rows.begin(), m_rows.end(),
                       [](const Row& a, const Row& b) { return a.index < b.index; });
      std::vector<Row> merged;
      for (auto& r : m_rows) {
        if (merged.empty() || merged.back().index != r.index) {
          merged.push_back(std::move(r));
          continue;
        }
        for (auto& c : r.cells) {
          auto& cells = merged.back().cells;
          auto it = std::lower_bound(cells.begin(), cells.end(), c.column,
                                     [](const Cell& x, int col) { return x.column < col; });
          if (it != cells.end() && it->column == c.column)
            *it = std::move(c);
          else
            cells.insert(it, std::move(c));
        }
      }
      m_rows = std::move(merged);
    }
  }
  element("dimension");
  element("cols");
  element("sheetData");
  element("mergeCells");
}

pugi::xml_node Worksheet::findElement(std::string_view localName) const {
  return xml::child(m_doc.document_element(), localName);
}

pugi::xml_node Worksheet::element(std::string_view localName) {
  pugi::xml_node root = m_doc.document_element();
  if (pugi::xml_node existing = xml::child(root, localName)) return existing;
  std::string name = m_prefix + std::string(localName);
  size_t r = rank(localName);
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && rank(LocalName(c.name())) > r)
      return root.insert_child_before(name.c_str(), c);
  return root.append_child(name.c_str());
}

void Worksheet::removeElement(std::string_view localName) {
  pugi::xml_node root = m_doc.document_element();
  if (pugi::xml_node n = xml::child(root, localName)) root.remove_child(n);
}

Row* Worksheet::findRow(int row) {
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                             [](const Row& r, int i) { return r.index < i; });
  return it != m_rows.end() && it->index == row ? &*it : nullptr;
}

const Row* Worksheet::findRow(int row) const { return const_cast<Worksheet*>(this)->findRow(row); }

Row& Worksheet::row(int row) {
  if (!m_rows.empty() && m_rows.back().index < row) {
    m_rows.emplace_back().index = row;
    return m_rows.back();
  }
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                             [](const Row& r, int i) { return r.index < i; });
  if (it != m_rows.end() && it->index == row) return *it;
  it = m_rows.emplace(it);
  it->index = row;
  return *it;
}

Cell* Worksheet::findCell(int row, int column) {
  Row* r = findRow(row);
  if (!r) return nullptr;
  auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                             [](const Cell& c, int col) { return c.column < col; });
  return it != r->cells.end() && it->column == column ? &*it : nullptr;
}

const Cell* Worksheet::findCell(int row, int column) const {
  return const_cast<Worksheet*>(this)->findCell(row, column);
}

Cell& Worksheet::cell(int row, int column) {
  Row& r = this->row(row);
  auto& cells = r.cells;
  auto it = cells.end();
  if (cells.empty() || cells.back().column < column) {
    it = cells.end();
  } else {
    it = std::lower_bound(cells.begin(), cells.end(), column,
                          [](const Cell& c, int col) { return c.column < col; });
    if (it != cells.end() && it->column == column) return *it;
  }
  // A new cell takes the format of its row, or failing that of its column, as in Excel.
  uint32_t style = 0;
  if (r.customFormat)
    style = r.style;
  else if (const ColumnInfo* info = findColumn(column))
    style = info->style;
  it = cells.emplace(it);
  it->column = column;
  it->style = style;
  return *it;
}

ColumnInfo& Worksheet::column(int column) {
  if (size_t(column) > m_columns.size()) m_columns.resize(size_t(column));
  ColumnInfo& info = m_columns[size_t(column - 1)];
  info.present = true;
  return info;
}

const ColumnInfo* Worksheet::findColumn(int column) const {
  if (column < 1 || size_t(column) > m_columns.size() || !m_columns[size_t(column - 1)].present)
    return nullptr;
  return &m_columns[size_t(column - 1)];
}

double Worksheet::defaultColumnWidth() const {
  pugi::xml_node f = findElement("sheetFormatPr");
  double w = xml::number(xml::value(f, "defaultColWidth"), 0);
  if (w > 0 && w <= 255) return w;
  double base = xml::number(xml::value(f, "baseColWidth"), 8);
  // Base width in 7-pixel digits plus 5 pixels of padding, rounded up to 8 pixels, as Excel does.
  if (!(base > 0 && base <= 255)) base = 8;
  double pixels = std::ceil((base * 7 + 5) / 8) * 8;
  return std::floor(pixels / 7 * 256) / 256;
}

double Worksheet::defaultRowHeight() const {
  double h = xml::number(xml::value(findElement("sheetFormatPr"), "defaultRowHeight"), 15);
  return h > 0 && h <= 409.5 ? h : 15;
}

void Worksheet::addMerge(const CellRange& range) {
  for (const auto& m : m_merges)
    if (!(range.row2 < m.row1 || range.row1 > m.row2 || range.column2 < m.column1 ||
          range.column1 > m.column2))
      throw XlsxError("cells " + range.toString() + " overlap the merged cells " + m.toString());
  m_merges.push_back(range);
}

std::optional<CellRange> Worksheet::usedRange() const {
  std::optional<CellRange> used;
  for (const auto& r : m_rows) {
    if (r.cells.empty()) continue;
    int first = r.cells.front().column, last = r.cells.back().column;
    if (!used) {
      used = CellRange{r.index, first, r.index, last};
      continue;
    }
    used->row2 = r.index;
    used->column1 = std::min(used->column1, first);
    used->column2 = std::max(used->column2, last);
  }
  return used;
}

void Worksheet::insertRow(int at, std::string_view sheetName) {
  if (at < 1 || at > kMaxRow)
    throw XlsxError("cannot insert a row at " + std::to_string(at) + ": outside the sheet");
  if (!m_rows.empty() && m_rows.back().index == kMaxRow)
    throw XlsxError("cannot insert a row: the last row of the sheet is in use");
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), at,
                             [](const Row& r, int i) { return r.index < i; });
  for (auto k = it; k != m_rows.end(); ++k) ++k->index;
  Row fresh;
  fresh.index = at;
  if (it != m_rows.begin() && std::prev(it)->index == at - 1) {
    const Row& above = *std::prev(it);
    fresh.style = above.style;
    fresh.customFormat = above.customFormat;
    fresh.height = above.height;
    fresh.customHeight = above.customHeight;
    for (const Cell& c : above.cells) {
      if (c.style == 0) continue;
      Cell copy;
      copy.column = c.column;
      copy.style = c.style;
      fresh.cells.push_back(std::move(copy));
    }
  }
  m_rows.insert(it, std::move(fresh));

  for (auto& m : m_merges) {
    if (m.row1 >= at) ++m.row1;
    if (m.row2 >= at) m.row2 = std::min(m.row2 + 1, kMaxRow);
  }
  adjustParts({SheetChange::Kind::InsertRows, at, 1}, sheetName);
}

void Worksheet::deleteColumn(int column, std::string_view sheetName) {
  if (column < 1 || column > kMaxColumn)
    throw XlsxError("cannot delete column " + std::to_string(column) + ": outside the sheet");
  for (auto& r : m_rows) {
    auto it = std::lower_bound(r.cells.begin(), r.cells.end(), column,
                               [](const Cell& c, int col) { return c.column < col; });
    if (it != r.cells.end() && it->column == column) {
      if (it->formula) --m_formulaCount;
      it = r.cells.erase(it);
    }
    for (; it != r.cells.end(); ++it) --it->column;
  }
  if (size_t(column) <= m_columns.size()) m_columns.erase(m_columns.begin() + (column - 1));
  std::vector<CellRange> merges;
  for (auto m : m_merges) {
    if (m.column1 == column && m.column2 == column) continue;
    if (m.column1 > column) --m.column1;
    if (m.column2 >= column) --m.column2;
    // A merge reduced to one cell is no merge.
    if (m.column1 != m.column2 || m.row1 != m.row2) merges.push_back(m);
  }
  m_merges = std::move(merges);
  adjustParts({SheetChange::Kind::DeleteColumn, column, 1}, sheetName);
}

void Worksheet::adjustParts(const SheetChange& change, std::string_view sheetName) {
  if (m_formulaCount > 0) {
    for (auto& r : m_rows)
      for (auto& c : r.cells)
        if (c.formula) {
          c.formula->text = ShiftFormula(c.formula->text, change, sheetName, true);
          if (!c.formula->ref.empty()) c.formula->ref = ShiftRangeList(c.formula->ref, change);
        }
  }
  // Ranges and formulas elsewhere in the part: formatting rules, validations, links, filters,
  // the allowed-edit ranges and the selection.
  std::vector<pugi::xml_node> gone;
  auto visit = [&](auto&& self, pugi::xml_node node) -> void {
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      std::string_view local = LocalName(n.name());
      if (local == "sheetData") continue;
      for (const char* name : {"sqref", "ref"}) {
        pugi::xml_attribute a = xml::attr(n, name);
        if (!a ||
            (std::string_view(name) == "ref" && local != "hyperlink" && local != "autoFilter"))
          continue;
        std::string shifted = ShiftRangeList(a.value(), change);
        if (!shifted.empty()) {
          a.set_value(shifted.c_str());
        } else if (local == "selection") {
          a.set_value("A1");
        } else {
          gone.push_back(local == "conditionalFormatting" || local == "dataValidation" ||
                                 local == "hyperlink" || local == "protectedRange" ||
                                 local == "autoFilter"
                             ? n
                             : pugi::xml_node());
        }
      }
      if (local == "selection") {
        if (pugi::xml_attribute a = xml::attr(n, "activeCell")) {
          std::string shifted = ShiftRangeList(a.value(), change);
          a.set_value(shifted.empty() ? "A1" : shifted.c_str());
        }
      }
      if (local == "formula" || local == "formula1" || local == "formula2") {
        std::string shifted = ShiftFormula(n.text().get(), change, sheetName, true);
        n.text().set(shifted.c_str());
        continue;
      }
      self(self, n);
    }
  };
  visit(visit, m_doc.document_element());
  for (pugi::xml_node n : gone)
    if (n) n.parent().remove_child(n);
}

void Worksheet::freezeFirstRow() {
  pugi::xml_node views = element("sheetViews");
  pugi::xml_node view = xml::child(views, "sheetView");
  if (!view) {
    view = views.append_child((m_prefix + "sheetView").c_str());
    view.append_attribute("workbookViewId") = "0";
  }
  for (pugi::xml_node n = view.first_child(); n;) {
    pugi::xml_node next = n.next_sibling();
    if (xml::is(n, "pane") || xml::is(n, "selection")) view.remove_child(n);
    n = next;
  }
  pugi::xml_node pane = view.prepend_child((m_prefix + "pane").c_str());
  pane.append_attribute("ySplit") = "1";
  pane.append_attribute("topLeftCell") = "A2";
  pane.append_attribute("activePane") = "bottomLeft";
  pane.append_attribute("state") = "frozen";
  pugi::xml_node sel = view.insert_child_after((m_prefix + "selection").c_str(), pane);
  sel.append_attribute("pane") = "bottomLeft";
  sel.append_attribute("activeCell") = "A2";
  sel.append_attribute("sqref") = "A2";
}

bool Worksheet::firstRowFrozen() const {
  pugi::xml_node pane = xml::child(xml::child(findElement("sheetViews"), "sheetView"), "pane");
  return pane && xml::value(pane, "state") == "frozen" &&
         xml::number(xml::value(pane, "ySplit"), 0) == 1 &&
         xml::number(xml::value(pane, "xSplit"), 0) == 0;
}

}  // namespace kelmor::xlsx
