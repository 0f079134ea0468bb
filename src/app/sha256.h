#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmor {

// SHA-256 (FIPS 180-4), fed in pieces of any length. Where the processor has the SHA
// extensions they do the blocks; `strojno` false keeps to the portable code (the tests compare).
class Sha256 {
 public:
  explicit Sha256(bool strojno = true);
  void Dodaj(std::string_view podatki);
  // The digest; the object is spent afterwards (start a new one for another message).
  std::array<std::uint8_t, 32> Koncaj();
  // The digest as 64 lower-case hex digits.
  std::string KoncajHex();

  static std::string Hex(std::string_view podatki);

 private:
  void blok(const std::uint8_t* p);
  void bloki(const std::uint8_t* p, std::size_t n);

  std::array<std::uint32_t, 8> m_h;
  std::array<std::uint8_t, 64> m_buf{};
  std::size_t m_vBuf = 0;
  std::uint64_t m_dolzina = 0;  // bytes
  bool m_strojno = true;
};

}  // namespace kelmor
