#pragma once

#include <QString>
#include <string>

#include "data/cp1250.h"

// The one crossing between the core's Windows-1250 bytes and Qt's text.
namespace kelmor::ui {

inline QString Q(const std::string& cp1250Text) {
  return QString::fromStdString(cp1250::toUtf8(cp1250Text));
}
// Lossy ("?" for what the code page lacks): only for text that always fits. What the user types
// goes through the core's check (PreveriVnos, StringGrid::SetEditTextUtf8) instead.
inline std::string C(const QString& text) { return cp1250::fromUtf8(text.toStdString()); }
// Source literals are UTF-8.
inline QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// A file-dialog filter "Caption (*.ext)|*.EXT[|...]" as Qt's "Caption (*.ext *.EXT);;...".
// Patterns of the caption and of the pattern part are both offered: file names here are
// case-sensitive.
QString QtFilter(const std::string& filter);

}  // namespace kelmor::ui
