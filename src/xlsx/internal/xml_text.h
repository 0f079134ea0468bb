#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmor::xlsx {

// Appends text to XML under construction. Characters XML 1.0 cannot carry (most controls, and a
// carriage return that a reader would turn into a line feed) are written the way Excel writes
// them, as _xHHHH_; a literal "_x" that would read as such an escape is itself escaped.
void AppendXmlText(std::string& out, std::string_view text);

// The same for an attribute value (also quotes, and tabs and line feeds as character references).
void AppendXmlAttribute(std::string& out, std::string_view text);

// Reverses the _xHHHH_ escapes of a cell text read from a workbook.
std::string DecodeXmlText(std::string_view text);

// Appends a code point (up to U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Number of characters of UTF-8 text.
size_t Utf8Length(std::string_view text);

// An element or attribute name without its namespace prefix: "x:row" gives "row".
std::string_view LocalName(std::string_view qualified);

}  // namespace kelmor::xlsx
