#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelmor {
class TVSTOP;
class Zaslon;
}  // namespace kelmor

namespace kelmor::ui {

// The entry window: shows TVSTOP's fields and forwards the user's events to it. Its controls
// carry the names of the entry window's controls (Edit_NAZIV, BitBtn1, ...).
class VstopOkno : public QWidget {
  Q_OBJECT

 public:
  VstopOkno(TVSTOP& vstop, Zaslon& zaslon, QWidget* parent = nullptr);

  // Shows the core's texts and control states.
  void Prikazi();
  // Runs one event of the entry window: failures become a message, the window then shows the
  // core's state. Nested events (a message box's own loop) do not start another activation.
  void Dogodek(const std::function<void()>& handler);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Aktiviraj();

  TVSTOP& m_vstop;
  Zaslon& m_zaslon;
  int m_vDogodku = 0;
  bool m_aktivacijaCaka = false;

  QLineEdit* m_naziv = nullptr;
  QLineEdit* m_od = nullptr;
  QLineEdit* m_do = nullptr;
  QLineEdit* m_zak = nullptr;
  QLineEdit* m_ver = nullptr;
  QLineEdit* m_odtis = nullptr;
  QLabel* m_odtisOpis = nullptr;
  QLineEdit* m_firma = nullptr;
  QLineEdit* m_ds = nullptr;
  QLineEdit* m_kontakt = nullptr;
  QPushButton* m_vstopGumb = nullptr;
  QPushButton* m_izstopGumb = nullptr;
  QPushButton* m_zakGumb = nullptr;
  QPushButton* m_bazaGumb = nullptr;
  QPushButton* m_zascitiGumb = nullptr;
};

}  // namespace kelmor::ui
