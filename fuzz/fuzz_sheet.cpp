// The sheet over a hostile base: the input is a base file, then a line "==AKCIJE==", then the
// bidder's actions, one byte naming each and bytes for its arguments. Entry, typed rows, fills,
// filters, lot search, drawing and closing must give messages or work, never crash; a failed
// file access is IoNapaka, which the window shows; any other exception is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "sheet/kelmor_delaj.h"

namespace {

using namespace kelmor;

// The folder and Kelmor.ini are made once per process, on the first call; the pid in the name
// keeps parallel fuzzing processes apart.
const std::string& mapa() {
  static const std::string dir = [] {
    const std::string d = "/tmp/kelmor-fuzz-sheet-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(d + "Baza");
    std::ofstream ini(d + "Kelmor.ini", std::ios::binary | std::ios::trunc);
    ini << "<%Naziv=Fuzz%><%Ident=1%><%Rekap=D%><%DOLGIOPIS=DD%><%BAZA=POM % MATERIAL%>\n"
           "<%ZAVIHKI%>\nIGLE - 01\nCEVI - 05\n";
    return d;
  }();
  return dir;
}

// Reads actions from a view it doesn't own, so the input must outlive it. Past the end it yields
// zeros and empty texts, so an action cut short still gets its arguments.
class Akcije {
 public:
  explicit Akcije(std::string_view t) : m_t(t) {}
  bool konec() const { return m_i >= m_t.size(); }
  // The unsigned char cast keeps the value in 0 to 255, so the remainders taken from it as indexes
  // are never negative.
  unsigned bajt() { return konec() ? 0 : static_cast<unsigned char>(m_t[m_i++]); }
  // A length byte, then up to 23 raw bytes. substr cuts at the end of input, and m_i advances by
  // what was really taken: length byte 30 asks for 6, but with 4 left gives 4.
  std::string besedilo() {
    const size_t n = bajt() % 24;
    std::string s(m_t.substr(m_i, n));
    m_i += s.size();
    return s;
  }

 private:
  std::string_view m_t;
  size_t m_i = 0;
};

const char* const kVnosi[] = {"12,5", "1.234,5000", "-1",    "0",   "99999999999999999999999",
                              "abc",  "",           "?????", "1e5", "0,00005",
                              "22,0", "1,",         ",5",    "--1", "12.345.678.901,1234"};

// Plays at most 64 actions, each a byte modulo 19, so 20 gives case 1. Closing the form doesn't
// end the loop: later actions run on the closed sheet.
void igraj(TKELMOR_DELAJ& d, Akcije& a) {
  StringGrid& g = d.SG_TEMPLATE_POM;
  for (int n = 0; n < 64 && !a.konec(); ++n) {
    const unsigned op = a.bajt() % 19;
    // Read afresh each round, as the last action may have resized the grid; the fallback of 1
    // keeps the remainders below from dividing by zero.
    const int cols = g.ColCount() > 0 ? g.ColCount() : 1;
    const int rows = g.RowCount() > 0 ? g.RowCount() : 1;
    switch (op) {
      case 0:
      case 1: {
        const int c = static_cast<int>(a.bajt()) % cols;
        g.MoveTo(c, static_cast<int>(a.bajt()) % rows);
        break;
      }
      case 2:
        g.SetEditTextUtf8(g.Col(), g.Row(), kVnosi[a.bajt() % std::size(kVnosi)]);
        break;
      case 3:
        g.SetEditTextUtf8(g.Col(), g.Row(), cp1250::toUtf8(a.besedilo()));
        break;
      case 4:
        d.RadioButton1Click();
        break;
      case 5:
        d.RB_SV_POMClick();
        break;
      case 6:
        d.RadioButton11Click();
        break;
      case 7:
        d.RadioButton13Click();
        break;
      case 8:
        d.SklopTotal(static_cast<int>(a.bajt()) % rows, a.bajt() % 2 ? "" : "N");
        break;
      case 9:
        d.PostaviSeNaSklop_POM(a.besedilo());
        break;
      case 10:
        // An empty list would make the remainder divide by zero.
        if (!d.SB_ZAVIHEK.Items.empty()) {
          d.SB_ZAVIHEK.ItemIndex = static_cast<int>(a.bajt() % d.SB_ZAVIHEK.Items.size());
          d.SB_ZAVIHEKChange();
        }
        break;
      case 11:
        d.CBDO.Checked = !d.CBDO.Checked;
        d.CBDOClick();
        break;
      case 12:
        d.ShraniTrenutnoVrstico();
        break;
      case 13:
        d.Preklici(a.bajt() % 2 ? "C" : "R");
        break;
      case 14:
        d.FormClose();
        break;
      case 15:
        d.SG_TEMPLATE_POMMouseDown(static_cast<int>(a.bajt()) % rows);
        d.PMSGPopup();
        break;
      case 16:
        d.POM_Celica(static_cast<int>(a.bajt()) % rows, static_cast<int>(a.bajt()) % cols, "");
        break;
      case 17:
        d.EditSklop_POM = a.besedilo();
        d.SpeedButton30Click();
        break;
      default:
        d.BitBtn6Click();
        break;
    }
    // Drawing after every action exposes a state the action left broken; six rows at most keep
    // each step cheap.
    for (int r = 0; r < g.RowCount() && r < 6; ++r)
      for (int c = 0; c < g.ColCount(); ++c) d.SG_TEMPLATE_POMDrawCell(c, r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first separator splits the input, and its 12 bytes belong to neither part. With it at
  // offset 2, the base is 2 bytes and actions start at 14. Without it, everything is base and no
  // action runs.
  const size_t sep = input.find("\n==AKCIJE==\n");
  const std::string_view baza = input.substr(0, sep);
  Akcije akcije(sep == std::string_view::npos ? std::string_view() : input.substr(sep + 12));

  const std::string& dir = mapa();
  {
    // The inner scope closes the stream, so the base is flushed to disk before CitajIni runs.
    std::ofstream out(dir + "Baza/POM.baz", std::ios::binary | std::ios::trunc);
    out.write(baza.data(), static_cast<std::streamsize>(baza.size()));
  }
  VstopPodatki v;
  v.PotExe = dir;
  v.PotBaza = dir + "Baza/";
  TihZaslon zaslon;
  TKELMOR_DELAJ d(v, zaslon);
  try {
    v.CitajIni();
    if (!v.BazeOK) return 0;
    d.FormCreate();
    d.IdentNacin = true;
    d.Pripravi();
    d.NapolniSG("", "");
    d.SG_TEMPLATE_POM.Editing = true;
    igraj(d, akcije);
  } catch (const IoNapaka&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unexpected exception: %s\n", e.what());
    // Aborting makes the fuzzer record the input as a crash; a plain return would lose it.
    std::abort();
  }
  return 0;
}
