#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelmor::xlsx::test {

// The parts of a minimal valid workbook with one sheet "List1" whose sheet part is given.
std::vector<std::pair<std::string, std::string>> MinimalParts(const std::string& sheetData);

// A zip archive of the parts (built with the layer's packager, which the independent reader
// tests check on their own).
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& parts);

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Runs a command and returns its exit status and standard output.
std::pair<int, std::string> Run(const std::string& command);

// Reads "key<TAB>value" lines.
std::map<std::string, std::string> KeyValues(const std::string& text);

}  // namespace kelmor::xlsx::test
