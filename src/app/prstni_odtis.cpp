// The fingerprint of the closed offer.
#include "app/prstni_odtis.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/sha256.h"
#include "data/cp1250.h"
#include "data/tag_text.h"

namespace kelmor {
namespace {

// The names and their order go into the digest; changing either changes the fingerprint of every
// offer that has a sheet base hashed.
constexpr const char* kOznake[] = {"FIRMA", "DS", "KONTAKT", "DAT_ZAK", "VERZIJA"};
// Rows are hashed in pieces of about this many bytes.
constexpr std::int64_t kKos = 1 << 20;

// Feeds one base to the hash: its name, the chosen header tags, the dimensions, then the raw bytes
// after the header block. The first `dolBloka` bytes are read only to look up the tags and are not
// hashed whole.
void DodajBazo(Sha256& h, const BazaSlot& s, int dolBloka) {
  const BazaDatoteka& f = *s.Dat;
  std::string blok(static_cast<size_t>(dolBloka), '\0');
  f.beri(0, blok.data(), blok.size());
  h.Dodaj("BAZA " + s.Ime + "\n");
  for (const char* k : kOznake) {
    const std::string v = NajdiSTRINGV1V2(blok, k);
    // The length before the value keeps neighbouring fields apart whatever they contain: a FIRMA
    // of "ab" is hashed as "FIRMA=2:ab".
    h.Dodaj(std::string(k) + "=" + std::to_string(v.size()) + ":" + v + "\n");
  }
  h.Dodaj("DOL " + std::to_string(s.DOL) + " COL " + std::to_string(s.COL) + " ROW " +
          std::to_string(s.ROW) + "\n");
  // Column definitions, then rows: they follow the header without a gap.
  const std::int64_t konec = static_cast<std::int64_t>(s.COL + 1) * dolBloka +
                             static_cast<std::int64_t>(std::max(s.DOL, 0)) * std::max(s.ROW, 0);
  std::string kos;
  // Starts behind the header block and stops at `konec`. With blocks of 1000 bytes, COL 3, DOL 50
  // and ROW 10, `konec` is 4 * 1000 + 50 * 10 = 4500, so 3500 bytes are hashed. The piece size
  // only bounds memory; it does not affect the digest.
  for (std::int64_t p = dolBloka; p < konec; p += kKos) {
    kos.resize(static_cast<size_t>(std::min(kKos, konec - p)));
    f.beri(p, kos.data(), kos.size());
    h.Dodaj(kos);
  }
}

// Keeps the trailing slash so that a file name can be appended directly. A path without a slash
// gives "", which leaves the file in the current folder.
std::string Mapa(const std::string& pot) {
  const size_t p = pot.rfind('/');
  return p == std::string::npos ? std::string() : pot.substr(0, p + 1);
}

}  // namespace

std::string OdtisPonudbe(const VstopPodatki& v) {
  Sha256 h;
  // Hashed ahead of all content, so changing this text makes every kept fingerprint differ.
  h.Dodaj("KELMOR ODTIS 1\n");
  for (int a = 1; a <= v.StBaz; ++a) {
    const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
    // The slot's type is tested first, so `Dat` is not touched for a CBZ slot. A sheet base that
    // is not open adds nothing to the digest.
    if (s.Vrsta == "CBZ" || !s.Dat->odprta()) continue;
    DodajBazo(h, s, v.DolBloka);
  }
  return h.KoncajHex();
}

std::string OdtisZaBranje(const std::string& hex) {
  std::string s;
  // 64 digits become eight groups with seven spaces, 71 characters in all; a shorter last group is
  // kept as it is.
  for (size_t i = 0; i < hex.size(); i += 8) {
    if (i > 0) s += ' ';
    s += hex.substr(i, 8);
  }
  return s;
}

std::string PrstniOdtis::Pot(const VstopPodatki& v) {
  for (int a = 1; a <= v.StBaz; ++a) {
    const BazaSlot& s = v.Baze[static_cast<size_t>(a)];
    if (s.Vrsta != "CBZ") return Mapa(s.PolnaPot()) + kDatoteka;
  }
  return {};
}

std::string PrstniOdtis::Zakljuci(const VstopPodatki& v) {
  // The state is set before the file is written, so the fingerprint can be shown even when saving
  // it fails.
  m_izracunan = OdtisPonudbe(v);
  m_shranjen = m_izracunan;
  m_stanje = Stanje::Ujema;
  const std::string pot = Pot(v);
  if (pot.empty()) return {};
  // A new file, then the rename: a failed write never leaves half a fingerprint.
  const std::string nova = pot + ".nov";
  {
    std::ofstream o(nova, std::ios::binary | std::ios::trunc);
    o << "<%ODTIS=" << m_izracunan << "%><%VERZIJA=" << cp1250::trim(v.Edit_Ver)
      << "%><%DAT_ZAK=" << cp1250::trim(v.Edit_Zak) << "%>\n";
    // Closing before the test makes errors of the final flush count as a failed write, which must
    // be known before the rename.
    o.close();
    if (!o) {
      std::error_code ec;
      std::filesystem::remove(nova, ec);
      return W("Prstnega odtisa ponudbe ni mogoče shraniti v ") + cp1250::fromUtf8(pot) + ".";
    }
  }
  std::error_code ec;
  std::filesystem::rename(nova, pot, ec);
  if (ec) {
    std::filesystem::remove(nova, ec);
    return W("Prstnega odtisa ponudbe ni mogoče shraniti v ") + cp1250::fromUtf8(pot) + ".";
  }
  return {};
}

std::string PrstniOdtis::Odpri(const VstopPodatki& v) {
  m_stanje = Stanje::Odprto;
  m_izracunan.clear();
  m_shranjen.clear();
  const std::string pot = Pot(v);
  std::error_code ec;
  if (pot.empty() || !std::filesystem::exists(pot, ec)) return {};
  if (std::filesystem::remove(pot, ec) && !ec) return {};
  return W("Prstnega odtisa zaključene ponudbe ni mogoče izbrisati: ") + cp1250::fromUtf8(pot) +
         " (" + cp1250::fromUtf8(ec.message()) + ").";
}

void PrstniOdtis::Preveri(const VstopPodatki& v) {
  m_izracunan.clear();
  m_shranjen.clear();
  m_stanje = Stanje::Odprto;
  // An open entry keeps the cleared strings and Odprto set above; nothing is hashed for it.
  if (!v.Zakljucen() || v.StBaz < 1) return;
  m_izracunan = OdtisPonudbe(v);
  std::ifstream i(Pot(v), std::ios::binary);
  std::stringstream vsebina;
  // A file that cannot be opened is not reported here: the text simply stays empty.
  if (i) vsebina << i.rdbuf();
  m_shranjen = cp1250::trim(NajdiSTRINGV1V2(vsebina.str(), "ODTIS"));
  if (m_shranjen.empty())
    m_stanje = Stanje::Neznano;
  else
    m_stanje = m_shranjen == m_izracunan ? Stanje::Ujema : Stanje::NeUjema;
}

std::string PrstniOdtis::Besedilo() const { return OdtisZaBranje(m_izracunan); }

std::string PrstniOdtis::Opis() const {
  switch (m_stanje) {
    case Stanje::Odprto:
      return {};
    case Stanje::Ujema:
      return W("datoteke se ujemajo s prstnim odtisom ob zaključku");
    case Stanje::NeUjema:
      // Shows the kept fingerprint; Besedilo gives the computed one, so the two can be compared by
      // eye.
      return W("POZOR: datoteke se NE ujemajo s prstnim odtisom ob zaključku (") +
             OdtisZaBranje(m_shranjen) + ")";
    case Stanje::Neznano:
      return W("ob zaključku prstni odtis ni bil shranjen");
  }
  return {};
}

}  // namespace kelmor
