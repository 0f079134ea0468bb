#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::xlsx {

std::array<uint8_t, 64> Sha512(const uint8_t* data, size_t size);

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// Empty result for text that is not base64.
std::vector<uint8_t> Base64Decode(std::string_view text);

// The sheet protection hash current Excel writes: SHA-512 over the salt and the password in
// UTF-16LE, then `spinCount` rounds of SHA-512 over the previous hash and the round number
// (32-bit little endian). Returns the base64 hash.
std::string SpinHash(std::string_view utf8Password, const std::vector<uint8_t>& salt,
                     uint32_t spinCount);

// The 16-bit hash of the older "password" attribute, as four hex digits.
std::string LegacyPasswordHash(std::string_view utf8Password);

// Sixteen bytes from the system's random source.
std::vector<uint8_t> RandomSalt();

}  // namespace kelmor::xlsx
