/*
 * Holds a sheet in two forms: rows, cells, columns and merges as sorted or indexed C++ tables, and
 * the other settings as elements of an XML document. Lookups use binary search, so each insertion
 * has to keep rows sorted by index and cells by column. Cells own their formulas, while m_formulas
 * lists the same objects by pointer so that a structural change can reach them without walking the
 * cells. insertRow() and deleteColumn() first move the tables and then call adjustParts() for
 * formulas and for ranges in the XML.
 */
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

// Gives an element's position in kOrder. An existing child with an unlisted name gets 38, the same
// as extLst, so element() inserts listed elements that come before extLst ahead of it.
size_t rank(std::string_view local) {
  for (size_t i = 0; i < kOrder.size(); ++i)
    if (kOrder[i] == local) return i;
  return kOrder.size() - 1;  // unknown elements go before extLst
}

}  // namespace

// The formula pointers must be cleared together with the rows, because the cells own the formulas
// and destroy them.
void Worksheet::clear() {
  m_doc.reset();
  m_rows.clear();
  m_columns.clear();
  m_merges.clear();
  m_formulas.clear();
  m_errorTexts.clear();
  m_prefix.clear();
}

// The root is created first because element() attaches its children to it. The prefix is empty
// after clear(), which is why plain names can be used here.
void Worksheet::createEmpty() {
  clear();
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

// Sets a formula and registers it for adjustParts(), which follows each registered pointer, so it
// must not be null. The pointer stays valid when the cell itself is moved, since it is the address
// of the formula object and not of the cell.
void Worksheet::setFormula(Cell& cell, std::unique_ptr<Formula> formula) {
  // The old formula has to be unregistered before the assignment below destroys it.
  clearFormula(cell);
  cell.formula = std::move(formula);
  m_formulas.insert(cell.formula.get());
}

void Worksheet::clearFormula(Cell& cell) {
  if (!cell.formula) return;
  // The pointer is removed from the set while the object still exists; after the reset the cell no
  // longer knows the address.
  m_formulas.erase(cell.formula.get());
  cell.formula.reset();
}

pugi::xml_node Worksheet::findElement(std::string_view localName) const {
  return xml::child(m_doc.document_element(), localName);
}

// Returns the element, creating it where the prescribed order wants it. A new one goes in front of
// the first child with a higher rank: with sheetData (5) and pageMargins (20) present, mergeCells
// (14) is placed before pageMargins. If there is no such child, it goes to the end.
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

// Does nothing when the element is missing; if there are several of that name, just the first is
// removed.
void Worksheet::removeElement(std::string_view localName) {
  pugi::xml_node root = m_doc.document_element();
  if (pugi::xml_node n = xml::child(root, localName)) root.remove_child(n);
}

// Needs the rows sorted by index. Returns null for a row without an entry, even if the rows around
// it have one.
Row* Worksheet::findRow(int row) {
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                             [](const Row& r, int i) { return r.index < i; });
  return it != m_rows.end() && it->index == row ? &*it : nullptr;
}

const Row* Worksheet::findRow(int row) const { return const_cast<Worksheet*>(this)->findRow(row); }

// Returns the row, adding it if needed. Rows mostly arrive in ascending order when a sheet is
// filled, so a row past the last one is appended without a search.
Row& Worksheet::row(int row) {
  if (!m_rows.empty() && m_rows.back().index < row) {
    m_rows.emplace_back().index = row;
    return m_rows.back();
  }
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                             [](const Row& r, int i) { return r.index < i; });
  if (it != m_rows.end() && it->index == row) return *it;
  // lower_bound gave the first row with a larger index, so inserting in front of it keeps the
  // order.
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

// Returns the cell, creating it and its row if needed. Use findCell() to look without adding
// anything. As with rows, a column past the last one is appended without a search.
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
  // An existing cell returned earlier keeps its own style; the inherited one is for new cells. If
  // neither row nor column has a format, style 0 is used.
  if (r.customFormat)
    style = r.style;
  else if (const ColumnInfo* info = findColumn(column))
    style = info->style;
  it = cells.emplace(it);
  it->column = column;
  it->style = style;
  return *it;
}

// Columns count from 1 and entry column - 1 holds the data, so the argument must be at least 1.
// Asking for column 5 in a table of 2 grows it to 5 but marks just the fifth as present;
// findColumn() goes by that mark.
ColumnInfo& Worksheet::column(int column) {
  if (size_t(column) > m_columns.size()) m_columns.resize(size_t(column));
  ColumnInfo& info = m_columns[size_t(column - 1)];
  info.present = true;
  return info;
}

// Gives null both for a number outside the table and for an entry that merely fills a gap.
const ColumnInfo* Worksheet::findColumn(int column) const {
  if (column < 1 || size_t(column) > m_columns.size() || !m_columns[size_t(column - 1)].present)
    return nullptr;
  return &m_columns[size_t(column - 1)];
}

// An explicit width wins if it lies above 0 and up to 255; otherwise the width is worked out from
// the base width.
double Worksheet::defaultColumnWidth() const {
  pugi::xml_node f = findElement("sheetFormatPr");
  double w = xml::number(xml::value(f, "defaultColWidth"), 0);
  if (w > 0 && w <= 255) return w;
  double base = xml::number(xml::value(f, "baseColWidth"), 8);
  // Base width in 7-pixel digits plus 5 pixels of padding, rounded up to 8 pixels, as Excel does.
  if (!(base > 0 && base <= 255)) base = 8;
  // For base 8 this is 8 * 7 + 5 = 61 pixels, rounded up to 64. Divided by 7 and cut to whole
  // 256ths, that gives 2340 / 256 = 9.140625.
  double pixels = std::ceil((base * 7 + 5) / 8) * 8;
  return std::floor(pixels / 7 * 256) / 256;
}

double Worksheet::defaultRowHeight() const {
  double h = xml::number(xml::value(findElement("sheetFormatPr"), "defaultRowHeight"), 15);
  // A height of 0, a negative one, one above 409.5 or a NaN is replaced by 15.
  return h > 0 && h <= 409.5 ? h : 15;
}

// Two ranges are apart if one ends before the other begins, in rows or in columns; otherwise they
// share a cell. A1:B2 and B2:C3 share B2 and are refused. The check comes before the push, so a
// refused range leaves the list unchanged.
void Worksheet::addMerge(const CellRange& range) {
  for (const auto& m : m_merges)
    if (!(range.row2 < m.row1 || range.row1 > m.row2 || range.column2 < m.column1 ||
          range.column1 > m.column2))
      throw XlsxError("cells " + range.toString() + " overlap the merged cells " + m.toString());
  m_merges.push_back(range);
}

// Rows may exist for their height or format alone, so the search goes backwards until one has
// cells. The result is 0 if none has.
int Worksheet::lastRowWithCells() const {
  for (auto r = m_rows.rbegin(); r != m_rows.rend(); ++r)
    if (!r->cells.empty()) return r->index;
  return 0;
}

// Finds the smallest rectangle around the cells, or nothing for a sheet without cells. As the
// cells are sorted, the first and last of each row are enough: C to E in row 2 and A to D in row 7
// give A2:E7. Cells with just a format count too.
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

// Both checks come before the first change, so a refused insertion leaves the sheet as it was. The
// second keeps an existing last row from being pushed out of the sheet.
void Worksheet::insertRow(int at, std::string_view sheetName) {
  if (at < 1 || at > kMaxRow)
    throw XlsxError("cannot insert a row at " + std::to_string(at) + ": outside the sheet");
  if (!m_rows.empty() && m_rows.back().index == kMaxRow)
    throw XlsxError("cannot insert a row: the last row of the sheet is in use");
  auto it = std::lower_bound(m_rows.begin(), m_rows.end(), at,
                             [](const Row& r, int i) { return r.index < i; });
  // The rows from the insertion point on move down by one, which keeps the order and frees the
  // index for the new row.
  for (auto k = it; k != m_rows.end(); ++k) ++k->index;
  Row fresh;
  fresh.index = at;
  // The new row takes its look from the row directly above. If that row has no entry, as when
  // inserting at 1, the new one stays plain.
  if (it != m_rows.begin() && std::prev(it)->index == at - 1) {
    const Row& above = *std::prev(it);
    fresh.style = above.style;
    fresh.customFormat = above.customFormat;
    fresh.height = above.height;
    fresh.customHeight = above.customHeight;
    for (const Cell& c : above.cells) {
      // Just the format is copied, not the content, and cells with style 0 have none worth
      // copying. The copies come in the same column order, so the new row is sorted.
      if (c.style == 0) continue;
      Cell copy;
      copy.column = c.column;
      copy.style = c.style;
      fresh.cells.push_back(std::move(copy));
    }
  }
  // The new row is complete before it is inserted, because the insertion may move the row that
  // "above" refers to.
  m_rows.insert(it, std::move(fresh));

  // With an insertion at 5, a merge of rows 3 to 6 grows to 3 to 7, one of rows 5 to 6 moves to 6
  // to 7, and one of rows 1 to 4 stays.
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
      // The pointer must leave the set before the cell is erased, or adjustParts() would follow it
      // to a destroyed formula.
      if (it->formula) m_formulas.erase(it->formula.get());
      it = r.cells.erase(it);
    }
    // The iterator now stands at the first cell to the right of the deleted column; those cells
    // move left by one and stay sorted.
    for (; it != r.cells.end(); ++it) --it->column;
  }
  // The column table may be shorter than the sheet is wide; a column past its end has no entry to
  // erase.
  if (size_t(column) <= m_columns.size()) m_columns.erase(m_columns.begin() + (column - 1));
  std::vector<CellRange> merges;
  // When column 3 goes, C1:C4 disappears, B1:D1 shrinks to B1:C1 and D1:E1 moves to C1:D1. B1:C1
  // would shrink to the single cell B1 and is dropped.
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

// Rewrites the texts that name cells: the registered formulas first, then attributes and formulas
// throughout the XML document. The sheet name is handed to ShiftFormula() together with the
// change. Rows, cells and merges are not touched here, because the callers have already moved
// them.
void Worksheet::adjustParts(const SheetChange& change, std::string_view sheetName) {
  for (Formula* f : m_formulas) {
    f->text = ShiftFormula(f->text, change, sheetName, true);
    if (!f->ref.empty()) f->ref = ShiftRangeList(f->ref, change);
  }
  // Ranges and formulas elsewhere in the part: formatting rules, validations, links, filters,
  // the allowed-edit ranges and the selection.
  std::vector<pugi::xml_node> gone;
  // The lambda receives itself as an argument because it cannot call itself by name. Elements to
  // be removed are gathered in "gone", since removing one here would break the step to its next
  // sibling.
  auto visit = [&](auto&& self, pugi::xml_node node) -> void {
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      std::string_view local = LocalName(n.name());
      // Cell formulas were handled through m_formulas above, so the cell data is not searched.
      if (local == "sheetData") continue;
      // A sqref is adjusted on any element, a ref just on hyperlink and autoFilter. The ref of a
      // merged cell, for one, is passed over because merges are kept in m_merges.
      for (const char* name : {"sqref", "ref"}) {
        pugi::xml_attribute a = xml::attr(n, name);
        if (!a ||
            (std::string_view(name) == "ref" && local != "hyperlink" && local != "autoFilter"))
          continue;
        std::string shifted = ShiftRangeList(a.value(), change);
        if (!shifted.empty()) {
          // An empty result means that nothing of the range is left. A selection still has to
          // point somewhere and falls back to A1; the listed elements are marked for removal.
          // Others add a null node, which the last loop skips, and keep their old range.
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
  // The walk is over, so nodes can now be removed without disturbing it.
  for (pugi::xml_node n : gone)
    if (n) n.parent().remove_child(n);
}

// Replaces the pane and selections of the first sheet view, creating the view if there is none;
// its attributes and other children stay.
void Worksheet::freezeFirstRow() {
  pugi::xml_node views = element("sheetViews");
  pugi::xml_node view = xml::child(views, "sheetView");
  if (!view) {
    view = views.append_child((m_prefix + "sheetView").c_str());
    view.append_attribute("workbookViewId") = "0";
  }
  for (pugi::xml_node n = view.first_child(); n;) {
    // The next sibling is fetched first because a removed node has none to offer.
    pugi::xml_node next = n.next_sibling();
    if (xml::is(n, "pane") || xml::is(n, "selection")) view.remove_child(n);
    n = next;
  }
  // The schema wants pane as the first child of the view, with the selection after it, so the pane
  // is prepended and the selection inserted right behind it. One row is split off at the top, and
  // the lower pane starts at A2.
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

// True for exactly the first row: a pane that also freezes columns has an xSplit other than 0 and
// gives false. A missing xSplit counts as 0, and a missing view or pane gives false.
bool Worksheet::firstRowFrozen() const {
  pugi::xml_node pane = xml::child(xml::child(findElement("sheetViews"), "sheetView"), "pane");
  return pane && xml::value(pane, "state") == "frozen" &&
         xml::number(xml::value(pane, "ySplit"), 0) == 1 &&
         xml::number(xml::value(pane, "xSplit"), 0) == 0;
}

}  // namespace kelmor::xlsx
