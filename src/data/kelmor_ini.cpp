// Kelmor.ini: the tender's configuration and the base slots it prepares.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cp1250.h"
#include "tag_text.h"
#include "vstop_podatki.h"

namespace kelmor {
namespace {

// 1,048,576 bytes, tested before the buffer for the file is allocated.
constexpr std::int64_t kNajvecIni = 1 << 20;

// The configuration's own error: the file, the line when known, and what is wrong there.
std::string NapakaIni(const std::string& path, int vrstica, const std::string& kaj) {
  return W("Napaka v datoteki ") + cp1250::fromUtf8(path) +
         (vrstica > 0 ? ", vrstica " + std::to_string(vrstica) : std::string()) + ": " + kaj;
}

// Control characters shown as \xNN, so that a NUL or a line break in a name can be seen.
std::string Vidno(std::string_view t) {
  std::string out;
  for (const char c : t) {
    // Taken as unsigned, so letters from 0x80 up pass through unchanged and are not mistaken for
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", u);
    out += hex;
  }
  return out;
}

// A base is named by a plain file name in the tender's Baza folder: "" or why `ime` is none.
std::string NiImeDatoteke(std::string_view ime) {
  if (ime.find('/') != std::string_view::npos || ime.find('\\') != std::string_view::npos)
    return W("ne sme vsebovati poti (znakov \"/\" in \"\\\")");
  if (ime.find("..") != std::string_view::npos) return W("ne sme vsebovati \"..\"");
  for (const char c : ime)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return W("ne sme vsebovati kontrolnih znakov");
  return {};
}

}  // namespace

// Returns "" with `lines` filled, or the error message. Lines keep a carriage return if the file
// has one; CitajIni trims it off.
std::string VstopPodatki::OdpriSeq(const std::string& path, std::vector<std::string>& lines) const {
  lines.clear();
  const auto napaka = [&](int code, const std::string& zakaj) {
    return W("Ne morem odpreti INI datoteke (") + cp1250::fromUtf8(path) + ") - " +
           std::to_string(code) + (zakaj.empty() ? "" : " (" + W(zakaj) + ")");
  };
  // O_NONBLOCK: a named pipe in the file's place must not hang the start.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags);
  // A failed open is tried once more, and the errno of the second attempt is the one reported.
  if (fd < 0) fd = ::open(path.c_str(), flags);
  if (fd < 0) return napaka(WindowsKoda(errno), NiDatoteka(path));
  struct stat st {};
  // The check uses the open descriptor, so it is about the very file that is read below. If fstat
  // itself fails, `st` is still zeroed and the reason is "ni navadna datoteka".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return napaka(5, S_ISDIR(st.st_mode) ? "to je mapa" : "ni navadna datoteka");
  }
  if (st.st_size > kNajvecIni) {
    ::close(fd);
    return napaka(5, "datoteka je prevelika: " + std::to_string(st.st_size) +
                         " zlogov, največ jih sme imeti " + std::to_string(kNajvecIni));
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  // A read may deliver less than asked, so it repeats until the buffer is full. An interrupted
  // read is retried, and an early end of file leaves `got` short, to which the text is then cut.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
      const int err = errno;
      ::close(fd);
      return napaka(WindowsKoda(err), std::strerror(err));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  // A final newline adds no empty line: "a\nb\n" gives two lines, and so does "a\nb".
  for (size_t p = 0; p < text.size();) {
    const size_t e = text.find('\n', p);
    lines.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
    p = e == std::string::npos ? text.size() : e + 1;
  }
  return {};
}

// Clears the state of an earlier read, then fills the settings and the slots. Every early return
// leaves a message in ZadnjaNapaka and BazeOK false.
void VstopPodatki::CitajIni() {
  StBaz = 0;
  CBZIme.clear();
  BazeOK = false;
  Zavihki.clear();
  for (auto& slot : Baze) slot = BazaSlot{};

  const std::string iniPot = PotExe + "Kelmor.ini";
  std::vector<std::string> lines;
  ZadnjaNapaka = OdpriSeq(iniPot, lines);
  if (!ZadnjaNapaka.empty()) return;

  std::string tags;
  // Lines are trimmed and joined without a separator, so a tag may run over several lines; these
  // offsets lead back to the line number.
  std::vector<std::pair<size_t, int>> vrstice;  // where each line's text starts in `tags`
  bool podrocja = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = cp1250::trim(lines[i]);
    if (podrocja) {
      if (!line.empty()) Zavihki.push_back(line);
    } else if (cp1250::upper(line).find("<%ZAVIHKI%>") != std::string::npos) {
      // The marker line itself is dropped. From here on each non-empty line is one entry of
      // Zavihki and is no longer searched for tags.
      podrocja = true;
    } else {
      vrstice.emplace_back(tags.size(), static_cast<int>(i) + 1);
      tags += line;
    }
  }

  // An unclosed tag would swallow the tags after it into its value ("<%BAZA=A" opening A<.baz).
  if (const size_t z = NezaprtaOznaka(tags); z != std::string::npos) {
    int vrstica = 0;
    // The last line starting at or before z wins. With starts 0 and 20, z = 25 lies in the second
    // line; an empty line shares its offset with the next one, which then wins.
    for (const auto& [od, st] : vrstice)
      if (od <= z) vrstica = st;
    const size_t dalje = tags.find("<%", z + 2);
    // Shows at most 40 bytes. When no further tag follows, `dalje` is npos and the difference is
    // still huge, so 40 applies.
    const std::string oznaka = tags.substr(z, std::min<size_t>(dalje - z, 40));
    ZadnjaNapaka =
        NapakaIni(iniPot, vrstica, W("oznaka \"") + Vidno(oznaka) + W("\" ni zaprta z \"%>\"."));
    return;
  }

  NajdiSTRING(tags, "Tip");
  Edit_NazivKelmora = NajdiSTRING(tags, "Naziv");
  NajdiSTRING(tags, "TestSklopProizvajalec");
  NajdiSTRING(tags, "TestNapakaSklopProizvajalec");
  NajdiSTRING(tags, "TestPravaDelovnaSifra");
  TestProizvajalec = NajdiSTRING(tags, "TestProizvajalec");
  Ident = NajdiSTRING(tags, "Ident");
  Rekap = NajdiSTRING(tags, "Rekap");
  V_OD = NajdiSTRING(tags, "DatumOD");
  V_DO = NajdiSTRING(tags, "DatumDO");
  DOLGIOPIS = NajdiSTRING(tags, "DOLGIOPIS");
  Edit_NAZIV = NajdiSTRING(tags, "FirmaNAZIV");
  Edit_DS = NajdiSTRING(tags, "FirmaID");

  auto dodaj = [this](const std::string& vrsta, const std::string& pot, const std::string& ime,
                      const std::string& naslov) {
    // Tested before the increment, so StBaz never passes kMaxBaz. Slots count from 1 and slot 0
    // stays empty.
    if (StBaz >= kMaxBaz) {
      ZadnjaNapaka = W("Preveč baz v ") + cp1250::fromUtf8(PotExe) +
                     W("Kelmor.ini: največ jih je ") + std::to_string(kMaxBaz) + " (skupaj s CBZ).";
      return false;
    }
    BazaSlot& s = Baze[static_cast<size_t>(++StBaz)];
    s.Vrsta = vrsta;
    s.Pot = pot;
    s.Ime = ime;
    s.Naslov = naslov;
    s.Status.clear();
    return true;
  };

  auto imeVRedu = [&](const char* key, const std::string& ime) {
    const std::string zakaj = NiImeDatoteke(ime);
    if (zakaj.empty()) return true;
    ZadnjaNapaka = NapakaIni(iniPot, 0,
                             W("ime baze \"") + Vidno(ime) + "\" v oznaki " + key +
                                 W(" ni navadno ime datoteke v mapi Baza: ") + zakaj + ".");
    return false;
  };

  // Each call has to yield the next BAZA tag; an empty value ends the loop. The first "%" splits
  // name from title: "Cene % Cenik" gives "Cene" and "Cenik".
  for (std::string v = NajdiSTRING(tags, "BAZA"); !v.empty(); v = NajdiSTRING(tags, "BAZA")) {
    const size_t p = v.find('%');
    const std::string ime = p == std::string::npos ? v : cp1250::trim(v.substr(0, p));
    const std::string naslov = p == std::string::npos ? "" : cp1250::trim(v.substr(p + 1));
    if (!imeVRedu("BAZA", ime) || !dodaj("SG", PotBaza, cp1250::toUtf8(ime) + ".baz", naslov))
      return;
  }
  // Added after the BAZA entries, so CBZ takes the last slot. Its whole path goes into Ime and Pot
  // stays empty, unlike the "SG" slots.
  CBZIme = NajdiSTRING(tags, "CBZ");
  if (!CBZIme.empty() && !imeVRedu("CBZ", CBZIme)) return;
  if (!CBZIme.empty() && !dodaj("CBZ", "", PotBaza + cp1250::toUtf8(CBZIme) + ".baz", "")) return;

  if (StBaz < 1) {
    ZadnjaNapaka = "Ni definirana nobena BAZA !";
  } else if (!IzvozNacin()) {
    // In the export mode the slots are prepared but not opened here, and BazeOK stays false
    // without an error message.
    BazeOK = NapolniBaze();
  }
}

}  // namespace kelmor
