#pragma once

#include <iosfwd>
#include <string>

#include "app/nastavitve.h"

namespace kelmor {

// The stored form of a protection password: its SHA-512 hash with a fresh salt, 100000 rounds.
GesloZascite ZgostiGeslo(const std::string& geslo);

// "kelmor --nastavi-geslo": reads a new protection password from `vhod` (on a terminal twice,
// without echo, asking on `izhod`), stores only its hash in the settings file `potNastavitev`
// (read first, so that its other settings stay) and returns the exit status: 0 when stored.
// What went wrong goes to `izhod` (UTF-8). The password itself is never written anywhere.
int NastaviGesloUkaz(const std::string& potNastavitev, std::istream& vhod, std::ostream& izhod,
                     bool terminal);

// The same on the process's standard input and error: without echo when the input is a terminal.
int NastaviGesloUkaz(const std::string& potNastavitev);

}  // namespace kelmor
