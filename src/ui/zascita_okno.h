#pragma once

class QPushButton;

namespace kelmor {
class TKELMOR_DELAJ;
class Zascita;
}  // namespace kelmor

namespace kelmor::ui {

class DelajOkno;

// "Odkleni XLS" (Button4) in the institution's strip Panel24 of the sheet window; a click
// opens the menu PMOZ at the mouse (Button3Click), whose items run in the window's events.
QPushButton* PostaviOdkleniXls(DelajOkno& okno, TKELMOR_DELAJ& delaj, Zascita& zascita);

}  // namespace kelmor::ui
