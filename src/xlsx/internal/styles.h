#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xlsx/color.h"

namespace kelmor::xlsx {

struct Font {
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool outline = false;
  bool shadow = false;
  bool condense = false;
  bool extend = false;
  std::string underline;  // empty: none
  std::string vertAlign;
  double size = 11;
  Color color;
  std::string name = "Calibri";
  int family = -1;
  int charset = -1;
  std::string scheme;
};

struct Fill {
  std::string pattern = "none";
  Color fg;
  Color bg;
  std::string gradientXml;  // a gradient fill, kept as it was read
};

struct BorderSide {
  std::string style;  // empty: no line
  Color color;
};

struct Border {
  BorderSide left, right, top, bottom, diagonal;
  bool diagonalUp = false;
  bool diagonalDown = false;
};

// One cell format (an xf of cellXfs): indexes into the shared tables plus alignment and protection.
struct Xf {
  uint32_t numFmtId = 0;
  uint32_t fontId = 0;
  uint32_t fillId = 0;
  uint32_t borderId = 0;
  uint32_t xfId = 0;
  std::string horizontal;
  std::string vertical;
  bool wrap = false;
  bool shrink = false;
  int indent = 0;
  int rotation = 0;
  bool locked = true;
  bool hidden = false;
  bool quotePrefix = false;
};

// The styles part: number formats, fonts, fills, borders and cell formats, each table without
// duplicates, so that formatting ten thousand cells alike adds one entry, not ten thousand.
// Parts of the file this type does not model (cell styles, differential formats, a custom
// palette ...) are written back as they were read.
class StyleSheet {
 public:
  // A style sheet with the one default format every workbook needs.
  StyleSheet();
  // Throws XlsxError naming `label` when the XML is broken.
  void parse(std::string_view xml, const std::string& label);
  std::string serialize() const;

  size_t xfCount() const { return m_xfs.size(); }
  // The format of a cell's style index; index 0 for an index the table does not have.
  const Xf& xf(uint32_t index) const { return index < m_xfs.size() ? m_xfs[index] : m_xfs[0]; }
  const Font& font(uint32_t id) const { return id < m_fonts.size() ? m_fonts[id] : m_fonts[0]; }
  const Fill& fill(uint32_t id) const { return id < m_fills.size() ? m_fills[id] : m_fills[0]; }
  const Border& border(uint32_t id) const {
    return id < m_borders.size() ? m_borders[id] : m_borders[0];
  }
  // The format code of a number format id (built in or defined in the file), "General" if unknown.
  std::string formatCode(uint32_t numFmtId) const;

  uint32_t addXf(const Xf& xf);
  uint32_t addFont(const Font& font);
  uint32_t addFill(const Fill& fill);
  uint32_t addBorder(const Border& border);
  // The id of a format code: a built-in id, an id the file already defines, or a new one.
  uint32_t addNumberFormat(std::string_view code);

 private:
  std::vector<Xf> m_xfs;
  std::vector<Font> m_fonts;
  std::vector<Fill> m_fills;
  std::vector<Border> m_borders;
  std::vector<std::pair<uint32_t, std::string>> m_numFmts;
  std::unordered_map<std::string, uint32_t> m_xfIndex, m_fontIndex, m_fillIndex, m_borderIndex;
  std::string m_rootAttributes;
  std::string m_prefix;
  // Elements written back unchanged, each at its place in the part.
  std::string m_cellStyleXfs, m_cellStyles, m_dxfs, m_tableStyles, m_colors, m_extLst;
};

}  // namespace kelmor::xlsx
