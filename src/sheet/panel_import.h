#pragma once

#include <string>
#include <vector>

namespace kelmor {

// The import report panel PanelImport with its memo MemoImport: the report of the workbook
// import and of the transfer to the procurement database. Lines are Windows-1250.
class PanelImport {
 public:
  bool Viden = false;
  std::vector<std::string> MemoImport;
  // The first line the user must look at (an error), or -1: the panel scrolls there.
  int PrvaNapaka = -1;
  // Counts Pocisti(): the panel tells a new report from an old one that had more lines.
  unsigned Izdaja = 0;

  // Empties the memo (the panel stays as it is).
  void Pocisti();
  void Dodaj(const std::string& vrstica);
  // As Dodaj, and the first such line becomes the one the panel scrolls to.
  void DodajNapako(const std::string& vrstica);
  // The memo's text, lines ended by "\r\n".
  std::string Besedilo() const;
  // Saves the memo, followed by a line end, as a new Windows-1250 text file (the user's
  // "Import.txt"); returns "" or the system's error text (UTF-8).
  std::string Shrani(const std::string& pot) const;
};

}  // namespace kelmor
