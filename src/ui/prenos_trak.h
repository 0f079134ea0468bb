#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QPushButton;
class QFrame;

namespace kelmor {
class KELMOR;
}

namespace kelmor::ui {

// The controls of the transfer strip Panel25: "Prenesi v bazo JN" (SpeedButton26) with the
// edits Edit39 ("Ver.:", the tables' suffix) and Edit40 ("PovpID"). They keep the root's
// PrenosVBazo in step; the button runs through `dogodek` (the sheet window's event edge). The
// strip owns it.
class PrenosTrak : public QObject {
 public:
  PrenosTrak(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
             QFrame* panel25);

 private:
  KELMOR& m_kelmor;
  std::function<void(const std::function<void()>&)> m_dogodek;
  QPushButton* m_gumb = nullptr;
  QLineEdit* m_ver = nullptr;
  QLineEdit* m_povpID = nullptr;
};

}  // namespace kelmor::ui
