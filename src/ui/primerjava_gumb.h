#pragma once

#include <QObject>
#include <functional>

class QFrame;
class QPushButton;

namespace kelmor {
class KELMOR;
}

namespace kelmor::ui {

// "Primerjava ponudb" on the transfer strip Panel25, after the strip's own controls: the
// comparison of the tender's offers in the database (the strip's Ver.: and PovpID). The button
// runs through `dogodek` (the sheet window's event edge); the strip owns it.
class PrimerjavaGumb : public QObject {
 public:
  PrimerjavaGumb(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
                 QFrame* panel25);

 private:
  KELMOR& m_kelmor;
  std::function<void(const std::function<void()>&)> m_dogodek;
  QPushButton* m_gumb = nullptr;
};

}  // namespace kelmor::ui
