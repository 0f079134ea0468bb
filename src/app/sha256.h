#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmor {

// SHA-256 (FIPS 180-4), fed in pieces of any length.
class Sha256 {
 public:
  Sha256();
  void Dodaj(std::string_view podatki);
  // The digest; the object is spent afterwards (start a new one for another message).
  std::array<std::uint8_t, 32> Koncaj();
  // The digest as 64 lower-case hex digits.
  std::string KoncajHex();

  static std::string Hex(std::string_view podatki);

 private:
  void blok(const std::uint8_t* p);

  std::array<std::uint32_t, 8> m_h;
  std::array<std::uint8_t, 64> m_buf{};
  std::size_t m_vBuf = 0;
  std::uint64_t m_dolzina = 0;  // bytes
};

}  // namespace kelmor
