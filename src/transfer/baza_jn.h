#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The procurement database as the transfer sees it: statements with bound values, one
// transaction, the generated key of an insert. Text is UTF-8. The Qt Sql implementation is
// qt_baza_jn.h; tests and tools may bring their own.
namespace kelmor {

// The SQL dialects the statements are written for.
enum class NarecjeJN { SQLite, PostgreSQL, SqlServer };

// One bound value: NULL, text, or a decimal number written with "." ("1234.5").
struct VrednostJN {
  enum class Vrsta { Null, Besedilo, Stevilo };
  Vrsta vrsta = Vrsta::Null;
  std::string besedilo;

  static VrednostJN Null() { return {}; }
  static VrednostJN Besedilo(std::string t) { return {Vrsta::Besedilo, std::move(t)}; }
  static VrednostJN Stevilo(std::string t) { return {Vrsta::Stevilo, std::move(t)}; }
  bool operator==(const VrednostJN&) const = default;
};

// One row of a query's result; nullopt is NULL.
using VrsticaJN = std::vector<std::optional<std::string>>;

// A statement the database refused, with the driver's own text.
class NapakaBazeJN : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BazaJN {
 public:
  virtual ~BazaJN() = default;

  virtual NarecjeJN Narecje() const = 0;

  // One transaction for the whole transfer.
  virtual void Zacni() = 0;
  virtual void Potrdi() = 0;
  // Never throws: it runs on the way out of a failure.
  virtual void Preklici() noexcept = 0;

  // Runs `sql` with "?" placeholders bound to `vrednosti` in order; the rows it returns
  // (none for a statement that returns none). Throws NapakaBazeJN.
  virtual std::vector<VrsticaJN> Izvedi(const std::string& sql,
                                        const std::vector<VrednostJN>& vrednosti) = 0;
  // Runs an INSERT written by NarecjeVstavi() and returns the key the database generated
  // for that very row. Throws NapakaBazeJN.
  virtual long long Vstavi(const std::string& sql, const std::vector<VrednostJN>& vrednosti) = 0;
};

}  // namespace kelmor
