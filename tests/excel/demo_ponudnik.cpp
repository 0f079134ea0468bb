/*
 * Prepares a bidder's folder from the demo tender and operates the program through the same
 * handlers as its buttons, so a test starts with a filled sheet. The constructor needs its order:
 * bases, Kelmor.ini and templates are in place before FormCreate, and the bidder's details are
 * entered before BitBtn1Click. A setup that goes wrong throws, so it is not mistaken for a failure
 * of the feature under test. After that the export and import helpers press one button each and
 * the report helpers read the outcome.
 */
#include "demo_ponudnik.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/cp1250.h"

namespace kelmor::test {
namespace fs = std::filesystem;

DemoPonudnik::DemoPonudnik(bool ident) {
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  fs::copy_file(demo / "Baza" / "POM2027.baz", razpis.pot() + "Baza/POM2027.baz");
  fs::copy_file(demo / "Baza" / "CBZ.baz", razpis.pot() + "Baza/CBZ.baz");
  std::ifstream in(demo / "Kelmor.ini", std::ios::binary);
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened gives an empty string here and no exception, so this is where it
  // is noticed.
  if (ini.empty()) throw std::runtime_error("demo/Kelmor.ini");
  if (ident) {
    fs::copy_file(demo / "IMPORT.xlsx", razpis.pot() + "IMPORT.xlsx");
  } else {
    const size_t p = ini.find("<%Ident=1%>");
    if (p == std::string::npos) throw std::runtime_error("demo/Kelmor.ini has no <%Ident=1%>");
    // 11 is the length of <%Ident=1%>.
    ini.replace(p, 11, "<%Ident=%>");
  }
  razpis.datoteka("Kelmor.ini", ini);
  if (!ident) {
    std::string izhod;
    // Runs after the changed Kelmor.ini is written, so the tool finds the setting without Ident.
    // The quotes keep a folder name with spaces in one argument.
    if (Zazeni(std::string(KELMOR_PREDLOGE) + " '" + razpis.pot() + "'", &izhod) != 0)
      throw std::runtime_error("kelmor-predloge: " + izhod);
  }
  m_kelmor = std::make_unique<KELMOR>(zaslon, m_okna, BrezNastavitev());
  m_kelmor->FormCreate("", razpis.pot());
  TVSTOP& v = m_kelmor->Vstop();
  v.FormActivate();
  v.Edit_NAZIV = W("Medilab d.o.o.");
  v.Edit_DS = "SI12345678";
  v.Edit_KONTAKT = W("Ana Novak, 01 234 56 78");
  v.BitBtn1Click();
  if (!zaslon.sporocila.empty())
    throw std::runtime_error("entering the demo sheet: " + zaslon.sporocila.front());
  if (grid().RowCount() < 10) throw std::runtime_error("the demo sheet is empty");
}

DemoPonudnik::~DemoPonudnik() = default;

bool DemoPonudnik::izvozi() {
  std::error_code e;
  // An older copy may already exist, so success is judged by a changed write time, with the
  // default time standing for no file.
  const auto prej =
      fs::exists(kopija(), e) ? fs::last_write_time(kopija(), e) : fs::file_time_type();
  kelmor().IzvozXls().SpeedButton29Click();
  return fs::exists(kopija(), e) && fs::last_write_time(kopija(), e) != prej;
}

void DemoPonudnik::uvozi(const std::string& pot) {
  // The answer has to be queued before the click that opens the dialog.
  zaslon.datoteke.push_back(pot);
  kelmor().UvozXls().SpeedButton28Click();
}

std::vector<std::string> DemoPonudnik::porocilo() const {
  std::vector<std::string> out;
  for (const std::string& v : m_kelmor->Porocilo().MemoImport) out.push_back(cp1250::toUtf8(v));
  return out;
}

std::vector<std::string> DemoPonudnik::porociloBrezUvozenih() const {
  std::vector<std::string> out;
  for (const std::string& v : porocilo())
    if (v.find(":Import = ") == std::string::npos) out.push_back(v);
  return out;
}

// The search includes row od itself, so to find the next item a caller passes the row after the
// last one found.
int DemoPonudnik::postavka(int od) {
  StringGrid& g = grid();
  for (int r = od; r < g.RowCount(); ++r)
    if (cp1250::trim(g.Cell(1, r)) == "01") return r;
  throw std::runtime_error("no item row");
}

int Zazeni(const std::string& ukaz, std::string* izhod) {
  std::FILE* p = popen((ukaz + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string t;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) t.append(buf, n);
  // The output has been read to its end first, so the command cannot block on a full pipe.
  const int s = pclose(p);
  if (izhod) *izhod = t;
  // A command ended by a signal has no exit status and gives -1, the same as one that could not be
  // started.
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

std::string TestnaMapa() { return KELMOR_EXCEL_TEST_DIR; }

}  // namespace kelmor::test
