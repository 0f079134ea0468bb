// Kelmor.ini: the tender's configuration and the base slots it prepares.
#include <fstream>

#include "cp1250.h"
#include "tag_text.h"
#include "vstop_podatki.h"

namespace kelmor {

std::string VstopPodatki::OdpriSeq(const std::string& path, std::vector<std::string>& lines) const {
  lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) in.open(path, std::ios::binary);
  if (!in) {
    BazaDatoteka probe;
    int code = probe.odpri(path);
    if (code == 0) code = 5;  // exists but cannot be read as text
    return W("Ne morem odpreti INI datoteke (") + cp1250::fromUtf8(path) + ") - " +
           std::to_string(code);
  }
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return {};
}

void VstopPodatki::CitajIni() {
  StBaz = 0;
  CBZIme.clear();
  BazeOK = false;
  Zavihki.clear();
  for (auto& slot : Baze) slot = BazaSlot{};

  std::vector<std::string> lines;
  ZadnjaNapaka = OdpriSeq(PotExe + "Kelmor.ini", lines);
  if (!ZadnjaNapaka.empty()) return;

  std::string tags;
  bool podrocja = false;
  for (const auto& raw : lines) {
    const std::string line = cp1250::trim(raw);
    if (podrocja) {
      if (!line.empty()) Zavihki.push_back(line);
    } else if (cp1250::upper(line).find("<%ZAVIHKI%>") != std::string::npos) {
      podrocja = true;
    } else {
      tags += line;
    }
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

  for (std::string v = NajdiSTRING(tags, "BAZA"); !v.empty(); v = NajdiSTRING(tags, "BAZA")) {
    const size_t p = v.find('%');
    const std::string ime = p == std::string::npos ? v : cp1250::trim(v.substr(0, p));
    const std::string naslov = p == std::string::npos ? "" : cp1250::trim(v.substr(p + 1));
    if (!dodaj("SG", PotBaza, cp1250::toUtf8(ime) + ".baz", naslov)) return;
  }
  CBZIme = NajdiSTRING(tags, "CBZ");
  if (!CBZIme.empty() && !dodaj("CBZ", "", PotBaza + cp1250::toUtf8(CBZIme) + ".baz", "")) return;

  if (StBaz < 1) {
    ZadnjaNapaka = "Ni definirana nobena BAZA !";
  } else if (!IzvozNacin()) {
    BazeOK = NapolniBaze();
  }
}

}  // namespace kelmor
