#pragma once

#include <string>

namespace kelmor::xlsx {
class XlsxError;
}

namespace kelmor {

// A failure of the workbook layer as the user reads it: in Slovenian, by its kind, naming the
// file, with the usual system errors (missing file, no permission, full disk, read-only disk,
// quota) in Slovenian too. A damaged, oversized or unusual workbook, and a failure the program
// itself caused, end with a "Podrobnosti: " line that keeps the layer's English words for
// support. UTF-8, for texts built in UTF-8 and for the tools' output.
std::string BesediloNapakeZvezka(const xlsx::XlsxError& e);

// The same for the screen (Windows-1250).
std::string ZaslonskoBesediloZvezka(const xlsx::XlsxError& e);

}  // namespace kelmor
