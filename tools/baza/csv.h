#pragma once

#include <string>
#include <vector>

// RFC 4180 CSV: quoted fields may hold commas, quotes ("") and line breaks.
namespace kelmor::csv {

using Tabela = std::vector<std::vector<std::string>>;

// Returns "" or a message naming the file and the line.
std::string Preberi(const std::string& path, Tabela& out);
std::string Zapisi(const std::string& path, const Tabela& rows);  // "-" writes to stdout
std::string Vrstica(const std::vector<std::string>& fields);

}  // namespace kelmor::csv
