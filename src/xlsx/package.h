#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmor::xlsx {

// Bounds on what a workbook may unpack to, so that a zip bomb or a giant table is refused with a
// message instead of filling the memory.
struct ReadLimits {
  uint64_t maxFileBytes = 256ull << 20;
  uint64_t maxPartBytes = 128ull << 20;
  uint64_t maxTotalBytes = 384ull << 20;
  size_t maxParts = 10000;
  size_t maxSharedStrings = 1'000'000;
};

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
  std::vector<std::pair<std::string, std::string>> m_parts;
  std::unordered_map<std::string, size_t> m_index;
};

}  // namespace kelmor::xlsx
