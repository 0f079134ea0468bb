#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/zaslon.h"

namespace kelmor {

// The screen of the sheet's logic: it passes everything on to the program's screen, except
// while a run through many rows holds it (Zadrzano). Then a repaint waits for the run's end
// (one repaint of thousands of rows each would take minutes), and, when the run asks for it,
// messages and beeps are collected for the run's report instead of opening one box each.
class ZaslonLista : public Zaslon {
 public:
  explicit ZaslonLista(Zaslon& zaslon) : m_z(zaslon) {}

  void Sporocilo(const std::string& text) override {
    if (m_zbiraj > 0)
      m_zbrana.push_back(text);
    else
      m_z.Sporocilo(text);
  }
  bool Potrdi(const std::string& text) override { return m_z.Potrdi(text); }
  void Pisk() override {
    if (m_zbiraj == 0) m_z.Pisk();
  }
  void SporociloLevoZgoraj(const std::string& text) override { m_z.SporociloLevoZgoraj(text); }
  std::string IzberiDatoteko(const std::string& filter, const std::string& mapa,
                             const std::string& datoteka) override {
    return m_z.IzberiDatoteko(filter, mapa, datoteka);
  }
  bool OdpriDatoteko(const std::string& pot) override { return m_z.OdpriDatoteko(pot); }
  void Osvezi() override {
    if (m_drzi > 0)
      m_osvezi = true;
    else
      m_z.Osvezi();
  }
  void Zaposlen(bool zaposlen) override { m_z.Zaposlen(zaposlen); }
  void Napredek(const std::string& opis, int koliko, int od) override {
    m_z.Napredek(opis, koliko, od);
  }
  std::optional<std::string> Geslo(const std::string& vprasanje) override {
    return m_z.Geslo(vprasanje);
  }

  // Holds the screen for the length of a run; `zbiraj`: messages too (Zbrana()).
  class Zadrzano {
   public:
    Zadrzano(ZaslonLista& z, bool zbiraj) : m_z(z), m_zbiraj(zbiraj) {
      ++m_z.m_drzi;
      if (m_zbiraj) ++m_z.m_zbiraj;
    }
    ~Zadrzano() {
      if (m_zbiraj) --m_z.m_zbiraj;
      if (--m_z.m_drzi == 0 && m_z.m_osvezi) {
        m_z.m_osvezi = false;
        m_z.m_z.Osvezi();
      }
    }
    Zadrzano(const Zadrzano&) = delete;
    Zadrzano& operator=(const Zadrzano&) = delete;

    // The messages collected since the last call, in order.
    std::vector<std::string> Zbrana() {
      std::vector<std::string> t;
      t.swap(m_z.m_zbrana);
      return t;
    }

   private:
    ZaslonLista& m_z;
    bool m_zbiraj;
  };

 private:
  Zaslon& m_z;
  int m_drzi = 0;
  int m_zbiraj = 0;
  bool m_osvezi = false;
  std::vector<std::string> m_zbrana;
};

}  // namespace kelmor
