#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/prstni_odtis.h"
#include "app/tvstop.h"
#include "data/zaslon.h"
#include "excel/primerjava.h"
#include "sheet/kelmor_delaj.h"
#include "sheet/panel_import.h"
#include "transfer/baza_jn.h"
#include "transfer/prenos_v_bazo.h"

namespace kelmor {

// One bidder's program as the batch uses it: the program's root started in the institution's
// mode ("!izvoz!") on the tender folder, with the screen the batch gives it.
class ProgramJN {
 public:
  virtual ~ProgramJN() = default;
  virtual TVSTOP& Vstop() = 0;
  virtual TKELMOR_DELAJ& Delaj() = 0;
  virtual PanelImport& Porocilo() = 0;
  virtual PrenosVBazo& Prenos() = 0;
};

// Makes a fresh program on `zaslon`, after its windows' creation events.
using NoviProgramJN = std::function<std::unique_ptr<ProgramJN>(Zaslon& zaslon)>;

// What the batch did with one bidder folder. Texts are UTF-8.
struct PonudnikZbirkeJN {
  enum class Stanje { Zapisano, ZePreneseno, Napaka };
  std::string Mapa;
  Stanje Izid = Stanje::Napaka;
  std::string Ponudnik, DS;
  int Pozicij = 0;
  int OznacenihSklopov = 0;
  std::string Razlog;                  // why it failed, on one line
  std::vector<std::string> Opozorila;  // values sent as NULL ("Napaka=…*")
  // Whether the folder's files are still those the bidder closed (known once it has loaded).
  std::optional<PrstniOdtis::Stanje> Odtis;
};

// The screen of one bidder in a batch: it chooses the bidder's base file when asked, records
// every message, asks no question (a password question gets no answer).
class ZaslonZbirke : public TihZaslon {
 public:
  std::string Datoteka;                // UTF-8
  std::vector<std::string> Sporocila;  // Windows-1250, as shown
  void Sporocilo(const std::string& t) override { Sporocila.push_back(t); }
  void SporociloLevoZgoraj(const std::string& t) override { Sporocila.push_back(t); }
  std::string IzberiDatoteko(const std::string&, const std::string&, const std::string&) override {
    return Datoteka;
  }
  bool OdpriDatoteko(const std::string&) override { return false; }
};

// The institution's collection of many bidder folders: each loaded in a program of its own,
// its sheet filled unfiltered, and transferred with the strip's own transfer ("Prenesi v bazo
// JN"), each bidder in its own transaction, by one or more workers with a connection each. A
// bidder that fails leaves nothing in the database and does not stop the others. Loading does
// not write into the bidder's files: the entry's stamps (DAT_INI) are the bidder's, and the
// transfer reads none of them.
class ZbirkaJN {
 public:
  // `pripona` (the tables' suffix) and `povpID` (the tender id) are UTF-8.
  ZbirkaJN(NoviProgramJN novi, std::string pripona, std::string povpID);

  // Loads the bidder folder `mapa` (UTF-8) into a new program on `zaslon` with its sheet filled;
  // nullptr and the reason (UTF-8, one line) when it cannot.
  std::unique_ptr<ProgramJN> Nalozi(const std::string& mapa, ZaslonZbirke& zaslon,
                                    std::string& razlog) const;
  // Transfers one bidder folder over `baza`. Never throws. Two transfers of the same bidder
  // (name and tax number) never overlap, so that the later one sees the earlier one's rows.
  PonudnikZbirkeJN Prenesi(const std::string& mapa, BazaJN& baza) const;
  // Transfers every folder with `niti` workers, each over a connection of its own that
  // `povezi` opens in the worker's thread (nullptr and the reason when it cannot: that worker's
  // folders fail with it). `izid` gets the results in the folders' order, in the calling
  // thread, as soon as each is known. Transfers into SQLite run one at a time.
  using PoveziJN = std::function<std::unique_ptr<BazaJN>(std::string& napaka)>;
  void PrenesiVse(const std::vector<std::string>& mape, int niti, const PoveziJN& povezi,
                  const std::function<void(const PonudnikZbirkeJN&)>& izid) const;
  // The offer of one bidder folder as the comparison reads it; false and the reason when the
  // folder cannot be loaded.
  bool Beri(const std::string& mapa, PonudbaPrimerjave& ponudba, std::string& razlog) const;

  // The line the tool prints for a bidder.
  static std::string Vrstica(const PonudnikZbirkeJN& p);

 private:
  NoviProgramJN m_novi;
  std::string m_pripona, m_povpID;
  // The bidders whose transfer is running.
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_prosto;
  mutable std::set<std::string> m_vTeku;
  // One SQLite file takes one writer at a time: two transactions that read before they write
  // would refuse each other at once instead of waiting.
  mutable std::mutex m_sqlite;
};

// The offer of a loaded program's sheet (slot 1, every sheet row) for the comparison.
PonudbaPrimerjave PonudbaPrograma(ProgramJN& program, const std::string& vir);

// Every offer of the tender `povpID` in the procurement database (tables of the suffix
// `pripona`, UTF-8), in the order of their transfer. Throws NapakaBazeJN.
std::vector<PonudbaPrimerjave> PonudbeIzBazeJN(BazaJN& baza, const std::string& pripona,
                                               const std::string& povpID);

// A message of the screen or the report on one line (UTF-8): line breaks become " / ".
std::string EnaVrsticaJN(const std::string& cp1250);

}  // namespace kelmor
