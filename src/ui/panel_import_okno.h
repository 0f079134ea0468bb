#pragma once

#include <QFrame>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kelmor {
class KELMOR;
}

namespace kelmor::ui {

// The import report panel PanelImport over the sheet: the report MemoImport (fixed pitch,
// bold, both scroll bars) and "Zapri". It shows the root's report; its events run through
// `dogodek` (the sheet window's event edge).
class PanelImportOkno : public QFrame {
  Q_OBJECT

 public:
  PanelImportOkno(KELMOR& kelmor, std::function<void(const std::function<void()>&)> dogodek,
                  QWidget* parent);

  void Prikazi();
  QPlainTextEdit* Memo() const { return m_memo; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  KELMOR& m_kelmor;
  std::function<void(const std::function<void()>&)> m_dogodek;
  QPlainTextEdit* m_memo = nullptr;
  QPushButton* m_zapri = nullptr;
  size_t m_prikazanih = 0;
  int m_prikazanaNapaka = -1;
  unsigned m_izdaja = 0;
};

}  // namespace kelmor::ui
