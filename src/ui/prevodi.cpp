/*
 * Installs one translator for the whole application, so that Qt's own dialogs and buttons appear
 * in Slovenian. NamestiPrevode sets the default locale, loads Qt's catalogue into the QTranslator
 * held inside Prevajalnik and installs the outer object. Lookups then go to the catalogue first;
 * the extra steps, ending in the kGumbi table, serve the "QPlatformTheme" context alone.
 */
#include "prevodi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace kelmor::ui {
namespace {

// Qt 6 asks its platform theme for the standard buttons' texts (context "QPlatformTheme"),
// which the Slovenian catalogue predates: they come from its button box texts, or from here.
struct Gumb {
  const char* izvirnik;
  const char* prevod;
};
constexpr Gumb kGumbi[] = {
    {"OK", "V redu"},
    {"Save", "Shrani"},
    {"Save All", "Shrani vse"},
    {"Open", "Odpri"},
    {"&Yes", "&Da"},
    {"Yes to &All", "Da za &vse"},
    {"&No", "&Ne"},
    {"N&o to All", "N&e za vse"},
    {"Abort", "Prekini"},
    {"Retry", "Poskusi znova"},
    {"Ignore", "Prezri"},
    {"Close", "Zapri"},
    {"Cancel", "Prekliči"},
    {"Discard", "Zavrzi"},
    {"Don't Save", "Ne shrani"},
    {"Help", "Pomoč"},
    {"Apply", "Uporabi"},
    {"Reset", "Ponastavi"},
    {"Restore Defaults", "Obnovi privzete"},
};

class Prevajalnik : public QTranslator {
 public:
  bool Nalozi() {
    return m_qt.load(QLocale(QLocale::Slovenian, QLocale::Slovenia), QStringLiteral("qt"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  // The catalogue is loaded into m_qt, not into this object, so the base class would report it as
  // empty.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    QString t = m_qt.translate(context, source, disambiguation, n);
    if (!t.isEmpty() || !context || std::strcmp(context, "QPlatformTheme") != 0) return t;
    t = m_qt.translate("QDialogButtonBox", source, disambiguation, n);
    if (!t.isEmpty()) return t;
    // The whole source text must match, ampersand included: "&Yes" gives "&Da", while "Yes" finds
    // nothing and the empty result leaves Qt with its source text.
    for (const Gumb& g : kGumbi)
      if (std::strcmp(g.izvirnik, source) == 0) return QString::fromUtf8(g.prevod);
    return {};
  }

 private:
  QTranslator m_qt;
};

}  // namespace

bool NamestiPrevode() {
  QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia));
  auto* p = new Prevajalnik;  // lives as long as the application
  const bool najden = p->Nalozi();
  // Installed even when loading failed, because the table still answers for the buttons.
  QCoreApplication::installTranslator(p);
  return najden;
}

}  // namespace kelmor::ui
