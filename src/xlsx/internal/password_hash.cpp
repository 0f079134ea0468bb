/*
 * Turns passwords into the two hash forms of sheet protection, with the SHA-512, base64 and salt
 * helpers around them. On the main path SpinHash converts the password to UTF-16LE, appends it to
 * the salt, runs Sha512 over and over and returns base64 text. LegacyPasswordHash shares only the
 * UTF-16 step and does its own 16-bit arithmetic. No state is kept between calls, so the same
 * password, salt and spin count give the same text, which a comparison with a stored hash relies
 * on.
 */
#include "xlsx/internal/password_hash.h"

#include <cstring>
#include <random>

namespace kelmor::xlsx {

namespace {

// One constant goes into each of the 80 rounds of compress. A changed word would make new hashes
// disagree with those already stored in workbooks.
constexpr uint64_t K[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

// n must stay within 1 to 63, because a shift by the full 64 bits is undefined in C++.
uint64_t rotr(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Mixes one 128-byte block into the running state h, so blocks must come in message order. No
// length is checked: the caller must provide all 128 bytes.
void compress(uint64_t h[8], const uint8_t* block) {
  uint64_t w[80];
  for (int i = 0; i < 16; ++i) {
    w[i] = 0;
    // SHA-512 words are big-endian; shifting the bytes in one at a time gives the same word on any
    // machine.
    for (int k = 0; k < 8; ++k) w[i] = (w[i] << 8) | block[i * 8 + k];
  }
  for (int i = 16; i < 80; ++i) {
    uint64_t s0 = rotr(w[i - 15], 1) ^ rotr(w[i - 15], 8) ^ (w[i - 15] >> 7);
    uint64_t s1 = rotr(w[i - 2], 19) ^ rotr(w[i - 2], 61) ^ (w[i - 2] >> 6);
    // Each word needs those 2, 7, 15 and 16 places back, so the array must be filled in ascending
    // order. The sums are meant to wrap at 64 bits.
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint64_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
  for (int i = 0; i < 80; ++i) {
    uint64_t t1 =
        hh + (rotr(e, 14) ^ rotr(e, 18) ^ rotr(e, 41)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
    uint64_t t2 = (rotr(a, 28) ^ rotr(a, 34) ^ rotr(a, 39)) + ((a & b) ^ (a & c) ^ (b & c));
    // The moves run from hh down to a so that each value is copied before it is overwritten; t1
    // and t2 come first because they need the old values.
    hh = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The result is added to the previous state rather than replacing it, which chains the blocks
  // together.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += hh;
}

// UTF-8 to UTF-16LE bytes; invalid bytes are taken as Latin-1 so any input hashes.
std::vector<uint8_t> utf16le(std::string_view s) {
  std::vector<uint8_t> out;
  auto unit = [&](uint32_t u) {
    out.push_back(uint8_t(u & 0xFF));
    out.push_back(uint8_t(u >> 8));
  };
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t len = 1;
    // The length tests stop reads past the end: a lead byte whose sequence is cut short falls
    // through and becomes one unit with its own value.
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size())
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3F), len = 2;
    else if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size())
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F), len = 3;
    else if (c >= 0xF0 && i + 3 < s.size())
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
           (s[i + 3] & 0x3F),
      len = 4;
    i += len;
    if (cp >= 0x10000) {
      // Code points above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which gives the
      // units 0xD83D and 0xDE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// A character's position is its 6-bit value. Base64Decode searches this as a C string, so it must
// keep its terminating zero.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Hashes whole blocks straight from data and only the remainder from a padded copy. With size 0,
// data is not read and may be null.
std::array<uint8_t, 64> Sha512(const uint8_t* data, size_t size) {
  uint64_t h[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
                   0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
  size_t full = size / 128;
  for (size_t i = 0; i < full; ++i) compress(h, data + i * 128);
  uint8_t tail[256] = {};
  size_t rest = size - full * 128;
  if (rest) std::memcpy(tail, data + full * 128, rest);
  tail[rest] = 0x80;
  // The remainder, the 0x80 marker and a 16-byte length must fit: 111 bytes left over make exactly
  // 128, while 112 need a second block.
  size_t tailLen = rest + 1 + 16 <= 128 ? 128 : 256;
  uint64_t bits = uint64_t(size) * 8;
  // Writes the bit count big-endian at the very end; the upper eight bytes of the length field
  // stay zero from the initialisation.
  for (int k = 0; k < 8; ++k) tail[tailLen - 1 - size_t(k)] = uint8_t(bits >> (8 * k));
  compress(h, tail);
  if (tailLen == 256) compress(h, tail + 128);
  std::array<uint8_t, 64> out;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 8; ++k) out[size_t(i * 8 + k)] = uint8_t(h[i] >> (56 - 8 * k));
  return out;
}

// Packs three bytes into 24 bits and emits four characters, with '=' where input ran out: the
// single byte 0x41 gives "QQ==".
std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kB64[v & 63] : '=';
  }
  return out;
}

// Collects 6 bits per character and emits a byte once 8 are there: "QQ" holds 12 bits, giving 0x41
// and 4 leftover bits that are dropped. An empty text also gives an empty result, so callers
// cannot tell it from a failure.
std::vector<uint8_t> Base64Decode(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  size_t pad = 0;
  for (char c : text) {
    if (c == '=') {
      ++pad;
      continue;
    }
    // strchr would find the terminating zero for a zero character and yield the value 64, so that
    // character is ruled out first.
    const char* p = c ? std::strchr(kB64, c) : nullptr;
    if (!p || pad) return {};
    acc = (acc << 6) | uint32_t(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

// The salt must be the decoded bytes, not its base64 text. A spinCount of 0 returns the hash of
// salt and password alone.
std::string SpinHash(std::string_view utf8Password, const std::vector<uint8_t>& salt,
                     uint32_t spinCount) {
  std::vector<uint8_t> input(salt);
  auto pw = utf16le(utf8Password);
  input.insert(input.end(), pw.begin(), pw.end());
  auto hash = Sha512(input.data(), input.size());
  uint8_t buf[68];
  for (uint32_t i = 0; i < spinCount; ++i) {
    std::memcpy(buf, hash.data(), 64);
    // The counter starts at 0 and follows the 64 hash bytes, lowest byte first: round 258 appends
    // 02 01 00 00. Another order or start would give a different hash.
    for (int k = 0; k < 4; ++k) buf[64 + k] = uint8_t(i >> (8 * k));
    hash = Sha512(buf, sizeof buf);
  }
  return Base64Encode(std::vector<uint8_t>(hash.begin(), hash.end()));
}

std::string LegacyPasswordHash(std::string_view utf8Password) {
  // The old scheme works on single-byte characters, at most 15 of them.
  std::vector<uint8_t> chars;
  auto units = utf16le(utf8Password);
  for (size_t i = 0; i + 1 < units.size() && chars.size() < 15; i += 2) chars.push_back(units[i]);
  uint16_t hash = 0;
  // Runs from the last character to the first, rotating the low 15 bits left by one before each
  // XOR. For "a" the loop leaves 0x61, the last rotation gives 0xC2, the length makes it 0xC3 and
  // the constant gives "CE88".
  for (size_t i = chars.size(); i-- > 0;) {
    hash = uint16_t(((hash >> 14) & 1) | ((hash << 1) & 0x7FFF));
    hash ^= chars[i];
  }
  hash = uint16_t(((hash >> 14) & 1) | ((hash << 1) & 0x7FFF));
  hash ^= uint16_t(chars.size());
  hash ^= 0xCE4B;
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Takes the highest digit first and keeps leading zeros, so the result has four digits.
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(hash >> shift) & 0xF];
  return out;
}

std::vector<uint8_t> RandomSalt() {
  std::random_device rd;
  std::vector<uint8_t> salt(16);
  for (auto& b : salt) b = uint8_t(rd());
  return salt;
}

}  // namespace kelmor::xlsx
