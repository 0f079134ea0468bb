#pragma once

#include <string>
#include <vector>

// How the program starts on this platform: the tender folder and the start parameter.
namespace kelmor {

struct Zagon {
  std::string Mapa;           // tender folder (UTF-8, trailing "/")
  std::string Parameter;      // the first non-option argument, as given (UTF-8)
  std::string Nastavitve;     // "--nastavitve FILE": the settings file ("" = the default one)
  bool NastaviGeslo = false;  // "--nastavi-geslo": set the protection password and end
  std::string Napaka;         // "" or what is wrong with the command line
};

// `args` without the program name. "--mapa DIR" (or "--mapa=DIR") names the tender folder,
// "--nastavitve FILE" (or "--nastavitve=FILE") the settings file, "--nastavi-geslo" asks for
// a new protection password instead of starting;
// otherwise `okoljeMapa` (KELMOR_MAPA) when set, otherwise `mapaPrograma` (the executable's
// folder). Options of the toolkit that the caller has not removed are ignored.
Zagon RazberiZagon(const std::vector<std::string>& args, const std::string& okoljeMapa,
                   const std::string& mapaPrograma);

// The folder with exactly one trailing "/".
std::string SPosevnico(std::string mapa);

}  // namespace kelmor
