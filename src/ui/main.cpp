/*
 * Starts the program: it prepares the process, reads the arguments, creates the Program object and
 * runs Qt's event loop. The password command is handled before QApplication exists and ends the
 * process with its own result. Arguments that cannot be used end either path with code 2.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/nastavitve.h"
#include "app/zagon.h"
#include "data/proces.h"
#include "excel/nastavi_geslo.h"
#include "posnetki.h"
#include "prevodi.h"
#include "program.h"
#include "qt_zaslon.h"
#include "runtime_mapa.h"

int main(int argc, char** argv) {
  kelmor::PripraviProces();
  // "--nastavi-geslo" works on a terminal, without a display.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--nastavi-geslo") {
      const kelmor::Zagon z = kelmor::RazberiZagon({argv + 1, argv + argc}, "", "");
      if (!z.Napaka.empty()) {
        std::cerr << z.Napaka << "\n";
        return 2;
      }
      return kelmor::NastaviGesloUkaz(kelmor::Nastavitve::Pot(z.Nastavitve));
    }
  kelmor::ui::ZagotoviRuntimeMapo();
  QApplication app(argc, argv);  // takes its own options out of argv
  QApplication::setApplicationName(QStringLiteral("kelmor"));
  // Must be set before the first window is shown: DelajOkno stores its size only under an
  // organisation name.
  QApplication::setOrganizationName(QStringLiteral("kelmor"));
  kelmor::ui::NamestiPrevode();

  std::vector<std::string> args;
  QString posnetki;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A prefix test; 13 is the length of the prefix, so "--screenshot=slike" gives "slike". The
    // option is kept out of args, so RazberiZagon does not see it.
    if (a.rfind("--screenshot=", 0) == 0)
      posnetki = QString::fromStdString(a.substr(13));
    else
      args.push_back(a);
  }
  const char* okolje = std::getenv("KELMOR_MAPA");
  const std::string mapaPrograma = QApplication::applicationDirPath().toStdString();
  const kelmor::Zagon zagon = kelmor::RazberiZagon(args, okolje ? okolje : "", mapaPrograma);
  if (!zagon.Napaka.empty()) {
    QMessageBox::critical(nullptr, QStringLiteral("KELMOR"), QString::fromStdString(zagon.Napaka));
    return 2;
  }
  const std::string mapa = kelmor::SPosevnico(
      QFileInfo(QString::fromStdString(zagon.Mapa)).absoluteFilePath().toStdString());

  // Declared before program, which uses it, and therefore destroyed after it.
  kelmor::ui::QtZaslon zaslon;
  kelmor::ui::Program program(zaslon, zagon.Parameter, mapa, zagon.Nastavitve);
  program.Zacni();
  if (!posnetki.isEmpty()) kelmor::ui::PosnemiOkna(program, QDir(posnetki).absolutePath());
  return QApplication::exec();
}
