// kelmor-baza: base files from CSV and back, and their header and field table.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "baza_orodja.h"
#include "data/proces.h"

namespace {

// The institution's tools speak Slovenian, as kelmor-predloge does; the command words stay.
int uporaba() {
  std::cerr
      << "uporaba:\n"
         "  kelmor-baza make POLJA.csv VRSTICE.csv IZHOD.baz   baza iz seznama polj in vrstic\n"
         "  kelmor-baza csv BAZA.baz [IZHOD.csv]               vrstice baze kot CSV v UTF-8\n"
         "  kelmor-baza fields BAZA.baz [IZHOD.csv]            seznam polj baze kot CSV\n"
         "  kelmor-baza info BAZA.baz                          glava in preglednica polj\n"
         "  kelmor-baza synth MAPA POLJA.csv [VRSTIC]          sintetični razpis (10000 vrstic)\n";
  return 2;
}

// Turns the message of a library call into an exit code: an empty one means success and gives 0,
// any other is printed and gives 1. Wrong usage has its own code, 2, from uporaba().
int done(const std::string& err) {
  if (err.empty()) return 0;
  std::cerr << "kelmor-baza: " << err << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  kelmor::PripraviProces();  // a write over the file size limit fails with a message
  using namespace kelmor::orodja;
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return uporaba();
  const std::string& cmd = a[0];
  // Command word and argument count are tested together, so a known command with the wrong number
  // of arguments falls through to the usage text at the end. The count includes the command word:
  // `make` with its three files is 4.
  if (cmd == "make" && a.size() == 4) return done(IzdelajBazo(a[1], a[2], a[3]));
  if (cmd == "csv" && (a.size() == 2 || a.size() == 3))
    return done(BazaVCsv(a[1], a.size() == 3 ? a[2] : "-"));
  if (cmd == "fields" && (a.size() == 2 || a.size() == 3)) {
    kelmor::BazaVsebina v;
    if (auto err = kelmor::PreberiBazo(a[1], v); !err.empty()) return done(err);
    return done(ZapisiPolja(a.size() == 3 ? a[2] : "-", v.polja));
  }
  if (cmd == "info" && a.size() == 2) {
    std::string out;
    // The text is printed before the error is reported, so whatever Opis had put into `out` by the
    // time it failed still reaches stdout.
    const auto err = Opis(a[1], out);
    std::cout << out;
    return done(err);
  }
  if (cmd == "synth" && (a.size() == 3 || a.size() == 4)) {
    std::vector<kelmor::PoljeOpis> polja;
    // The field list is read first, so an unreadable one ends the command before SinteticniRazpis
    // is called.
    if (auto err = PreberiPolja(a[2], polja); !err.empty()) return done(err);
    int rows = 10000;
    if (a.size() == 4 && std::sscanf(a[3].c_str(), "%d", &rows) != 1) return uporaba();
    return done(SinteticniRazpis(a[1], rows, polja));
  }
  return uporaba();
}
