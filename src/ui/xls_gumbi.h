#pragma once

#include <QObject>
#include <QStringList>
#include <string>

#include "excel/prenos_xls.h"

class QBoxLayout;
class QProcess;
class QPushButton;

namespace kelmor {
class KELMOR;
class Zaslon;
}  // namespace kelmor

namespace kelmor::ui {

class DelajOkno;

// Saves printouts as PDF beside them with LibreOffice (soffice --headless --convert-to pdf), one
// at a time and without blocking the window. Without LibreOffice it does nothing; a conversion
// that fails is reported in a message box of its own.
class QtPdfIzpis : public QObject, public PdfIzpis {
  Q_OBJECT

 public:
  // `program` is the converter ("" = soffice found on the PATH).
  explicit QtPdfIzpis(Zaslon& zaslon, QString program = {}, QObject* parent = nullptr);
  ~QtPdfIzpis() override;

  void Shrani(const std::string& xlsx) override;
  // Whether a converter is there at all.
  bool Na() const { return !m_program.isEmpty(); }

 signals:
  // One conversion has ended; `pdf` is the file it was to write.
  void koncano(const QString& pdf, bool uspeh);

 private:
  void naslednji();
  void konec(bool uspeh, const QString& razlog);

  Zaslon& m_zaslon;
  QString m_program;
  QStringList m_vrsta;
  QProcess* m_proces = nullptr;
  QString m_xlsx;
  QString m_pdf;
};

// The sheet window's workbook buttons on its tool strip: "Prenos v XLS", "Izpis PONUDBE
// Razčlenjeno" and, when the tender offers it, "Izpis PONUDBE Rekapitulacija".
class XlsGumbi : public QObject {
  Q_OBJECT

 public:
  XlsGumbi(DelajOkno& okno, KELMOR& kelmor, Zaslon& zaslon, QBoxLayout* trak);
  ~XlsGumbi() override;
  // Shows the core's state (the recapitulation button's visibility).
  void Prikazi();

 private:
  void Klik(void (PrenosXls::*ukaz)());

  DelajOkno& m_okno;
  KELMOR& m_kelmor;
  Zaslon& m_zaslon;
  QtPdfIzpis* m_pdf = nullptr;
  QPushButton* m_rekap = nullptr;
};

}  // namespace kelmor::ui
