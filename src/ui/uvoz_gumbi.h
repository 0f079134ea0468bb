#pragma once

#include <QWidget>
#include <functional>

namespace kelmor {
class KELMOR;
}

namespace kelmor::ui {

// The import workbook's two buttons on the sheet's tool strip: "EXPORT v XLS - priprava za
// IMPORT" (SpeedButton29) and "IMPORT iz  XLS" (SpeedButton28). Their events run through
// `dogodek` (the sheet window's event edge, which first keeps an open editor's text).
class UvozGumbi : public QWidget {
  Q_OBJECT

 public:
  UvozGumbi(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
            QWidget* parent);

 private:
  KELMOR& m_kelmor;
  std::function<void(const std::function<void()>&)> m_dogodek;
};

}  // namespace kelmor::ui
