#pragma once

#include <cstdint>

namespace kelmor::xlsx {

// A colour as the workbook stores it: an RGB value, an index into Excel's palette, a theme
// colour with its tint, or the automatic colour.
struct Color {
  enum class Kind : uint8_t { None, Rgb, Indexed, Theme, Auto };
  Kind kind = Kind::None;
  uint32_t value = 0;  // ARGB for Rgb, the index for Indexed and Theme
  double tint = 0;

  static Color rgb(uint8_t r, uint8_t g, uint8_t b) {
    return {Kind::Rgb, 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b};
  }
  static Color indexed(uint32_t i) { return {Kind::Indexed, i}; }
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace kelmor::xlsx
