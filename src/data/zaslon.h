#pragma once

#include <string>

namespace kelmor {

// What the windows' logic needs from the screen. Texts are Windows-1250; the Qt windows
// implement it, tests implement it with a recorder.
class Zaslon {
 public:
  virtual ~Zaslon() = default;

  // A message box; returns when the user has closed it.
  virtual void Sporocilo(const std::string& text) = 0;
  // OK / Cancel; true for OK.
  virtual bool Potrdi(const std::string& text) = 0;
  virtual void Pisk() = 0;
  // A message box placed at the top-left corner of the screen.
  virtual void SporociloLevoZgoraj(const std::string& text) = 0;
  // A file-open dialog; "" when the user cancels. `filter` is "Caption (*.ext)|*.EXT".
  virtual std::string IzberiDatoteko(const std::string& filter, const std::string& mapa) = 0;
  // Opens a finished file with the desktop's program for it; false when that fails.
  virtual bool OdpriDatoteko(const std::string& pot) = 0;
  // The core changed what the grid shows (cells, row heights, current cell).
  virtual void Osvezi() = 0;
  // A long operation starts (true) or ends (false): busy cursor.
  virtual void Zaposlen(bool zaposlen) = 0;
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

}  // namespace kelmor
