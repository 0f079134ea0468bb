#pragma once

#include <string>
#include <string_view>

// Lookups in the "<%KEY=value%>" text of Kelmor.ini, base headers and column-definition blocks.
// Keys match without regard to case; values keep theirs. Positions are 1-based, 0 = not found.
// None of these fails: a missing tag, an unclosed tag or an empty value all give "" / 0.
namespace kelmor {

// Consuming lookup: trims `text` and cuts the found tag out of it, so repeated calls enumerate a
// repeated key. A tag without "%>" leaves only the text after its "=".
std::string NajdiSTRING(std::string& text, std::string_view key, int& v1, int& v2);
std::string NajdiSTRING(std::string& text, std::string_view key);

// Non-consuming lookup; v1 is the position of the "=", v2 that of the "%" of the closing "%>",
// both in `text` exactly as passed.
std::string NajdiSTRINGV1V2(std::string_view text, std::string_view key, int& v1, int& v2);
std::string NajdiSTRINGV1V2(std::string_view text, std::string_view key);

int NajdiINT(std::string_view text, std::string_view key);

// Takes the next part of a "a#b#c#" list off the front of `text`. The last part is returned only
// when a separator follows it.
std::string NajdiDel(std::string& text, char separator = '#');

int DelINT(std::string_view text);

// 0-based position of the first "<%" that no "%>" closes before the next "<%" or the end of
// `text`; npos when every tag is closed.
size_t NezaprtaOznaka(std::string_view text);

// Leading-digits integer reading: "12a" gives 12, "a" 0, "-7" -7; "$", "x" or "0x" read hex.
// Saturates instead of overflowing.
long long BeriCelo(std::string_view text);

}  // namespace kelmor
