#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The tender's base files: fixed 500-byte header and column-definition blocks, then fixed-length
// rows. All text is Windows-1250 bytes, one character per byte.
namespace kelmor {

inline constexpr int kDolBloka = 500;
inline constexpr int kMaxBaz = 10;        // base slots, the drug database included
inline constexpr int kMaxPolj = 100;      // column definitions per base
inline constexpr int kMaxVrstic = 10000;  // data rows per base
inline constexpr int kMaxDol = 10000;     // bytes per row

// A failure of the platform's file access; its message names the file and the operation.
// what() is UTF-8, as for every exception (sporocilo.h).
class IoNapaka : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One open base file. Reads are copies from a read-only mapping of the file, guarded so that a
// file cut by another program gives IoNapaka instead of SIGBUS; every write goes to the file at
// once (the mapping sees it) and is all or nothing: the old bytes wait in a journal beside the file
// (`pot() + kDnevnik`, with a checksum of the new bytes), and the next open puts them back when
// a killed process left the write unfinished.
class BazaDatoteka {
 public:
  BazaDatoteka() = default;
  ~BazaDatoteka();
  BazaDatoteka(const BazaDatoteka&) = delete;
  BazaDatoteka& operator=(const BazaDatoteka&) = delete;
  BazaDatoteka(BazaDatoteka&& other) noexcept;
  BazaDatoteka& operator=(BazaDatoteka&& other) noexcept;

  // Opens an existing regular file for reading and writing; returns 0 or a Windows-style error
  // code (2 not found, 3 path not found, 5 access denied or not a regular file, otherwise errno).
  int odpri(const std::string& path);
  void zapri();
  bool odprta() const { return m_fd >= 0; }
  const std::string& pot() const { return m_path; }
  // The size of the file as it was read.
  std::int64_t velikost() const { return m_fd >= 0 ? m_velikost : -1; }

  // Exactly `count` bytes at `pos`, or IoNapaka. A write must lie inside the file, and the file
  // must still be the one that was read; otherwise, and when the write fails, the file keeps its
  // old bytes and IoNapaka says why.
  void beri(std::int64_t pos, char* dest, std::size_t count) const;
  // Asks the processor to bring these bytes towards its cache ahead of a later read; nothing
  // happens outside the mapped file. Never fails.
  void naprej(std::int64_t pos, std::size_t count) const noexcept;
  void pisi(std::int64_t pos, const char* src, std::size_t count);

  static constexpr const char* kDnevnik = "-dnevnik";

 private:
  void preslikaj();
  void preveriIsto(std::int64_t pos, std::size_t count) const;
  // Keeps the old bytes in m_zapis and, for a write a kill could cut, writes them to the
  // journal; true when it did.
  bool zapisiDnevnik(std::int64_t pos, const char* src, std::size_t count);

  int m_fd = -1;
  int m_dnevnik = -1;  // journal, opened at the first write
  std::string m_path;
  std::int64_t m_velikost = 0;
  std::uint64_t m_dev = 0, m_ino = 0;
  std::string m_zapis;                              // the journal record, kept for its capacity
  std::int64_t m_dnevnikOd = -1, m_dnevnikDo = -1;  // what the journal's record covers
  bool m_dnevnikPotreben = false;  // a write could not be undone: the next open restores it
  const char* m_map = nullptr;     // the file as opened; reads past it use pread
  std::size_t m_mapLen = 0;
};

// The Windows-style code of an errno value, as BazaDatoteka::odpri gives it.
int WindowsKoda(int err);

// Why a path that exists is no file to read (UTF-8): "to je mapa", "ni navadna datoteka", or ""
// for a regular file or a path that does not exist.
std::string NiDatoteka(const std::string& path);
// Why a base file that can be read cannot be opened for writing ("" when it can, or cannot be
// read either): Kelmor writes into every base it opens.
std::string ZakajSamoZaBranje(const std::string& path);

struct PoljeDef {
  std::string Ime;
  std::string Tip;
  int Zac = 0;
  int Dol = 0;
  int Nat = 0;
  int Dec = 0;
  std::string Opis;
  int Stolpec = -1;  // grid column that shows the field, -1 none
};

struct StolpecDef {
  std::string Naslov;  // "&" marks a line break
  int Stolpec = 0;
  int Polje = 0;  // index into Polja, 0 = the base has no such field
  int Sirina = 0;
  int Dec = -1;
  std::string Undo;
  std::string UndoRef;
  std::string Xls;
  int XlsStolpec = 0;
};

struct VrsticaStanje {
  std::string Sklop;
  std::string Sklop_N;
};

struct BazaSlot {
  std::string Vrsta;  // "SG" sheet, "CBZ" drug database
  std::string Pot;
  std::string Ime;
  std::string Naslov;
  std::unique_ptr<BazaDatoteka> Dat = std::make_unique<BazaDatoteka>();
  std::string Status;
  std::string Napolnjeno;
  int StVrstic = -1;
  int DOL = 0;
  int ROW = 0;
  int COL = 0;
  int StPolj = 0;
  std::vector<PoljeDef> Polja = std::vector<PoljeDef>(1);  // 1-based; [0] unused

  // Sheet columns, numbered -StSkrit .. StFix + StStolp - 1.
  std::vector<StolpecDef> Stolpci;
  int StSkrit = 0;
  int StFix = 0;
  int StStolp = 0;
  StolpecDef& Stolpec(int c) { return Stolpci.at(static_cast<size_t>(c + StSkrit)); }
  const StolpecDef& Stolpec(int c) const { return Stolpci.at(static_cast<size_t>(c + StSkrit)); }
  bool ImaStolpec(int c) const { return c >= -StSkrit && c < StFix + StStolp; }

  std::vector<VrsticaStanje> Vrstice = std::vector<VrsticaStanje>(1);  // 1-based, per base row
  std::vector<int> VrsticaMap = std::vector<int>(1);                   // grid row -> base row

  std::string PolnaPot() const { return Pot + Ime; }
};

// True for the numeric SQL type names (tinyint, smallint, smallmoney, int, decimal, numeric).
bool TipStev(std::string_view tip);

// Exactly `w` characters: cut, or padded with blanks behind (in front when mode is "L").
std::string FixDol(std::string_view text, int w, std::string_view mode = {});

}  // namespace kelmor
