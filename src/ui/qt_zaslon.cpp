#include "qt_zaslon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "besedilo.h"

namespace kelmor::ui {
namespace {

const QString kNaslov = QStringLiteral("KELMOR");

}  // namespace

QWidget* QtZaslon::Lastnik() {
  if (QWidget* a = QApplication::activeModalWidget()) return a;
  if (QWidget* a = QApplication::activeWindow()) return a;
  // Before the window system has activated a window (the loading at start), the program's
  // visible window; the message must not open somewhere else on the screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
      return w;
  return nullptr;
}

void QtZaslon::Okno(QMessageBox::Icon ikona, const std::string& text) {
  // A message must never sit behind a busy cursor.
  const bool zaposlen = m_zaposlen > 0;
  if (zaposlen) QApplication::restoreOverrideCursor();
  QMessageBox box(ikona, kNaslov, Q(text), QMessageBox::Ok, Lastnik());
  box.exec();
  if (zaposlen) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// A refusal or a failure: a warning.
void QtZaslon::Sporocilo(const std::string& text) { Okno(QMessageBox::Warning, text); }

void QtZaslon::Obvestilo(const std::string& text) { Okno(QMessageBox::Information, text); }

bool QtZaslon::Potrdi(const std::string& text) {
  QMessageBox box(QMessageBox::Question, kNaslov, Q(text), QMessageBox::Ok | QMessageBox::Cancel,
                  Lastnik());
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtZaslon::Pisk() { QApplication::beep(); }

void QtZaslon::SporociloLevoZgoraj(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, kNaslov, Q(text), QMessageBox::Ok, Lastnik());
  const QScreen* screen = QGuiApplication::primaryScreen();
  box.adjustSize();
  box.move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
  box.exec();
}

std::string QtZaslon::IzberiDatoteko(const std::string& filter, const std::string& mapa,
                                     const std::string& datoteka) {
  // A file path as the start preselects that file in the folder.
  const QString zacetek = QString::fromStdString(mapa + datoteka);
  const QString f = QFileDialog::getOpenFileName(Lastnik(), QString(), zacetek, QtFilter(filter));
  return f.toStdString();
}

bool QtZaslon::OdpriDatoteko(const std::string& pot) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pot)));
}

void QtZaslon::Osvezi() {
  // At once, not at the next turn of the event loop: the core may go on working for a while.
  // Only what changed is painted: a full repaint of every window here cost each row move two
  // whole-window paints.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
}

void QtZaslon::Zaposlen(bool zaposlen) {
  if (zaposlen) {
    if (m_zaposlen++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (m_zaposlen > 0 && --m_zaposlen == 0) {
    QApplication::restoreOverrideCursor();
  }
}

void QtZaslon::Napredek(const std::string& opis, int koliko, int od) {
  if (od <= 0) {
    if (m_napredek) m_napredek->deleteLater();
    m_napredek = nullptr;
    return;
  }
  if (!m_napredek) {
    m_napredek = new QProgressDialog(Q(opis), QString(), 0, od, Lastnik());
    m_napredek->setWindowTitle(kNaslov);
    m_napredek->setWindowModality(Qt::WindowModal);
    m_napredek->setCancelButton(nullptr);
    m_napredek->setMinimumDuration(400);
  }
  m_napredek->setLabelText(Q(opis));
  m_napredek->setMaximum(od);
  m_napredek->setValue(koliko);
}

std::optional<std::string> QtZaslon::Geslo(const std::string& vprasanje) {
  const bool zaposlen = m_zaposlen > 0;
  if (zaposlen) QApplication::restoreOverrideCursor();
  bool ok = false;
  const QString g =
      QInputDialog::getText(Lastnik(), kNaslov, Q(vprasanje), QLineEdit::Password, QString(), &ok);
  if (zaposlen) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!ok) return std::nullopt;
  return g.toStdString();
}

}  // namespace kelmor::ui
