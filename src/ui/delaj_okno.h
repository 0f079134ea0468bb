#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelmor {
class KELMOR;
class TKELMOR_DELAJ;
class Zaslon;
}  // namespace kelmor

namespace kelmor::ui {

class MrezaModel;
class MrezaPogled;
class PanelImportOkno;
class XlsGumbi;

// The main work window: the tab of the sheet with its tool strip, filter panel, long
// description and grid. It shows TKELMOR_DELAJ's state and forwards the user's events to it.
class DelajOkno : public QWidget {
  Q_OBJECT

 public:
  DelajOkno(KELMOR& kelmor, Zaslon& zaslon, QWidget* parent = nullptr);

  // Shows the core's state: captions, strip, panels, memo and the grid.
  void Prikazi();
  // Runs one event of the window at the event edge, then shows the core's state.
  void Dogodek(const std::function<void()>& handler);

  MrezaPogled& Mreza() const { return *m_pogled; }
  MrezaModel& Model() const { return *m_model; }
  // The institution's strips; the workbook and database features put their controls here.
  QFrame* Panel24() const { return m_panel24; }
  QFrame* Panel25() const { return m_panel25; }
  PanelImportOkno& PanelImport() const { return *m_panelImport; }

 signals:
  // The window has closed (its current row saved).
  void zaprto();

 protected:
  void closeEvent(QCloseEvent* e) override;
  // "Zapri" is the cancel button: Escape that no control took closes the window.
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The first time the window is shown, it takes the size the user last gave it, or fits the
  // screen (maximised on a screen smaller than the sheet's own 1280 x 800).
  void setVisible(bool visible) override;

 private:
  void Filter(void (TKELMOR_DELAJ::*handler)());
  void Meni(const QPoint& kje);
  void PostaviPanelNapolni();
  void PrilagodiZaslonu();
  void ShraniVelikost();

  KELMOR& m_kelmor;
  TKELMOR_DELAJ& m_delaj;
  Zaslon& m_zaslon;
  MrezaModel* m_model = nullptr;
  MrezaPogled* m_pogled = nullptr;

  QTabWidget* m_zavihki = nullptr;
  QWidget* m_tsPom = nullptr;
  QPushButton* m_zapri = nullptr;
  QPushButton* m_prikazSklopov = nullptr;
  QComboBox* m_podrocja = nullptr;
  QLineEdit* m_vseh = nullptr;
  QPushButton* m_isciSklop = nullptr;
  QLineEdit* m_sklop = nullptr;
  QCheckBox* m_cbdo = nullptr;
  QLabel* m_stanje = nullptr;  // the entry closed, or the institution's bidder folder
  bool m_velikostNastavljena = false;
  QFrame* m_panelNapolni = nullptr;
  QRadioButton* m_rbVsi = nullptr;
  QRadioButton* m_rbVnos = nullptr;
  QRadioButton* m_rbNapake = nullptr;
  QRadioButton* m_rbNiVnosa = nullptr;
  QFrame* m_panelDO = nullptr;
  QPlainTextEdit* m_memoDO = nullptr;
  QFrame* m_panel24 = nullptr;
  QFrame* m_panel25 = nullptr;
  PanelImportOkno* m_panelImport = nullptr;
  XlsGumbi* m_xls = nullptr;
  int m_vDogodku = 0;
};

}  // namespace kelmor::ui
