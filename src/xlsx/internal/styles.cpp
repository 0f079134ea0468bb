/*
 * Turns the styles part into tables of fonts, fills, borders and cell formats and back into XML.
 * Each table has a map from an entry's XML text to its index, so the functions that write an entry
 * also define when two entries count as equal. parse() fills the tables in file order, the add
 * functions return the index of an equal entry or append a new one, and serialize() writes the
 * tables between the elements kept as raw text. The namespace prefix is part of the map keys, so
 * it has to be set before the first entry is indexed.
 */
#include "xlsx/internal/styles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "xlsx/internal/tag_writer.h"
#include "xlsx/internal/xml_util.h"
#include "xlsx/number_format.h"

namespace kelmor::xlsx {

namespace {

// The first attribute found decides the kind, in the order rgb, indexed, theme, auto. A missing
// element, or one with none of these, gives Kind::None, which writeColor() leaves out.
Color parseColor(pugi::xml_node n) {
  Color c;
  if (!n) return c;
  if (auto a = xml::attr(n, "rgb")) {
    c.kind = Color::Kind::Rgb;
    std::string_view v = a.value();
    c.value = uint32_t(std::strtoul(std::string(v).c_str(), nullptr, 16));
    // Up to six digits carry no alpha, so the colour is made opaque: "FF0000" becomes 0xFFFF0000.
    // Eight digits keep the alpha they came with.
    if (v.size() <= 6) c.value |= 0xFF000000u;
  } else if (auto a = xml::attr(n, "indexed")) {
    c.kind = Color::Kind::Indexed;
    c.value = uint32_t(xml::integer(a.value(), 64));
  } else if (auto a = xml::attr(n, "theme")) {
    c.kind = Color::Kind::Theme;
    c.value = uint32_t(xml::integer(a.value(), 0));
  } else if (xml::flag(n, "auto")) {
    c.kind = Color::Kind::Auto;
  }
  c.tint = xml::number(xml::value(n, "tint"), 0);
  return c;
}

// Writes nothing for Kind::None, so callers need no check of their own. The rgb form has eight
// digits with leading zeros, which parseColor() reads back to the same value.
void writeColor(TagWriter& w, const char* element, const Color& c) {
  if (c.kind == Color::Kind::None) return;
  w.begin(element);
  char buf[16];
  switch (c.kind) {
    case Color::Kind::Rgb:
      std::snprintf(buf, sizeof buf, "%08X", c.value);
      w.attr("rgb", buf);
      break;
    case Color::Kind::Indexed:
      w.attr("indexed", c.value);
      break;
    case Color::Kind::Theme:
      w.attr("theme", c.value);
      break;
    default:
      w.flag("auto", true);
      break;
  }
  if (c.tint != 0) w.attr("tint", c.tint);
  w.empty();
}

void valElement(TagWriter& w, const char* element, std::string_view v) {
  w.begin(element).attr("val", v).empty();
}

// The result is both what serialize() writes and the key for finding an equal font. A new field of
// Font must therefore be written here too, or fonts that differ just in that field would be merged
// into one.
std::string fontXml(const Font& f, const std::string& p) {
  std::string out;
  TagWriter w(out, p);
  w.begin("font").content();
  auto on = [&](bool b, const char* e) {
    if (b) w.begin(e).empty();
  };
  on(f.bold, "b");
  on(f.italic, "i");
  on(f.strike, "strike");
  on(f.condense, "condense");
  on(f.extend, "extend");
  on(f.outline, "outline");
  on(f.shadow, "shadow");
  if (!f.underline.empty()) {
    // A plain underline is written as an element without a value; parseFont() reads that form back
    // as "single".
    if (f.underline == "single")
      w.begin("u").empty();
    else
      valElement(w, "u", f.underline);
  }
  if (!f.vertAlign.empty()) valElement(w, "vertAlign", f.vertAlign);
  std::string size;
  xml::appendNumber(size, f.size);
  valElement(w, "sz", size);
  writeColor(w, "color", f.color);
  if (!f.name.empty()) valElement(w, "name", f.name);
  // A negative family or charset means that the file gave none, so the element is left out.
  if (f.family >= 0) valElement(w, "family", std::to_string(f.family));
  if (f.charset >= 0) valElement(w, "charset", std::to_string(f.charset));
  if (!f.scheme.empty()) valElement(w, "scheme", f.scheme);
  w.end("font");
  return out;
}

// Reads one font element. The default name is cleared first, so a font without a name element
// stays nameless instead of turning into Calibri.
Font parseFont(pugi::xml_node n) {
  Font f;
  f.name.clear();
  f.size = 11;
  // A missing element means off, an element without val means on, and val="0" means off.
  auto on = [](pugi::xml_node e) { return e && xml::flag(e, "val", true); };
  f.bold = on(xml::child(n, "b"));
  f.italic = on(xml::child(n, "i"));
  f.strike = on(xml::child(n, "strike"));
  f.condense = on(xml::child(n, "condense"));
  f.extend = on(xml::child(n, "extend"));
  f.outline = on(xml::child(n, "outline"));
  f.shadow = on(xml::child(n, "shadow"));
  if (auto u = xml::child(n, "u")) {
    std::string_view v = xml::value(u, "val");
    f.underline = v.empty() ? "single" : std::string(v);
    if (f.underline == "none") f.underline.clear();
  }
  f.vertAlign = xml::value(xml::child(n, "vertAlign"), "val");
  f.size = xml::number(xml::value(xml::child(n, "sz"), "val"), 11);
  // The range test is negated so that a NaN also ends up as 11.
  if (!(f.size > 0 && f.size < 1000)) f.size = 11;
  f.color = parseColor(xml::child(n, "color"));
  f.name = xml::value(xml::child(n, "name"), "val");
  if (auto e = xml::child(n, "family")) f.family = int(xml::integer(xml::value(e, "val"), -1));
  if (auto e = xml::child(n, "charset")) f.charset = int(xml::integer(xml::value(e, "val"), -1));
  f.scheme = xml::value(xml::child(n, "scheme"), "val");
  return f;
}

// A gradient takes precedence: when gradientXml is set, the pattern and both colours are ignored.
// As with fonts, the text is also the lookup key.
std::string fillXml(const Fill& f, const std::string& p) {
  std::string out;
  TagWriter w(out, p);
  w.begin("fill").content();
  if (!f.gradientXml.empty()) {
    w.raw(f.gradientXml);
  } else {
    w.begin("patternFill").attr("patternType", f.pattern);
    if (f.fg.kind == Color::Kind::None && f.bg.kind == Color::Kind::None) {
      w.empty();
    } else {
      w.content();
      writeColor(w, "fgColor", f.fg);
      writeColor(w, "bgColor", f.bg);
      w.end("patternFill");
    }
  }
  w.end("fill");
  return out;
}

Fill parseFill(pugi::xml_node n) {
  Fill f;
  // A gradient is kept as printed XML, prefix included, and the pattern fields keep their defaults
  // because fillXml() does not use them then.
  if (auto g = xml::child(n, "gradientFill")) {
    f.gradientXml = xml::print(g);
    return f;
  }
  pugi::xml_node pf = xml::child(n, "patternFill");
  std::string_view type = xml::value(pf, "patternType");
  // A patternFill without a type but with a colour is solid, as Excel reads it.
  f.fg = parseColor(xml::child(pf, "fgColor"));
  f.bg = parseColor(xml::child(pf, "bgColor"));
  f.pattern =
      !type.empty() ? std::string(type) : (f.fg.kind != Color::Kind::None ? "solid" : "none");
  return f;
}

// A side without a style is still written, as an empty element and without its colour. Two borders
// that differ just in the colour of an undrawn side thus get the same key and share one entry.
void sideXml(TagWriter& w, const char* element, const BorderSide& s) {
  w.begin(element);
  if (s.style.empty()) {
    w.empty();
    return;
  }
  w.attr("style", s.style).content();
  writeColor(w, "color", s.color);
  w.end(element);
}

std::string borderXml(const Border& b, const std::string& p) {
  std::string out;
  TagWriter w(out, p);
  w.begin("border").flag("diagonalUp", b.diagonalUp).flag("diagonalDown", b.diagonalDown);
  w.content();
  sideXml(w, "left", b.left);
  sideXml(w, "right", b.right);
  sideXml(w, "top", b.top);
  sideXml(w, "bottom", b.bottom);
  sideXml(w, "diagonal", b.diagonal);
  w.end("border");
  return out;
}

BorderSide parseSide(pugi::xml_node n) {
  BorderSide s;
  if (!n) return s;
  s.style = xml::value(n, "style");
  // "none" and a missing style both become the empty string, so that they compare equal and
  // sideXml() has one case to test.
  if (s.style == "none") s.style.clear();
  s.color = parseColor(xml::child(n, "color"));
  return s;
}

Border parseBorder(pugi::xml_node n) {
  Border b;
  // Some files name the sides start and end instead of left and right. They are read as a
  // fallback, and borderXml() writes them back as left and right.
  pugi::xml_node left = xml::child(n, "left"), right = xml::child(n, "right");
  b.left = parseSide(left ? left : xml::child(n, "start"));
  b.right = parseSide(right ? right : xml::child(n, "end"));
  b.top = parseSide(xml::child(n, "top"));
  b.bottom = parseSide(xml::child(n, "bottom"));
  b.diagonal = parseSide(xml::child(n, "diagonal"));
  b.diagonalUp = xml::flag(n, "diagonalUp");
  b.diagonalDown = xml::flag(n, "diagonalDown");
  return b;
}

// Builds the xf element, which is also its lookup key. The apply flags are not stored in Xf but
// derived: a table index other than 0 sets its flag, so fontId 2 gives applyFont="1" and fontId 0
// gives no applyFont.
std::string xfXml(const Xf& x, const std::string& p) {
  std::string out;
  TagWriter w(out, p);
  w.begin("xf").attr("numFmtId", x.numFmtId).attr("fontId", x.fontId).attr("fillId", x.fillId);
  w.attr("borderId", x.borderId).attr("xfId", x.xfId);
  bool align =
      !x.horizontal.empty() || !x.vertical.empty() || x.wrap || x.shrink || x.indent || x.rotation;
  // Locked and not hidden is the default of the format, so a protection element is needed just
  // when a cell departs from it.
  bool protection = !x.locked || x.hidden;
  w.flag("quotePrefix", x.quotePrefix);
  w.flag("applyNumberFormat", x.numFmtId).flag("applyFont", x.fontId).flag("applyFill", x.fillId);
  w.flag("applyBorder", x.borderId).flag("applyAlignment", align);
  w.flag("applyProtection", protection);
  // Without child elements the start tag is closed at once. All attributes have to be written
  // before this point, because content() ends the start tag.
  if (!align && !protection) {
    w.empty();
    return out;
  }
  w.content();
  if (align) {
    w.begin("alignment");
    if (!x.horizontal.empty()) w.attr("horizontal", x.horizontal);
    if (!x.vertical.empty()) w.attr("vertical", x.vertical);
    if (x.rotation) w.attr("textRotation", x.rotation);
    w.flag("wrapText", x.wrap);
    if (x.indent) w.attr("indent", x.indent);
    w.flag("shrinkToFit", x.shrink).empty();
  }
  if (protection) {
    w.begin("protection");
    if (!x.locked) w.attr("locked", 0);
    w.flag("hidden", x.hidden).empty();
  }
  w.end("xf");
  return out;
}

// Only values the schema allows, so a damaged file cannot make us write an invalid one.
std::string checked(std::string_view v, std::initializer_list<std::string_view> allowed) {
  for (auto a : allowed)
    if (v == a) return std::string(v);
  // Callers store the empty string as "not set", and xfXml() then omits the attribute.
  return {};
}

// Reads one xf. The table indexes are taken as they stand here; parse() checks them once all the
// tables are known.
Xf parseXf(pugi::xml_node n) {
  Xf x;
  x.numFmtId = uint32_t(xml::integer(xml::value(n, "numFmtId"), 0));
  x.fontId = uint32_t(xml::integer(xml::value(n, "fontId"), 0));
  x.fillId = uint32_t(xml::integer(xml::value(n, "fillId"), 0));
  x.borderId = uint32_t(xml::integer(xml::value(n, "borderId"), 0));
  x.xfId = uint32_t(xml::integer(xml::value(n, "xfId"), 0));
  x.quotePrefix = xml::flag(n, "quotePrefix");
  if (auto a = xml::child(n, "alignment")) {
    x.horizontal =
        checked(xml::value(a, "horizontal"), {"general", "left", "center", "right", "fill",
                                              "justify", "centerContinuous", "distributed"});
    x.vertical =
        checked(xml::value(a, "vertical"), {"top", "center", "bottom", "justify", "distributed"});
    x.wrap = xml::flag(a, "wrapText");
    x.shrink = xml::flag(a, "shrinkToFit");
    // The indent is forced into 0 to 250: -3 becomes 0 and 900 becomes 250.
    x.indent = int(std::clamp(xml::integer(xml::value(a, "indent"), 0), 0L, 250L));
    long rot = xml::integer(xml::value(a, "textRotation"), 0);
    // Valid rotations are 0 to 180 and the special value 255, which stands for stacked text.
    // Others, such as -45 or 200, are replaced by 0 rather than moved to the nearest limit.
    x.rotation = int((rot >= 0 && rot <= 180) || rot == 255 ? rot : 0);
  }
  if (auto pr = xml::child(n, "protection")) {
    // A protection element that does not mention locked leaves the cell locked, matching the
    // default of Xf.
    x.locked = xml::flag(pr, "locked", true);
    x.hidden = xml::flag(pr, "hidden");
  }
  return x;
}

// Returns the index of an item equal by its XML text, appending the item if there is none. The
// cost is one serialization and one hash lookup, however long the table is.
template <typename T, typename Xml>
uint32_t intern(std::vector<T>& table, std::unordered_map<std::string, uint32_t>& index,
                const T& item, Xml toXml) {
  std::string key = toXml(item);
  // The size is taken before the push, so it is the index the new item will get: in a table of 3
  // entries a new key maps to 3. If the key exists, emplace changes nothing and the older index is
  // returned.
  auto [it, added] = index.emplace(std::move(key), uint32_t(table.size()));
  if (added) table.push_back(item);
  return it->second;
}

}  // namespace

// The order of the calls fixes the indexes: the font, border and format become 0, the empty fill 0
// and gray125 fill 1. The default Xf refers to index 0 in each table, so those entries must exist.
StyleSheet::StyleSheet() {
  addFont(Font{});
  Fill none;
  addFill(none);
  Fill gray;
  gray.pattern = "gray125";  // Excel expects this second fill in every file
  addFill(gray);
  addBorder(Border{});
  addXf(Xf{});
  m_rootAttributes = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  m_cellStyleXfs =
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\"/></cellStyleXfs>";
  m_cellStyles =
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
      "builtinId=\"0\"/></cellStyles>";
}

// Replaces the whole content with that of the part. The root element is checked before the reset,
// so a part with another root throws while the current tables are still intact.
void StyleSheet::parse(std::string_view bytes, const std::string& label) {
  pugi::xml_document doc;
  xml::load(doc, bytes, label, "styles");
  pugi::xml_node root = doc.document_element();
  if (!xml::is(root, "styleSheet"))
    throw XlsxError(XlsxError::Kind::Damaged, label, "the styles part is not a style sheet");
  *this = StyleSheet();
  // The constructor has just added its default entries. They must go, or the file's own entries
  // would be shifted and the indexes stored in cells would point to the wrong formats.
  m_fonts.clear();
  m_fills.clear();
  m_borders.clear();
  m_xfs.clear();
  m_fontIndex.clear();
  m_fillIndex.clear();
  m_borderIndex.clear();
  m_xfIndex.clear();
  // The prefix must be known before the loops below, since the keys they build contain it and
  // later add calls look up keys with the same prefix.
  m_prefix = xml::prefixOf(root);
  m_rootAttributes = xml::rootAttributes(root);
  const std::string& p = m_prefix;

  // Entries are kept in file order (formats refer to them by position); duplicates stay too.
  for (pugi::xml_node n = xml::child(xml::child(root, "numFmts"), "numFmt"); n;
       n = xml::next(n, "numFmt"))
    m_numFmts.emplace_back(uint32_t(xml::integer(xml::value(n, "numFmtId"), 0)),
                           xml::value(n, "formatCode"));
  for (pugi::xml_node n = xml::child(xml::child(root, "fonts"), "font"); n;
       n = xml::next(n, "font")) {
    m_fonts.push_back(parseFont(n));
    // emplace keeps an existing key, so of several equal fonts the first one is found by
    // addFont(), while the later ones stay reachable by position. The other tables work the same
    // way.
    m_fontIndex.emplace(fontXml(m_fonts.back(), p), uint32_t(m_fonts.size() - 1));
  }
  for (pugi::xml_node n = xml::child(xml::child(root, "fills"), "fill"); n;
       n = xml::next(n, "fill")) {
    m_fills.push_back(parseFill(n));
    m_fillIndex.emplace(fillXml(m_fills.back(), p), uint32_t(m_fills.size() - 1));
  }
  for (pugi::xml_node n = xml::child(xml::child(root, "borders"), "border"); n;
       n = xml::next(n, "border")) {
    m_borders.push_back(parseBorder(n));
    m_borderIndex.emplace(borderXml(m_borders.back(), p), uint32_t(m_borders.size() - 1));
  }
  for (pugi::xml_node n = xml::child(xml::child(root, "cellXfs"), "xf"); n;
       n = xml::next(n, "xf")) {
    m_xfs.push_back(parseXf(n));
    m_xfIndex.emplace(xfXml(m_xfs.back(), p), uint32_t(m_xfs.size() - 1));
  }
  // Every table needs its first entry: cells and formats refer to index 0 by default.
  if (m_fonts.empty()) addFont(Font{});
  if (m_fills.empty()) {
    addFill(Fill{});
    Fill gray;
    gray.pattern = "gray125";
    addFill(gray);
  }
  if (m_borders.empty()) addBorder(Border{});
  if (m_xfs.empty()) addXf(Xf{});
  // Indexes past the end of a table fall back to 0. This comes after the defaults were added, so
  // that entry 0 exists in each table.
  for (auto& x : m_xfs) {
    if (x.fontId >= m_fonts.size()) x.fontId = 0;
    if (x.fillId >= m_fills.size()) x.fillId = 0;
    if (x.borderId >= m_borders.size()) x.borderId = 0;
  }

  // An element the part does not have gives an empty string, which serialize() can write without a
  // check.
  auto raw = [&](const char* name) {
    pugi::xml_node n = xml::child(root, name);
    return n ? xml::print(n) : std::string();
  };
  m_cellStyleXfs = raw("cellStyleXfs");
  m_cellStyles = raw("cellStyles");
  m_dxfs = raw("dxfs");
  m_tableStyles = raw("tableStyles");
  m_colors = raw("colors");
  m_extLst = raw("extLst");
  // Without any base formats one is supplied, written with the file's prefix because raw text gets
  // none from TagWriter. The formats can then refer to nothing but entry 0.
  if (m_cellStyleXfs.empty()) {
    m_cellStyleXfs = "<" + p + "cellStyleXfs count=\"1\"><" + p +
                     "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></" + p +
                     "cellStyleXfs>";
    for (auto& x : m_xfs) x.xfId = 0;
  }
}

// Writes the tables and the kept elements in the sequence the schema prescribes; Excel may reject
// a part whose elements are out of order. Entries are written by position, so the indexes held by
// cells stay valid.
std::string StyleSheet::serialize() const {
  std::string out(xml::kDeclaration);
  TagWriter w(out, m_prefix);
  w.begin("styleSheet").raw(m_rootAttributes).content();
  auto list = [&](const char* name, size_t count, auto each) {
    w.begin(name).attr("count", count).content();
    for (size_t i = 0; i < count; ++i) each(i);
    w.end(name);
  };
  // This list may be empty and is then left out. The other four have at least one entry after both
  // construction and parse().
  if (!m_numFmts.empty()) {
    list("numFmts", m_numFmts.size(), [&](size_t i) {
      w.begin("numFmt").attr("numFmtId", m_numFmts[i].first);
      w.attr("formatCode", m_numFmts[i].second).empty();
    });
  }
  list("fonts", m_fonts.size(), [&](size_t i) { w.raw(fontXml(m_fonts[i], m_prefix)); });
  list("fills", m_fills.size(), [&](size_t i) { w.raw(fillXml(m_fills[i], m_prefix)); });
  list("borders", m_borders.size(), [&](size_t i) { w.raw(borderXml(m_borders[i], m_prefix)); });
  w.raw(m_cellStyleXfs);
  list("cellXfs", m_xfs.size(), [&](size_t i) { w.raw(xfXml(m_xfs[i], m_prefix)); });
  w.raw(m_cellStyles).raw(m_dxfs).raw(m_tableStyles).raw(m_colors).raw(m_extLst);
  w.end("styleSheet");
  return out;
}

// The file's own definitions are searched first, so they win over a built-in format with the same
// id.
std::string StyleSheet::formatCode(uint32_t numFmtId) const {
  for (const auto& [id, code] : m_numFmts)
    if (id == numFmtId) return code;
  std::string_view builtin = BuiltinFormatCode(int(numFmtId));
  return builtin.empty() ? "General" : std::string(builtin);
}

// The indexes inside the format are not checked here. They should come from addFont(), addFill(),
// addBorder() and addNumberFormat() of this same style sheet, called beforehand.
uint32_t StyleSheet::addXf(const Xf& xf) {
  return intern(m_xfs, m_xfIndex, xf, [&](const Xf& x) { return xfXml(x, m_prefix); });
}

uint32_t StyleSheet::addFont(const Font& font) {
  return intern(m_fonts, m_fontIndex, font, [&](const Font& f) { return fontXml(f, m_prefix); });
}

uint32_t StyleSheet::addFill(const Fill& fill) {
  return intern(m_fills, m_fillIndex, fill, [&](const Fill& f) { return fillXml(f, m_prefix); });
}

uint32_t StyleSheet::addBorder(const Border& border) {
  return intern(m_borders, m_borderIndex, border,
                [&](const Border& b) { return borderXml(b, m_prefix); });
}

// Codes are compared as exact text, first with those defined in the file and then with the
// built-in ones, which need no entry.
uint32_t StyleSheet::addNumberFormat(std::string_view code) {
  for (const auto& [id, c] : m_numFmts)
    if (c == code) return id;
  int builtin = BuiltinFormatId(code);
  if (builtin >= 0) return uint32_t(builtin);
  uint32_t id = 164;  // custom formats start here
  // The new id lies above each id in use: with 164 and 170 defined it is 171, and with none
  // defined it is 164. Gaps are not filled.
  for (const auto& entry : m_numFmts) id = std::max(id, entry.first + 1);
  m_numFmts.emplace_back(id, std::string(code));
  return id;
}

}  // namespace kelmor::xlsx
