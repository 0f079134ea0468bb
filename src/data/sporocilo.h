#pragma once

#include <exception>
#include <string>
#include <string_view>

// The one text contract of the program. Every exception's what() is UTF-8, whoever raised it
// (the row store, the loader, std::filesystem, strerror, the workbook layer). Texts for the
// screen (Zaslon) are Windows-1250; a core message that joins a path or an exception text to
// its Windows-1250 words converts that UTF-8 part where it joins it (cp1250::fromUtf8, W()).
namespace kelmor {

// The screen text of a failure: what() converted once.
std::string ZaslonskoBesedilo(const std::exception& e);

// Text the user typed (UTF-8) as the core keeps it: "" and `cp1250Text` set, or the message
// (Windows-1250) that refuses it because the files cannot hold one of its characters. Nothing
// is ever replaced by "?", which the sheet reads as an empty value.
std::string PreveriVnos(std::string_view utf8, std::string& cp1250Text);

}  // namespace kelmor
