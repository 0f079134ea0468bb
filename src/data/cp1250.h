#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1250 text: the one place where file text meets UTF-8 (screen, workbooks, database),
// and the code page's own upper-casing and blank trimming.
namespace kelmor::cp1250 {

// Every byte maps to one code point; the five unassigned bytes map to U+0081 .. U+0098 so that
// nothing read from a file is lost on the way out and back.
std::string toUtf8(std::string_view text);

// Characters outside the code page (and broken UTF-8) become `replacement`.
std::string fromUtf8(std::string_view utf8, char replacement = '?');
// Exact: nullopt when some character has no byte in the code page or the UTF-8 is broken.
// `nepredstavljiv` then gets the first such code point (0 for broken UTF-8).
std::optional<std::string> fromUtf8Exact(std::string_view utf8, char32_t* nepredstavljiv = nullptr);

char upper(char c);
std::string upper(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

// Trimming removes blanks and control characters (every byte up to 0x20) at either end.
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);
std::string_view trimView(std::string_view text);

}  // namespace kelmor::cp1250

namespace kelmor {
// Source texts are UTF-8; the core works in Windows-1250. `W("Obvezen proizvajalec")`.
inline std::string W(std::string_view utf8) { return cp1250::fromUtf8(utf8); }
}  // namespace kelmor
