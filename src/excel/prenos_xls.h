#pragma once

#include <string>

namespace kelmor::xlsx {
class Workbook;
}

namespace kelmor {

class TKELMOR_DELAJ;
class Zaslon;

// Saves a finished printout workbook as a PDF beside it, without making the window wait; the
// implementation tells the user itself when that fails.
class PdfIzpis {
 public:
  virtual ~PdfIzpis() = default;
  // `xlsx` is the workbook's path (UTF-8).
  virtual void Shrani(const std::string& xlsx) = 0;
};

// The bidder's workbook commands of the sheet window: "Prenos v XLS" copies the sheet as its
// grid shows it into a workbook; the two offer printouts fill the tender's offer templates.
// Every run recreates its file from the template in the tender folder, saves it and opens it
// with the desktop's program. The grid, its current cell and the window's flags are as they
// were when a run ends, also when it fails.
class PrenosXls {
 public:
  PrenosXls(TKELMOR_DELAJ& delaj, Zaslon& zaslon);

  // "Prenos v XLS" (SpeedButton33).
  void SpeedButton6Click();
  // "Izpis PONUDBE Razčlenjeno" (SpeedButton35).
  void SpeedButton18Click();
  // "Izpis PONUDBE Rekapitulacija" (SpeedButton32, shown when Rekap is "D").
  void SpeedButton32Click();

  // One workbook run: "" transfers the sheet, "PONUDBA" prints the detailed offer,
  // "PONUDBA_REK" the recapitulation. Platform failures while writing throw.
  void DelajXls(const std::string& mode);

  // Printouts are also saved as PDF through `pdf` (nullptr: not).
  void NastaviPdf(PdfIzpis* pdf) { m_pdf = pdf; }

  // The files of a run in the tender folder (UTF-8): template and target.
  std::string Predloga(const std::string& mode) const;
  std::string Cilj(const std::string& mode) const;

 private:
  // The three conditions of a printout; false after showing the first that fails.
  bool PogojiPonudbe();
  // The sheet writer; returns the last written column, counted from 0.
  int PisiList(xlsx::Workbook& wb);
  void ZakljuciList(xlsx::Workbook& wb, int prvi, int zadnji);
  void PisiPonudbo(xlsx::Workbook& wb, bool rekapitulacija);
  void ZakljuciPonudbo(xlsx::Workbook& wb);
  // A numeric grid text as the workbook takes it ("1.234,50" gives "1234.5").
  std::string Stevilka(const std::string& besedilo) const;
  // The grid's data rows; the one empty row of a view without rows is none.
  int VrsticPodatkov() const;

  TKELMOR_DELAJ& m_delaj;
  Zaslon& m_zaslon;
  PdfIzpis* m_pdf = nullptr;
};

}  // namespace kelmor
