#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "data/zaslon.h"

namespace kelmor::ui {

// The screen of the real program: message boxes, the beep, file dialogs, the desktop's opener
// the busy cursor and the progress of long operations.
class QtZaslon : public Zaslon {
 public:
  void Sporocilo(const std::string& text) override;
  void Obvestilo(const std::string& text) override;
  bool Potrdi(const std::string& text) override;
  void Pisk() override;
  void SporociloLevoZgoraj(const std::string& text) override;
  std::string IzberiDatoteko(const std::string& filter, const std::string& mapa,
                             const std::string& datoteka) override;
  bool OdpriDatoteko(const std::string& pot) override;
  void Osvezi() override;
  void Zaposlen(bool zaposlen) override;
  void Napredek(const std::string& opis, int koliko, int od) override;
  std::optional<std::string> Geslo(const std::string& vprasanje) override;

 private:
  // Message boxes belong to the window that is active when they open, else to the visible one.
  static QWidget* Lastnik();
  void Okno(QMessageBox::Icon ikona, const std::string& text);

  int m_zaposlen = 0;
  QPointer<QProgressDialog> m_napredek;
};

}  // namespace kelmor::ui
