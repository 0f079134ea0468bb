// Base files from outside: whatever the bytes, loading and going through every row must give
// a message or work, never crash or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "data/baza.h"
#include "data/stolpci.h"
#include "data/vstop_podatki.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/kelmor-fuzz-" + std::to_string(::getpid()) + ".baz";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kelmor::VstopPodatki v;
  v.StBaz = 1;
  v.Baze[1].Vrsta = "SG";
  v.Baze[1].Ime = path;
  if (!v.NapolniBazo(1)) return 0;
  kelmor::BazaSlot& s = v.Baze[1];
  kelmor::VsebinaDef(s, true, {});
  s.VrsticaMap.resize(static_cast<std::size_t>(s.ROW) + 1);
  for (int r = 1; r <= s.ROW; ++r) s.VrsticaMap[static_cast<std::size_t>(r)] = r;
  for (int k = 1; k <= s.ROW; ++k) {
    v.B_ReadRow(1, k);
    for (int c = -3; c <= 25; ++c) v.BR_polje(1, "N", c, k);
    for (int f = 1; f <= s.StPolj; ++f) v.PoljeVrstice(1, f);
  }
  if (s.ROW > 0) v.PopraviPoljeIme(1, 1, "12,5", 12, "");
  v.PopraviPolje(1, 0, "Firma d.o.o.", "FIRMA");
  return 0;
}
