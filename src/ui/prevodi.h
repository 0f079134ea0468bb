#pragma once

namespace kelmor::ui {

// Makes Qt's standard dialogs and buttons speak Slovenian: Qt's own translations (Debian's
// qt6-translations-l10n) and the Slovenian locale. True when Qt's catalogue was found; without
// it the standard buttons still get their Slovenian texts.
bool NamestiPrevode();

}  // namespace kelmor::ui
