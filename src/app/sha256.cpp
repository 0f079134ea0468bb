/*
 * Computes SHA-256 over data that arrives in pieces. Dodaj gathers bytes into 64-byte blocks and
 * passes whole ones on, and each block is mixed into the eight state words either by portable code
 * or by the processor's SHA instructions, with the same result. Koncaj sends the padding and the
 * length through Dodaj too, then reads the digest out of the state. This alters the buffer and the
 * state, so an object serves one message.
 */
#include "app/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
// Defined only for x86-64; elsewhere the portable code alone is compiled.
#define KELMOR_SHA_NI 1
#endif

namespace kelmor {
namespace {

// The round constants, one for each of the 64 rounds. Both implementations use this table; the
// SHA-instruction path loads them four at a time.
constexpr std::uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must be 1 to 31: 0 would shift by 32, which is undefined for a 32-bit value.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#ifdef KELMOR_SHA_NI
// The processor's SHA extensions (with SSSE3 and SSE4.1), asked once.
bool ImaShaNi() {
  static const bool ima = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // Evaluated before the next query, which overwrites `c`.
    const bool sse = (c & bit_SSSE3) && (c & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return sse && (b & bit_SHA);
  }();
  return ima;
}

// `n` blocks with the SHA extensions: four rounds per step, the message schedule in four
// registers that take turns.
__attribute__((target("sha,ssse3,sse4.1"))) void BlokiShaNi(std::uint32_t* h, const std::uint8_t* p,
                                                            std::size_t n) {
  // Reverses the bytes within each 32-bit word, because SHA-256 reads its message big-endian and
  // the processor loads little-endian.
  const __m128i maska = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
  __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4));
  tmp = _mm_shuffle_epi32(tmp, 0xB1);        // CDAB
  s1 = _mm_shuffle_epi32(s1, 0x1B);          // EFGH
  __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);  // ABEF
  s1 = _mm_blend_epi16(s1, tmp, 0xF0);       // CDGH
  for (; n > 0; --n, p += 64) {
    // The state before the block, added back after its 64 rounds.
    const __m128i abef = s0, cdgh = s1;
    __m128i m[4];
    for (int g = 0; g < 16; ++g) {
      if (g < 4)
        m[g] =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * g)), maska);
      __m128i msg =
          _mm_add_epi32(m[g % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kK + 4 * g)));
      // One instruction does two rounds with the two low words of `msg`; the shuffle further down
      // moves the high pair into place for the other two.
      s1 = _mm_sha256rnds2_epu32(s1, s0, msg);
      // Completes the four schedule words for the next step. At g = 3, m[0] becomes words 16 to
      // 19, and the alignr supplies words 9 to 12, the ones seven places back. Step 15 has no
      // successor.
      if (g >= 3 && g < 15) {
        __m128i& naslednji = m[(g + 1) % 4];
        naslednji = _mm_add_epi32(naslednji, _mm_alignr_epi8(m[g % 4], m[(g + 3) % 4], 4));
        naslednji = _mm_sha256msg2_epu32(naslednji, m[g % 4]);
      }
      msg = _mm_shuffle_epi32(msg, 0x0E);
      s0 = _mm_sha256rnds2_epu32(s0, s1, msg);
      // Begins the words needed three steps later, in the register that held the previous step's.
      // It must follow the alignr above, which still reads that register's old content.
      if (g >= 1 && g < 13) m[(g + 3) % 4] = _mm_sha256msg1_epu32(m[(g + 3) % 4], m[g % 4]);
    }
    s0 = _mm_add_epi32(s0, abef);
    s1 = _mm_add_epi32(s1, cdgh);
  }
  // Undoes the reordering from the start, so `h` again holds the words A to H in order and either
  // implementation can take the next block.
  tmp = _mm_shuffle_epi32(s0, 0x1B);    // FEBA
  s1 = _mm_shuffle_epi32(s1, 0xB1);     // DCHG
  s0 = _mm_blend_epi16(tmp, s1, 0xF0);  // DCBA
  s1 = _mm_alignr_epi8(s1, tmp, 8);     // HGFE
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), s0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), s1);
}
#endif

}  // namespace

Sha256::Sha256(bool strojno)
    : m_h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19},
      m_strojno(strojno) {}

// One 64-byte block in portable code. The words are assembled byte by byte, so neither the
// machine's byte order nor the alignment of `p` matters.
void Sha256::blok(const std::uint8_t* p) {
  std::uint32_t w[16];
  for (int t = 0; t < 16; ++t)
    w[t] = std::uint32_t(p[4 * t]) << 24 | std::uint32_t(p[4 * t + 1]) << 16 |
           std::uint32_t(p[4 * t + 2]) << 8 | std::uint32_t(p[4 * t + 3]);
  std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3];
  std::uint32_t e = m_h[4], f = m_h[5], g = m_h[6], h = m_h[7];
  // The message schedule in a ring of sixteen words.
  for (int t = 0; t < 64; ++t) {
    if (t >= 16) {
      const std::uint32_t x = w[(t - 15) & 15], y = w[(t - 2) & 15];
      const std::uint32_t s0 = rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3);
      const std::uint32_t s1 = rotr(y, 17) ^ rotr(y, 19) ^ (y >> 10);
      // The slot still holds the word from sixteen rounds back, so += adds that term. At t = 16
      // the others come from slots 1, 14 and 9.
      w[t & 15] += s0 + w[(t - 7) & 15] + s1;
    }
    const std::uint32_t t1 =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + (g ^ (e & (f ^ g))) + kK[t] + w[t & 15];
    const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) | (c & (a | b)));
    // Shifted from `h` downwards, so each variable takes its neighbour's old value before that is
    // overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  m_h[0] += a;
  m_h[1] += b;
  m_h[2] += c;
  m_h[3] += d;
  m_h[4] += e;
  m_h[5] += f;
  m_h[6] += g;
  m_h[7] += h;
}

void Sha256::bloki(const std::uint8_t* p, std::size_t n) {
#ifdef KELMOR_SHA_NI
  if (m_strojno && ImaShaNi()) {
    BlokiShaNi(m_h.data(), p, n);
    return;
  }
#endif
  for (; n > 0; --n, p += 64) blok(p);
}

void Sha256::Dodaj(std::string_view podatki) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(podatki.data());
  std::size_t n = podatki.size();
  m_dolzina += n;
  // Bytes left from earlier calls come first. With 10 waiting and 100 arriving, 54 fill the block
  // and the other 46 wait in the buffer.
  if (m_vBuf > 0) {
    const std::size_t k = std::min(n, m_buf.size() - m_vBuf);
    std::memcpy(m_buf.data() + m_vBuf, p, k);
    m_vBuf += k;
    p += k;
    n -= k;
    if (m_vBuf < m_buf.size()) return;
    blok(m_buf.data());
    m_vBuf = 0;
  }
  bloki(p, n / 64);
  p += n / 64 * 64;
  n %= 64;
  std::memcpy(m_buf.data(), p, n);
  m_vBuf = n;
}

std::array<std::uint8_t, 32> Sha256::Koncaj() {
  // Taken before padding, because Dodaj counts the padding bytes into m_dolzina as well.
  const std::uint64_t bitov = m_dolzina * 8;
  static const char kNicle[64] = {};
  const char ena = static_cast<char>(0x80);
  Dodaj(std::string_view(&ena, 1));
  // Zeros up to 8 bytes short of a block end, where the length goes. After a 3-byte message and
  // the 0x80, m_vBuf is 4 and 52 zeros follow; after 60 bytes it is 61, too late for this block,
  // so 59 zeros run into the next one.
  const std::size_t polnilo = (m_vBuf <= 56 ? 56 : 120) - m_vBuf;
  Dodaj(std::string_view(kNicle, polnilo));
  char dolzina[8];
  // Big-endian, high byte first. These eight bytes complete the last block, so Dodaj processes it
  // at once and the state is final.
  for (int i = 0; i < 8; ++i) dolzina[i] = static_cast<char>(bitov >> (56 - 8 * i));
  Dodaj(std::string_view(dolzina, 8));
  std::array<std::uint8_t, 32> out{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(m_h[i] >> (24 - 8 * j));
  return out;
}

std::string Sha256::KoncajHex() {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (const std::uint8_t b : Koncaj()) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  return s;
}

std::string Sha256::Hex(std::string_view podatki) {
  Sha256 h;
  h.Dodaj(podatki);
  return h.KoncajHex();
}

}  // namespace kelmor
