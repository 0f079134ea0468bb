#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/zaslon.h"
#include "program/kelmor.h"

namespace kelmor::ui {

class DelajOkno;
class VstopOkno;

// The program's Qt windows over its root KELMOR, created in the same order. Messages go to the
// given screen; everything the core changes is shown after each event and whenever the core
// asks for a repaint.
class Program : public VstopOkna {
 public:
  Program(Zaslon& zaslon, const std::string& parameter, const std::string& mapa,
          const std::string& nastavitve = "");
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The windows' creation events, then the entry window appears (its activation loads).
  void Zacni();

  KELMOR& Jedro() { return m_kelmor; }
  TVSTOP& Vstop() { return m_kelmor.Vstop(); }
  TKELMOR_DELAJ& Delaj() { return m_kelmor.Delaj(); }
  VstopOkno& VstopnoOkno() { return *m_vstopOkno; }
  DelajOkno& DelovnoOkno() { return *m_delajOkno; }

  void PrikaziDelaj() override;
  void ZapriVstop() override;

 private:
  // Shows the core's state in both windows before the screen repaints.
  class Posrednik : public Zaslon {
   public:
    Posrednik(Zaslon& z, Program& p) : m_z(z), m_p(p) {}
    void Sporocilo(const std::string& t) override { m_z.Sporocilo(t); }
    bool Potrdi(const std::string& t) override { return m_z.Potrdi(t); }
    void Pisk() override { m_z.Pisk(); }
    void SporociloLevoZgoraj(const std::string& t) override { m_z.SporociloLevoZgoraj(t); }
    std::string IzberiDatoteko(const std::string& f, const std::string& m,
                               const std::string& d) override {
      return m_z.IzberiDatoteko(f, m, d);
    }
    bool OdpriDatoteko(const std::string& p) override { return m_z.OdpriDatoteko(p); }
    void Osvezi() override;
    void Zaposlen(bool z) override { m_z.Zaposlen(z); }
    void Napredek(const std::string& o, int k, int od) override { m_z.Napredek(o, k, od); }
    std::optional<std::string> Geslo(const std::string& v) override { return m_z.Geslo(v); }

   private:
    Zaslon& m_z;
    Program& m_p;
  };

  Posrednik m_zaslon;
  KELMOR m_kelmor;
  std::string m_parameter;
  std::string m_mapa;
  std::unique_ptr<VstopOkno> m_vstopOkno;
  std::unique_ptr<DelajOkno> m_delajOkno;
};

}  // namespace kelmor::ui
