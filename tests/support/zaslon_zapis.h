#pragma once

#include <deque>
#include <string>
#include <vector>

#include "data/cp1250.h"
#include "data/zaslon.h"

namespace kelmor::test {

// Records what the logic shows; answers confirmations and file dialogs from queues.
class ZaslonZapis : public Zaslon {
 public:
  std::vector<std::string> sporocila;  // message boxes, as UTF-8
  std::vector<std::string> levoZgoraj;
  std::vector<std::string> odprte;
  int piski = 0;
  int osvezitve = 0;
  std::deque<bool> potrditve;        // answers to Potrdi; empty = OK
  std::deque<std::string> datoteke;  // answers to IzberiDatoteko; empty = cancel
  std::vector<std::string> vprasanja;
  bool odpriUspe = true;

  void Sporocilo(const std::string& t) override { sporocila.push_back(cp1250::toUtf8(t)); }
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
  std::string IzberiDatoteko(const std::string&, const std::string&) override {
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
  void Zaposlen(bool) override {}

  void pocisti() {
    sporocila.clear();
    levoZgoraj.clear();
    piski = 0;
  }
};

}  // namespace kelmor::test
