#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/cp1250.h"
#include "data/zaslon.h"

namespace kelmor::test {

// Records what the logic shows; answers confirmations and file dialogs from queues.
class ZaslonZapis : public TihZaslon {
 public:
  std::vector<std::string> sporocila;  // message boxes, as UTF-8
  std::vector<std::string> levoZgoraj;
  std::vector<std::string> odprte;
  int piski = 0;
  int osvezitve = 0;
  std::deque<bool> potrditve;        // answers to Potrdi; empty = OK
  std::deque<std::string> datoteke;  // answers to IzberiDatoteko; empty = cancel
  std::vector<std::string> vprasanja;
  std::vector<std::string> obvestila;         // the messages that were notices
  std::vector<std::string> zacetkiIzbire;     // folder + file each file dialog started on
  std::vector<std::pair<int, int>> napredek;  // progress reports (done, of)
  std::deque<std::string> gesla;              // answers to Geslo; empty = cancel
  std::vector<std::string> vprasanjaGesla;
  bool odpriUspe = true;

  void Sporocilo(const std::string& t) override { sporocila.push_back(cp1250::toUtf8(t)); }
  // A notice is recorded among the messages, in order, and marked as one.
  void Obvestilo(const std::string& t) override {
    Sporocilo(t);
    obvestila.push_back(cp1250::toUtf8(t));
  }
  bool Potrdi(const std::string& t) override {
    vprasanja.push_back(cp1250::toUtf8(t));
    if (potrditve.empty()) return true;
    const bool a = potrditve.front();
    potrditve.pop_front();
    return a;
  }
  void Pisk() override { ++piski; }
  void SporociloLevoZgoraj(const std::string& t) override {
    levoZgoraj.push_back(cp1250::toUtf8(t));
  }
  std::string IzberiDatoteko(const std::string&, const std::string& mapa,
                             const std::string& datoteka) override {
    zacetkiIzbire.push_back(mapa + datoteka);
    if (datoteke.empty()) return {};
    std::string f = datoteke.front();
    datoteke.pop_front();
    return f;
  }
  bool OdpriDatoteko(const std::string& pot) override {
    odprte.push_back(pot);
    return odpriUspe;
  }
  void Osvezi() override { ++osvezitve; }
  void Napredek(const std::string&, int koliko, int od) override {
    napredek.emplace_back(koliko, od);
  }

  std::optional<std::string> Geslo(const std::string& t) override {
    vprasanjaGesla.push_back(cp1250::toUtf8(t));
    if (gesla.empty()) return std::nullopt;
    std::string g = gesla.front();
    gesla.pop_front();
    return g;
  }

  void pocisti() {
    sporocila.clear();
    obvestila.clear();
    levoZgoraj.clear();
    piski = 0;
  }
};

// A settings file that never exists: tests never read the user's own settings.
inline std::string BrezNastavitev() { return "/dev/null/kelmor-test.conf"; }

}  // namespace kelmor::test
