#pragma once

#include <string>

#include "data/vstop_podatki.h"

namespace kelmor {

// The SHA-256 (64 lower-case hex digits) of the offer's content in every sheet base, in slot
// order: the base's file name, the bidder's header tags FIRMA, DS, KONTAKT, DAT_ZAK and VERZIJA,
// the row length, block and row counts, the column-definition blocks and every data row as
// stored. Left out: the drug database (the institution loads its own), DAT_INI (every entry
// into the sheet stamps it anew, the institution's too) and the header's free room.
// Platform failures throw IoNapaka.
std::string OdtisPonudbe(const VstopPodatki& v);

// Groups of eight hex digits, for reading on paper: "3f5a9c1e 7b2d…".
std::string OdtisZaBranje(const std::string& hex);

// The fingerprint of the closed offer, kept at closing in a small text file beside the bases
// (Kelmor.odtis in the folder of the first sheet base) and checked whenever the bases load.
// The file holds tags as Kelmor.ini does: <%ODTIS=hex%><%VERZIJA=n%><%DAT_ZAK=date%>. The base
// files themselves never change for it. Messages are Windows-1250.
class PrstniOdtis {
 public:
  enum class Stanje {
    Odprto,   // the entry is open: no fingerprint
    Ujema,    // the files match the fingerprint of their closing
    NeUjema,  // the files differ from it
    Neznano,  // closed, but no fingerprint was kept (an older closing)
  };

  static constexpr const char* kDatoteka = "Kelmor.odtis";
  // The file's path (UTF-8), "" before any sheet base is configured.
  static std::string Pot(const VstopPodatki& v);

  // After closing: computes the fingerprint and keeps it; "" or the message why it could not be
  // kept (the fingerprint is shown all the same).
  std::string Zakljuci(const VstopPodatki& v);
  // After reopening: the kept fingerprint goes; "" or the message why the file stays.
  std::string Odpri(const VstopPodatki& v);
  // After loading: in a closed entry, the files' fingerprint against the kept one.
  void Preveri(const VstopPodatki& v);

  Stanje stanje() const { return m_stanje; }
  // The files' fingerprint as computed last ("" in an open entry) and the one kept at closing.
  const std::string& Izracunan() const { return m_izracunan; }
  const std::string& Shranjen() const { return m_shranjen; }
  // What the entry window shows: the fingerprint for reading, and what it means.
  std::string Besedilo() const;
  std::string Opis() const;

 private:
  Stanje m_stanje = Stanje::Odprto;
  std::string m_izracunan;
  std::string m_shranjen;
};

}  // namespace kelmor
