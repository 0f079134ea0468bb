/*
 * Reads and writes comma-separated text with optional double quotes, as a table of records made of
 * string fields. Reading loads the whole file and walks it byte by byte, tracking whether it is
 * inside quotes; writing quotes a field only when its content would otherwise be split or misread.
 * Neither direction converts the text encoding.
 */
#include "csv.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace kelmor::csv {

std::string Preberi(const std::string& path, Tabela& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  // A leading UTF-8 byte order mark would otherwise become part of the first field.
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);

  std::vector<std::string> row;
  std::string field;
  // fieldStarted stays true after a closing quote, so a further quote is kept as text instead of
  // reopening an empty field.
  bool quoted = false, fieldStarted = false;
  int line = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"' && field.empty() && !fieldStarted) {
      quoted = fieldStarted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
      fieldStarted = false;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      fieldStarted = false;
      out.push_back(std::move(row));
      row.clear();
      ++line;
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // Breaks inside quotes are counted too, so line tells where the input ended, not where the quote
  // opened.
  if (quoted) return path + ":" + std::to_string(line) + ": unterminated quoted field";
  // Covers a last record without a line break. A trailing comma leaves row non-empty, so "a,"
  // still yields two fields.
  if (fieldStarted || !row.empty()) {
    row.push_back(std::move(field));
    out.push_back(std::move(row));
  }
  return {};
}

std::string Vrstica(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      out += f;
      continue;
    }
    // Inner quotes are doubled, the form Preberi folds back into one: a"b is written as "a""b".
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::string Zapisi(const std::string& path, const Tabela& rows) {
  std::ofstream file;
  std::ostream* out = &std::cout;
  if (path != "-") {
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot write " + path;
    out = &file;
  }
  for (const auto& r : rows) *out << Vrstica(r) << "\r\n";
  // Flushing before the test lets errors in buffered output show up in the result.
  out->flush();
  return *out ? std::string() : "cannot write " + path;
}

}  // namespace kelmor::csv
