#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace kelmor::xlsx
