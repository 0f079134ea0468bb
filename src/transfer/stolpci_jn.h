#pragma once

#include <string>
#include <vector>

#include "transfer/baza_jn.h"

// The two tables of the procurement database, each column named once, and the statements'
// dialect where the databases differ.
namespace kelmor {

enum class TipJN { Kljuc, Celo, Besedilo, Stevilo, Datum };

struct StolpecJN {
  const char* ime;
  TipJN tip;
};

// A field of the base that the position table carries.
struct IzvozenoPoljeJN {
  const char* polje;  // the base's field name, compared without regard to case
  StolpecJN stolpec;  // its column in the position table
  bool stevilo;       // sent as a number whatever the field's type
  bool obvezno;       // one of the six offer fields an item must carry
};

namespace jn {

inline constexpr const char* kGlava = "KelmorPovp_export_OPM";
inline constexpr const char* kPozicije = "KelmorPovp_pos_export_OPM";
inline constexpr int kLista = 3;

// Header table.
inline constexpr StolpecJN PovpID_export{"PovpID_export", TipJN::Kljuc};
inline constexpr StolpecJN PovpID{"PovpID", TipJN::Besedilo};
inline constexpr StolpecJN exp_naziv{"exp_naziv", TipJN::Besedilo};
inline constexpr StolpecJN exp_sifra{"exp_sifra", TipJN::Besedilo};
inline constexpr StolpecJN exp_kontakt{"exp_kontakt", TipJN::Besedilo};
inline constexpr StolpecJN exp_datzak{"exp_datzak", TipJN::Datum};
inline constexpr StolpecJN exp_verzija{"exp_verzija", TipJN::Besedilo};

// Position table, apart from the exported fields.
inline constexpr StolpecJN PovpID_DET_export{"PovpID_DET_export", TipJN::Kljuc};
inline constexpr StolpecJN Sklop{"Sklop", TipJN::Besedilo};
inline constexpr StolpecJN Sklop_n{"Sklop_n", TipJN::Besedilo};
inline constexpr StolpecJN Veza_ponudnik{"Veza_ponudnik", TipJN::Celo};
inline constexpr StolpecJN Veza_vrsta_JN{"Veza_vrsta_JN", TipJN::Besedilo};
inline constexpr StolpecJN NiVnosa{"NiVnosa", TipJN::Besedilo};
inline constexpr StolpecJN message_opis{"message_opis", TipJN::Besedilo};
inline constexpr StolpecJN message_koda{"message_koda", TipJN::Besedilo};
// The list of the offer; the position rows take it from the column's default (3).
inline constexpr StolpecJN Lista{"Lista", TipJN::Celo};

}  // namespace jn

// The header table's columns in insert order, without the key.
const std::vector<StolpecJN>& StolpciGlaveJN();
// Every field the position table can carry, in no particular order.
const std::vector<IzvozenoPoljeJN>& IzvozenaPoljaJN();
// The position table's columns for the DDL: Sklop, Sklop_n, Veza_ponudnik, Veza_vrsta_JN,
// every exported field, NiVnosa, message_opis, message_koda, Lista (without the key).
std::vector<StolpecJN> StolpciPozicijJN();

// The statements' text in one database's dialect.
class SqlJN {
 public:
  explicit SqlJN(NarecjeJN n) : m_n(n) {}

  NarecjeJN Narecje() const { return m_n; }
  // A table name as a quoted identifier: "…" with '"' doubled, SQL Server […] with ']'
  // doubled. Every character stays part of the name (no "." splits it into a schema).
  std::string Ime(const std::string& ime) const;
  // The longest table name the database keeps whole, in bytes of UTF-8.
  size_t NajdaljseIme() const;
  // An INSERT of `stolpci` into `tabela` that gives back the generated key `kljuc`.
  std::string Vstavi(const std::string& tabela, const std::vector<StolpecJN>& stolpci,
                     const StolpecJN& kljuc) const;
  // The statement that makes the server read dates as day-month-year in this transaction, or
  // "" when the database needs none.
  std::string DatumiDMY() const;
  // CREATE TABLE IF NOT EXISTS of the two tables and their lookup indexes (SQLite and
  // PostgreSQL; SQL Server's tables come from src/transfer/sql/kelmor_jn_mssql.sql).
  std::vector<std::string> UstvariTabele(const std::string& glava,
                                         const std::string& pozicije) const;

 private:
  std::string Tip(TipJN t) const;
  NarecjeJN m_n;
};

// The two table names for the suffix typed on the strip (UTF-8).
inline std::string TabelaGlaveJN(const std::string& pripona) { return jn::kGlava + pripona; }
inline std::string TabelaPozicijJN(const std::string& pripona) { return jn::kPozicije + pripona; }

// Creates the two tables (with the suffix) where they are missing; not on SQL Server.
void UstvariTabeleJN(BazaJN& baza, const std::string& pripona);

}  // namespace kelmor
