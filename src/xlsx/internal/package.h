#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xlsx/read_limits.h"

namespace kelmor::xlsx {

// The parts of an Open Packaging (zip) file held in memory, in their order in the archive.
class Package {
 public:
  // Reads every part; throws XlsxError naming `label` (the file) when the bytes are not a zip,
  // a part is damaged or encrypted, or a limit is exceeded.
  static Package fromBytes(std::string_view bytes, const std::string& label,
                           const ReadLimits& limits);
  static Package fromFile(const std::filesystem::path& file, const ReadLimits& limits);

  bool has(const std::string& name) const { return m_index.count(name) != 0; }
  // The bytes of a part; throws XlsxError when the package has no such part.
  const std::string& part(const std::string& name) const;
  void set(const std::string& name, std::string bytes);
  // A part whose bytes `make` gives when the archive is written (a part parsed into memory,
  // whose text is not kept); it reads as empty until then.
  void setGenerated(const std::string& name, std::function<std::string()> make);
  void remove(const std::string& name);
  std::vector<std::string> names() const;
  const std::string& label() const { return m_label; }

  // The zip archive of all parts, deflated, with a fixed timestamp so equal content gives
  // equal files.
  std::string toBytes() const;

  // Writes the archive to a new file beside `file` and renames it over `file`, so a failed save
  // leaves any previous file as it was. Throws XlsxError naming the file.
  void saveAs(const std::filesystem::path& file) const;

 private:
  std::string m_label;
  struct Entry {
    std::string name;
    std::string bytes;
    std::function<std::string()> make;
  };
  Entry& entry(const std::string& name);

  std::vector<Entry> m_parts;
  std::unordered_map<std::string, size_t> m_index;
};

}  // namespace kelmor::xlsx
