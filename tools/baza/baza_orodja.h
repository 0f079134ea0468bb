#pragma once

#include <string>
#include <vector>

#include "data/base_writer.h"

// What the base tool does, as functions the tests and benchmarks call too. Texts in and out of
// CSV files are UTF-8; base files hold Windows-1250.
namespace kelmor::orodja {

// Field list CSV: header line, then name, type, width, decimals, description.
std::string PreberiPolja(const std::string& path, std::vector<PoljeOpis>& polja);
std::string ZapisiPolja(const std::string& path, const std::vector<PoljeOpis>& polja);

// Rows CSV: a header line naming fields (any order, a subset allowed), then one line per row.
std::string IzdelajBazo(const std::string& poljaCsv, const std::string& vrsticeCsv,
                        const std::string& bazaPath);
std::string BazaVCsv(const std::string& bazaPath, const std::string& csvPath);
std::string Opis(const std::string& bazaPath, std::string& out);

// A synthetic tender folder (Kelmor.ini, Baza/SINT.baz, Baza/CBZ.baz) of `rows` sheet rows in
// lots of up to 200 items; about a third of the lots carry prices, a third are partly priced.
std::string SinteticniRazpis(const std::string& dir, int rows, const std::vector<PoljeOpis>& polja);

}  // namespace kelmor::orodja
