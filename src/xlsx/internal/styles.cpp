#include "xlsx/internal/styles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "xlsx/number_format.h"
#include "xlsx/internal/xml_util.h"

namespace kelmor::xlsx {

namespace {

Color parseColor(pugi::xml_node n) {
  Color c;
  if (!n) return c;
  if (auto a = xml::attr(n, "rgb")) {
    c.kind = Color::Kind::Rgb;
    std::string_view v = a.value();
    c.value = uint32_t(std::strtoul(std::string(v).c_str(), nullptr, 16));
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

void writeColor(std::string& out, const std::string& p, const char* element, const Color& c) {
  if (c.kind == Color::Kind::None) return;
  out += '<';
  out += p;
  out += element;
  char buf[16];
  switch (c.kind) {
    case Color::Kind::Rgb:
      std::snprintf(buf, sizeof buf, "%08X", c.value);
      out += " rgb=\"";
      out += buf;
      out += '"';
      break;
    case Color::Kind::Indexed:
      out += " indexed=\"";
      xml::appendInt(out, c.value);
      out += '"';
      break;
    case Color::Kind::Theme:
      out += " theme=\"";
      xml::appendInt(out, c.value);
      out += '"';
      break;
    default:
      out += " auto=\"1\"";
      break;
  }
  if (c.tint != 0) {
    out += " tint=\"";
    xml::appendNumber(out, c.tint);
    out += '"';
  }
  out += "/>";
}

void valElement(std::string& out, const std::string& p, const char* element, std::string_view v) {
  out += '<';
  out += p;
  out += element;
  out += " val=\"";
  AppendXmlAttribute(out, v);
  out += "\"/>";
}

std::string fontXml(const Font& f, const std::string& p) {
  std::string out = "<" + p + "font>";
  auto on = [&](bool b, const char* e) {
    if (b) out += "<" + p + e + "/>";
  };
  on(f.bold, "b");
  on(f.italic, "i");
  on(f.strike, "strike");
  on(f.condense, "condense");
  on(f.extend, "extend");
  on(f.outline, "outline");
  on(f.shadow, "shadow");
  if (!f.underline.empty()) {
    if (f.underline == "single")
      out += "<" + p + "u/>";
    else
      valElement(out, p, "u", f.underline);
  }
  if (!f.vertAlign.empty()) valElement(out, p, "vertAlign", f.vertAlign);
  std::string size;
  xml::appendNumber(size, f.size);
  valElement(out, p, "sz", size);
  writeColor(out, p, "color", f.color);
  if (!f.name.empty()) valElement(out, p, "name", f.name);
  if (f.family >= 0) valElement(out, p, "family", std::to_string(f.family));
  if (f.charset >= 0) valElement(out, p, "charset", std::to_string(f.charset));
  if (!f.scheme.empty()) valElement(out, p, "scheme", f.scheme);
  out += "</" + p + "font>";
  return out;
}

Font parseFont(pugi::xml_node n) {
  Font f;
  f.name.clear();
  f.size = 11;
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
  if (!(f.size > 0 && f.size < 1000)) f.size = 11;
  f.color = parseColor(xml::child(n, "color"));
  f.name = xml::value(xml::child(n, "name"), "val");
  if (auto e = xml::child(n, "family")) f.family = int(xml::integer(xml::value(e, "val"), -1));
  if (auto e = xml::child(n, "charset")) f.charset = int(xml::integer(xml::value(e, "val"), -1));
  f.scheme = xml::value(xml::child(n, "scheme"), "val");
  return f;
}

std::string fillXml(const Fill& f, const std::string& p) {
  if (!f.gradientXml.empty()) return "<" + p + "fill>" + f.gradientXml + "</" + p + "fill>";
  std::string out = "<" + p + "fill><" + p + "patternFill patternType=\"";
  AppendXmlAttribute(out, f.pattern);
  out += '"';
  if (f.fg.kind == Color::Kind::None && f.bg.kind == Color::Kind::None)
    return out + "/></" + p + "fill>";
  out += '>';
  writeColor(out, p, "fgColor", f.fg);
  writeColor(out, p, "bgColor", f.bg);
  return out + "</" + p + "patternFill></" + p + "fill>";
}

Fill parseFill(pugi::xml_node n) {
  Fill f;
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

void sideXml(std::string& out, const std::string& p, const char* element, const BorderSide& s) {
  out += '<';
  out += p;
  out += element;
  if (s.style.empty()) {
    out += "/>";
    return;
  }
  out += " style=\"";
  AppendXmlAttribute(out, s.style);
  out += "\">";
  writeColor(out, p, "color", s.color);
  out += "</";
  out += p;
  out += element;
  out += '>';
}

std::string borderXml(const Border& b, const std::string& p) {
  std::string out = "<" + p + "border";
  if (b.diagonalUp) out += " diagonalUp=\"1\"";
  if (b.diagonalDown) out += " diagonalDown=\"1\"";
  out += '>';
  sideXml(out, p, "left", b.left);
  sideXml(out, p, "right", b.right);
  sideXml(out, p, "top", b.top);
  sideXml(out, p, "bottom", b.bottom);
  sideXml(out, p, "diagonal", b.diagonal);
  return out + "</" + p + "border>";
}

BorderSide parseSide(pugi::xml_node n) {
  BorderSide s;
  if (!n) return s;
  s.style = xml::value(n, "style");
  if (s.style == "none") s.style.clear();
  s.color = parseColor(xml::child(n, "color"));
  return s;
}

Border parseBorder(pugi::xml_node n) {
  Border b;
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

std::string xfXml(const Xf& x, const std::string& p) {
  std::string out = "<" + p + "xf numFmtId=\"";
  xml::appendInt(out, x.numFmtId);
  out += "\" fontId=\"";
  xml::appendInt(out, x.fontId);
  out += "\" fillId=\"";
  xml::appendInt(out, x.fillId);
  out += "\" borderId=\"";
  xml::appendInt(out, x.borderId);
  out += "\" xfId=\"";
  xml::appendInt(out, x.xfId);
  out += '"';
  bool align =
      !x.horizontal.empty() || !x.vertical.empty() || x.wrap || x.shrink || x.indent || x.rotation;
  bool protection = !x.locked || x.hidden;
  if (x.quotePrefix) out += " quotePrefix=\"1\"";
  if (x.numFmtId) out += " applyNumberFormat=\"1\"";
  if (x.fontId) out += " applyFont=\"1\"";
  if (x.fillId) out += " applyFill=\"1\"";
  if (x.borderId) out += " applyBorder=\"1\"";
  if (align) out += " applyAlignment=\"1\"";
  if (protection) out += " applyProtection=\"1\"";
  if (!align && !protection) return out + "/>";
  out += '>';
  if (align) {
    out += "<" + p + "alignment";
    if (!x.horizontal.empty()) out += " horizontal=\"" + x.horizontal + "\"";
    if (!x.vertical.empty()) out += " vertical=\"" + x.vertical + "\"";
    if (x.rotation) out += " textRotation=\"" + std::to_string(x.rotation) + "\"";
    if (x.wrap) out += " wrapText=\"1\"";
    if (x.indent) out += " indent=\"" + std::to_string(x.indent) + "\"";
    if (x.shrink) out += " shrinkToFit=\"1\"";
    out += "/>";
  }
  if (protection) {
    out += "<" + p + "protection";
    if (!x.locked) out += " locked=\"0\"";
    if (x.hidden) out += " hidden=\"1\"";
    out += "/>";
  }
  return out + "</" + p + "xf>";
}

// Only values the schema allows, so a damaged file cannot make us write an invalid one.
std::string checked(std::string_view v, std::initializer_list<std::string_view> allowed) {
  for (auto a : allowed)
    if (v == a) return std::string(v);
  return {};
}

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
    x.indent = int(std::clamp(xml::integer(xml::value(a, "indent"), 0), 0L, 250L));
    long rot = xml::integer(xml::value(a, "textRotation"), 0);
    x.rotation = int((rot >= 0 && rot <= 180) || rot == 255 ? rot : 0);
  }
  if (auto pr = xml::child(n, "protection")) {
    x.locked = xml::flag(pr, "locked", true);
    x.hidden = xml::flag(pr, "hidden");
  }
  return x;
}

template <typename T, typename Xml>
uint32_t intern(std::vector<T>& table, std::unordered_map<std::string, uint32_t>& index,
                const T& item, Xml toXml) {
  std::string key = toXml(item);
  auto [it, added] = index.emplace(std::move(key), uint32_t(table.size()));
  if (added) table.push_back(item);
  return it->second;
}

}  // namespace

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

void StyleSheet::parse(std::string_view bytes, const std::string& label) {
  pugi::xml_document doc;
  xml::load(doc, bytes, label, "styles");
  pugi::xml_node root = doc.document_element();
  if (!xml::is(root, "styleSheet"))
    throw XlsxError(label + ": the styles part is not a style sheet");
  *this = StyleSheet();
  m_fonts.clear();
  m_fills.clear();
  m_borders.clear();
  m_xfs.clear();
  m_fontIndex.clear();
  m_fillIndex.clear();
  m_borderIndex.clear();
  m_xfIndex.clear();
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
  for (auto& x : m_xfs) {
    if (x.fontId >= m_fonts.size()) x.fontId = 0;
    if (x.fillId >= m_fills.size()) x.fillId = 0;
    if (x.borderId >= m_borders.size()) x.borderId = 0;
  }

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
  if (m_cellStyleXfs.empty()) {
    m_cellStyleXfs = "<" + p + "cellStyleXfs count=\"1\"><" + p +
                     "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></" + p +
                     "cellStyleXfs>";
    for (auto& x : m_xfs) x.xfId = 0;
  }
}

std::string StyleSheet::serialize() const {
  const std::string& p = m_prefix;
  std::string out(xml::kDeclaration);
  out += "<" + p + "styleSheet" + m_rootAttributes + ">";
  auto list = [&](const char* name, size_t count, auto each) {
    out += "<" + p + name + " count=\"" + std::to_string(count) + "\">";
    for (size_t i = 0; i < count; ++i) out += each(i);
    out += "</" + p + name + ">";
  };
  if (!m_numFmts.empty()) {
    list("numFmts", m_numFmts.size(), [&](size_t i) {
      std::string s =
          "<" + p + "numFmt numFmtId=\"" + std::to_string(m_numFmts[i].first) + "\" formatCode=\"";
      AppendXmlAttribute(s, m_numFmts[i].second);
      return s + "\"/>";
    });
  }
  list("fonts", m_fonts.size(), [&](size_t i) { return fontXml(m_fonts[i], p); });
  list("fills", m_fills.size(), [&](size_t i) { return fillXml(m_fills[i], p); });
  list("borders", m_borders.size(), [&](size_t i) { return borderXml(m_borders[i], p); });
  out += m_cellStyleXfs;
  list("cellXfs", m_xfs.size(), [&](size_t i) { return xfXml(m_xfs[i], p); });
  out += m_cellStyles;
  out += m_dxfs;
  out += m_tableStyles;
  out += m_colors;
  out += m_extLst;
  out += "</" + p + "styleSheet>";
  return out;
}

std::string StyleSheet::formatCode(uint32_t numFmtId) const {
  for (const auto& [id, code] : m_numFmts)
    if (id == numFmtId) return code;
  std::string_view builtin = BuiltinFormatCode(int(numFmtId));
  return builtin.empty() ? "General" : std::string(builtin);
}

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

uint32_t StyleSheet::addNumberFormat(std::string_view code) {
  for (const auto& [id, c] : m_numFmts)
    if (c == code) return id;
  int builtin = BuiltinFormatId(code);
  if (builtin >= 0) return uint32_t(builtin);
  uint32_t id = 164;  // custom formats start here
  for (const auto& entry : m_numFmts) id = std::max(id, entry.first + 1);
  m_numFmts.emplace_back(id, std::string(code));
  return id;
}

}  // namespace kelmor::xlsx
