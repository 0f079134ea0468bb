#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/vstop_podatki.h"
#include "data/zaslon.h"
#include "sheet/panel_import.h"
#include "transfer/baza_jn.h"
#include "transfer/stolpci_jn.h"

namespace kelmor {

// What one transfer did.
struct IzidPrenosaJN {
  bool Zapisano = false;     // the transaction was committed
  bool ZePreneseno = false;  // refused: the bidder was transferred before
  int Pozicij = 0;           // position rows written
  int OznacenihSklopov = 0;  // lots marked as offered in part
  long long Kljuc = 0;       // the header key PovpID_export, 0 = none
};

// The transfer of one bidder's offer into the procurement database: one header row, one
// position row per sheet row, the marks of incomplete items and partly offered lots. It reads
// the rows and the base header through the row store of `vstop` (slot `baza`) and writes
// through the database interface only, so that a batch tool can run it without the windows.
// The whole transfer is one transaction: every row is written or none (a failure rolls back,
// and the bidder can be transferred again). Report lines go to `porocilo` (Windows-1250).
class PrenosJN {
 public:
  PrenosJN(VstopPodatki& vstop, int baza, BazaJN& db, PanelImport& porocilo, Zaslon& zaslon);

  // Export_JN over the sheet rows 1..stVrstic (each the base row VrsticaMap[g] of the slot, its
  // lot and sub-lot from Vrstice). `pripona` is Edit39 (the tables' suffix), `povpID` Edit40
  // (the tender id), both Windows-1250; `naVrstico(g)`, when given, makes g the grid's current
  // row. Platform failures of the row store throw IoNapaka after the rollback.
  IzidPrenosaJN Export_JN(const std::string& pripona, const std::string& povpID, int stVrstic,
                          const std::function<void(int)>& naVrstico = {});

 private:
  struct Polje {
    int indeks;  // in the slot's Polja
    const IzvozenoPoljeJN* opis;
    bool stevilo;
  };
  struct Postavka {  // an item of the lot being written
    long long kljuc;
    std::string niVnosa, opis, koda;  // as inserted, UTF-8
  };

  // The header step: false ends the transfer.
  bool Glava_JN();
  // The position step for grid row g: false ends the transfer.
  bool Pozicija_JN(int g, const std::string& sklop, const std::string& sklopN);
  // The lot step for the listed items of the previous lot: false ends the transfer.
  bool Sklop_JN();

  std::vector<VrsticaJN> Izvedi(const std::string& sql, const std::vector<VrednostJN>& v,
                                bool levoZgoraj = false);
  long long Vstavi(const std::string& sql, const std::vector<VrednostJN>& v);
  // Reports a refused statement: its text, its values and the database's error.
  void Ne_gre(const std::string& sql, const std::vector<VrednostJN>& v, const std::string& napaka,
              bool levoZgoraj);
  // The value of one exported field of the row just read.
  VrednostJN Vrednost(const Polje& p);

  VstopPodatki& m_vstop;
  int m_baza;
  BazaJN& m_db;
  PanelImport& m_porocilo;
  Zaslon& m_zaslon;
  SqlJN m_sql;

  // One transfer's state.
  std::string m_glava, m_pozicije, m_povpID;
  std::vector<Polje> m_polja;
  std::string m_vstaviPozicijo;
  std::optional<long long> m_kljuc;
  bool m_prenos = true;
  std::string m_prejsnjiSklop;
  std::vector<Postavka> m_sklop;
  IzidPrenosaJN m_izid;
  bool m_neuspeh = false;
};

}  // namespace kelmor
