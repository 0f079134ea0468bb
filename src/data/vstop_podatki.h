#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "baza.h"

namespace kelmor {

// The tender data that the entry window owns for the whole run: configuration values, the base
// slots, the shared row buffer and the texts of the entry window's fields. The entry window's
// logic (TVSTOP) derives from it; the sheet reads it. Kelmor.ini is read in kelmor_ini.cpp, the
// bases are loaded in loader.cpp, rows, fields and header tags go through row_store.cpp.
// ZadnjaNapaka and the returned messages are Windows-1250; IoNapaka (UTF-8) stops a failed
// file access.
class VstopPodatki {
 public:
  virtual ~VstopPodatki() = default;

  // Start parameter and folders (with trailing "/").
  std::string Nacin;
  std::string PotExe;
  std::string PotBaza;
  std::string PotPonudnika;
  int DolBloka = kDolBloka;

  std::string Firma, DS, Kontakt;

  // Configuration values.
  std::string CBZIme, Ident, Rekap, TestProizvajalec, DOLGIOPIS;
  std::vector<std::string> Zavihki;  // area names after "<%ZAVIHKI%>"

  // Texts of the entry window's fields.
  std::string Edit_NazivKelmora, V_OD, V_DO, Edit_Zak, Edit_Ver;
  std::string Edit_NAZIV, Edit_DS, Edit_KONTAKT;

  std::array<BazaSlot, kMaxBaz + 1> Baze;  // 1-based
  int StBaz = 0;

  std::string Buf;      // last block or row read, as bytes
  std::string Vrstica;  // the row (or header) text read last

  std::string ZadnjaNapaka;
  bool BazeOK = true;

  bool IzvozNacin() const { return Nacin == "!izvoz!"; }
  // The entry is closed when "Zaključeno" shows a date, and always in the export mode.
  bool Zakljucen() const;

  // Reads Kelmor.ini from PotExe, prepares the slots and, except in the export mode, loads them.
  virtual void CitajIni();
  // Reads a text file's lines; returns "" or the open error text.
  std::string OdpriSeq(const std::string& path, std::vector<std::string>& lines) const;

  bool NapolniBaze();
  bool NapolniBazo(int a);
  std::string OdpriSeqFile(BazaSlot& slot, const std::string& path);
  const std::string& BR(BazaSlot& slot, std::int64_t pos, int count);

  std::int64_t SeekLok(int a, int r) const;
  void B_ReadRow(int a, int k);
  // Reads only these byte ranges (offset, length) of the row into Vrstica, each at its place;
  // the rest of Vrstica is left as it was. For a pass that looks at a few fields of every row.
  void B_ReadRowDele(int a, int k, const std::vector<std::pair<size_t, size_t>>& deli);
  // Starts bringing these ranges of base row r (not a grid row) into the cache, for a pass
  // that will read them a few rows later; the rows are far apart in memory.
  void B_NaprejDele(int a, int r, const std::vector<std::pair<size_t, size_t>>& deli) const;
  std::string BR_polje(int a, const std::string& mode, int c, int k);
  std::string BR_poljeIme(int a, const std::string& mode, int k, const std::string& ime);
  // Writes a value into a field of the row shown in grid row k; c <= -100 chooses the field by
  // name. Returns "" or a message when the value does not fit (nothing is written then).
  std::string PopraviPoljeIme(int a, int k, const std::string& value, int c,
                              const std::string& ime);
  // Replaces the value of a header tag in place; a tag the header lacks is left alone.
  // Returns "" or a message when the header would lose a tag (nothing is written then).
  std::string PopraviPolje(int a, std::int64_t p, const std::string& value, const std::string& key,
                           int n = kDolBloka);

  // Field index by name, compared trimmed and without regard to case; 0 when missing.
  int PoljeImeIndex(int a, const std::string& ime) const;
  // Field f of the present Vrstica as stored (empty when f is 0 or outside the row).
  std::string_view PoljeVrstice(int a, int f) const;
  // Where field f lies in a row of slot a: (offset, length), the length 0 for no such field.
  std::pair<size_t, size_t> RazponPolja(int a, int f) const;

 protected:
  // Called by NapolniBazo for the first sheet base: the loader shows its bidder data.
  virtual void PrikaziPonudnika(const std::string& header);

 private:
  int BaznaVrstica(const BazaSlot& slot, int k) const;
  std::string Preveri(const BazaSlot& slot, std::int64_t size) const;
};

}  // namespace kelmor
