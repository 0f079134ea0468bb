#pragma once

#include <QFont>

namespace kelmor::ui {

// Linux stand-ins for the sheet's Windows fonts: "MS Sans Serif" and "Courier New".
// Sizes are character heights in pixels, as the colour holders give them.
struct Pisave {
  static QFont Sans(int px) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(px);
    return f;
  }
  static QFont SansKrepka(int px) {
    QFont f = Sans(px);
    f.setBold(true);
    return f;
  }
  static QFont MonoKrepka(int px) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    f.setPixelSize(px);
    f.setBold(true);
    return f;
  }
};

}  // namespace kelmor::ui
