#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kelmor {

// What the windows' logic needs from the screen. Texts are Windows-1250; the Qt windows
// implement it, tests implement it with a recorder.
class Zaslon {
 public:
  virtual ~Zaslon() = default;

  // A message box; returns when the user has closed it. What the program says this way is a
  // refusal or a failure.
  virtual void Sporocilo(const std::string& text) = 0;
  // A message box that tells of work done ("OK", "KONEC IMPORT"): a notice, not a warning.
  virtual void Obvestilo(const std::string& text) { Sporocilo(text); }
  // OK / Cancel; true for OK.
  virtual bool Potrdi(const std::string& text) = 0;
  virtual void Pisk() = 0;
  // A message box placed at the top-left corner of the screen.
  virtual void SporociloLevoZgoraj(const std::string& text) = 0;
  // A file-open dialog in folder `mapa` (UTF-8) with `datoteka` (a file name in it, or "")
  // chosen at the start; the chosen path, or "" when the user cancels. `filter` is
  // "Caption (*.ext)|*.EXT".
  virtual std::string IzberiDatoteko(const std::string& filter, const std::string& mapa,
                                     const std::string& datoteka) = 0;
  // Opens a finished file with the desktop's program for it; false when that fails.
  virtual bool OdpriDatoteko(const std::string& pot) = 0;
  // The core changed what the grid shows (cells, row heights, current cell).
  virtual void Osvezi() = 0;
  // A long operation starts (true) or ends (false): busy cursor.
  virtual void Zaposlen(bool zaposlen) = 0;
  // Progress of a long operation: `koliko` of `od` steps done, under the caption `opis`;
  // od == 0 ends it. Called at most a few hundred times per operation (NapredekDela).
  virtual void Napredek(const std::string& opis, int koliko, int od) = 0;
  // Asks for a password under the question `vprasanje` (Windows-1250), typed hidden; the
  // password as typed (UTF-8: it goes to a driver, not into a file), or nothing on cancel.
  virtual std::optional<std::string> Geslo(const std::string& vprasanje) = 0;
};

// A screen that shows nothing: OK to every question, no file chosen, every file opened.
// Tools and benchmarks run the logic on it; the tests' recorder derives from it.
class TihZaslon : public Zaslon {
 public:
  void Sporocilo(const std::string&) override {}
  bool Potrdi(const std::string&) override { return true; }
  void Pisk() override {}
  void SporociloLevoZgoraj(const std::string&) override {}
  std::string IzberiDatoteko(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  bool OdpriDatoteko(const std::string&) override { return true; }
  void Osvezi() override {}
  void Zaposlen(bool) override {}
  void Napredek(const std::string&, int, int) override {}
  std::optional<std::string> Geslo(const std::string&) override { return std::nullopt; }
};

// The busy cursor for the length of one long step, also when the step fails.
class Zaposlenost {
 public:
  explicit Zaposlenost(Zaslon& z) : m_z(z) { m_z.Zaposlen(true); }
  ~Zaposlenost() { m_z.Zaposlen(false); }
  Zaposlenost(const Zaposlenost&) = delete;
  Zaposlenost& operator=(const Zaposlenost&) = delete;

 private:
  Zaslon& m_z;
};

// The progress of one long operation of `od` steps, with the busy cursor; it reaches the
// screen about every hundredth step, and ends on every way out of the operation.
class NapredekDela {
 public:
  NapredekDela(Zaslon& z, std::string opis, int od)
      : m_z(z), m_busy(z), m_opis(std::move(opis)), m_od(od), m_korak(od / 100 > 0 ? od / 100 : 1) {
    if (m_od > 0) m_z.Napredek(m_opis, 0, m_od);
  }
  ~NapredekDela() {
    if (m_od > 0) m_z.Napredek(m_opis, 0, 0);
  }
  NapredekDela(const NapredekDela&) = delete;
  NapredekDela& operator=(const NapredekDela&) = delete;

  // `koliko` of the steps are done.
  void Korak(int koliko) {
    if (m_od <= 0 || (koliko - m_zadnji < m_korak && koliko < m_od)) return;
    m_zadnji = koliko;
    m_z.Napredek(m_opis, koliko, m_od);
  }

 private:
  Zaslon& m_z;
  Zaposlenost m_busy;
  std::string m_opis;
  int m_od;
  int m_korak;
  int m_zadnji = 0;
};

}  // namespace kelmor
