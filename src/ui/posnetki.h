#pragma once

#include <QString>

namespace kelmor::ui {

class Program;

// Drives the started program through the three views a user sees and saves each window as a
// PNG in `mapa`: the entry window, the sheet with the filter panel open, the sheet with the
// long description; in the institution's mode only its entry window. Ends the event loop with 0,
// or 1 when a step cannot be taken.
void PosnemiOkna(Program& program, const QString& mapa);

}  // namespace kelmor::ui
