/*
 * Builds an import report as a list of lines, remembers where its first error line stands, and
 * joins the lines into text that can be written to disk.
 */
#include "sheet/panel_import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kelmor {

void PanelImport::Pocisti() {
  MemoImport.clear();
  PrvaNapaka = -1;
  ++Izdaja;
}

void PanelImport::Dodaj(const std::string& vrstica) { MemoImport.push_back(vrstica); }

void PanelImport::DodajNapako(const std::string& vrstica) {
  // The size before the push is the index of the line being added; later errors leave it alone
  // until Pocisti resets it.
  if (PrvaNapaka < 0) PrvaNapaka = static_cast<int>(MemoImport.size());
  MemoImport.push_back(vrstica);
}

std::string PanelImport::Besedilo() const {
  std::string t;
  for (const std::string& v : MemoImport) t += v + "\r\n";
  return t;
}

std::string PanelImport::Shrani(const std::string& pot) const {
  std::remove(pot.c_str());
  std::ofstream out(pot, std::ios::binary | std::ios::trunc);
  if (!out) return std::strerror(errno);
  out << Besedilo() << "\r\n";
  out.flush();
  if (!out) return std::strerror(errno);
  return {};
}

}  // namespace kelmor
