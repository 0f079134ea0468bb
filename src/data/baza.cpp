#include "baza.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>

#include "cp1250.h"

namespace kelmor {
namespace {

// Journal record: magic, position, count, the file's size, checksum of the new bytes, checksum
// of the record; then the old bytes. A record cut short by a kill fails its checksum, and then
// the base was not touched yet; a valid one whose place in the base does not hold the new bytes
// was cut inside the base, and its old bytes go back.
constexpr char kZnak[8] = {'K', 'E', 'L', 'M', 'O', 'R', 'D', '2'};
constexpr std::size_t kGlavaDnevnika = 48;
constexpr std::int64_t kNajvecVDnevniku = 1 << 20;
constexpr std::int64_t kStran = 4096;  // the unit a killed write is cut at

std::uint64_t vsota(const char* p, std::size_t n, std::uint64_t h = 14695981039346656037ull) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, sizeof w);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

void vpisi64(char* p, std::int64_t v) { std::memcpy(p, &v, sizeof v); }
std::int64_t beri64(const char* p) {
  std::int64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// pread or pwrite until `count` bytes are done, the end of the file is reached (a read stops
// there, a write fails with EIO) or an error; returns 0 or errno, `done` tells how far it got.
template <class Buf, class Io>
int vse(Io io, int fd, std::int64_t pos, Buf* buf, std::size_t count, std::size_t& done) {
  done = 0;
  while (done < count) {
    const ssize_t n =
        io(fd, buf + done, count - done, static_cast<off_t>(pos) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return std::is_const_v<Buf> ? EIO : 0;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int pisiVse(int fd, std::int64_t pos, const char* src, std::size_t count, std::size_t& done) {
  return vse(::pwrite, fd, pos, src, count, done);
}

int beriVse(int fd, std::int64_t pos, char* dest, std::size_t count, std::size_t& done) {
  return vse(::pread, fd, pos, dest, count, done);
}

// A read from the mapping of a file that another program cut short raises SIGBUS. The copy
// runs under a jump point that the handler returns to; any other SIGBUS goes to what was there
// before (by default the end of the program, as without the handler).
thread_local sigjmp_buf* t_skok = nullptr;
struct sigaction g_prejSigbus {};

void obSigbus(int sig, siginfo_t* info, void* ctx) {
  if (t_skok) siglongjmp(*t_skok, 1);
  if ((g_prejSigbus.sa_flags & SA_SIGINFO) && g_prejSigbus.sa_sigaction) {
    g_prejSigbus.sa_sigaction(sig, info, ctx);
    return;
  }
  if (!(g_prejSigbus.sa_flags & SA_SIGINFO) && g_prejSigbus.sa_handler != SIG_DFL &&
      g_prejSigbus.sa_handler != SIG_IGN) {
    g_prejSigbus.sa_handler(sig);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void namestiVarovalo() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = obSigbus;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;  // the jump out leaves the signal unblocked
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &g_prejSigbus);
  });
}

bool varnoKopiraj(char* dest, const char* src, std::size_t n) {
  sigjmp_buf skok;
  if (sigsetjmp(skok, 0) != 0) {
    t_skok = nullptr;
    return false;
  }
  t_skok = &skok;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dest, src, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_skok = nullptr;
  return true;
}

// Puts back the old bytes of a write that a killed process left unfinished. Returns 0 or errno.
int obnoviIzDnevnika(int fd, const std::string& path, std::int64_t size) {
  const std::string jp = path + BazaDatoteka::kDnevnik;
  const int j = ::open(jp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (j < 0) return 0;
  struct stat st {};
  if (::fstat(j, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(j);
    return 0;
  }
  std::string rec(kGlavaDnevnika + static_cast<std::size_t>(kNajvecVDnevniku), '\0');
  std::size_t got = 0;
  const int err = beriVse(j, 0, rec.data(), rec.size(), got);
  ::close(j);
  if (err != 0) return 0;
  rec.resize(got);
  bool veljaven = rec.size() >= kGlavaDnevnika && std::memcmp(rec.data(), kZnak, 8) == 0;
  std::int64_t pos = 0, count = 0;
  if (veljaven) {
    pos = beri64(rec.data() + 8);
    count = beri64(rec.data() + 16);
    veljaven = pos >= 0 && count >= 0 && count <= kNajvecVDnevniku && pos <= size - count &&
               beri64(rec.data() + 24) == size &&
               rec.size() >= kGlavaDnevnika + static_cast<std::size_t>(count);
  }
  if (veljaven) {
    const std::uint64_t h = vsota(rec.data() + kGlavaDnevnika, static_cast<std::size_t>(count),
                                  vsota(rec.data() + 8, 32));
    veljaven = h == static_cast<std::uint64_t>(beri64(rec.data() + 40));
  }
  if (veljaven) {
    std::string zdaj(static_cast<std::size_t>(count), '\0');
    std::size_t got = 0;
    if (const int e = beriVse(fd, pos, zdaj.data(), zdaj.size(), got); e != 0) return e;
    const bool novo = got == zdaj.size() && vsota(zdaj.data(), zdaj.size()) ==
                                                static_cast<std::uint64_t>(beri64(rec.data() + 32));
    std::size_t done = 0;
    if (!novo)
      if (const int e =
              pisiVse(fd, pos, rec.data() + kGlavaDnevnika, static_cast<std::size_t>(count), done);
          e != 0)
        return e;
  }
  ::unlink(jp.c_str());
  return 0;
}

}  // namespace

int WindowsKoda(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    default:
      return err;
  }
}

std::string NiDatoteka(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return S_ISDIR(st.st_mode) ? "to je mapa" : "ni navadna datoteka";
}

std::string ZakajSamoZaBranje(const std::string& path) {
  if (::access(path.c_str(), R_OK) != 0 || ::access(path.c_str(), W_OK) == 0) return {};
  return errno == EROFS ? "disk je samo za branje" : "datoteka je samo za branje";
}

BazaDatoteka::~BazaDatoteka() { zapri(); }

BazaDatoteka::BazaDatoteka(BazaDatoteka&& o) noexcept { *this = std::move(o); }

BazaDatoteka& BazaDatoteka::operator=(BazaDatoteka&& o) noexcept {
  if (this != &o) {
    zapri();
    m_fd = std::exchange(o.m_fd, -1);
    m_dnevnik = std::exchange(o.m_dnevnik, -1);
    m_path = std::move(o.m_path);
    m_velikost = std::exchange(o.m_velikost, 0);
    m_dev = o.m_dev;
    m_ino = o.m_ino;
    m_dnevnikPotreben = std::exchange(o.m_dnevnikPotreben, false);
    m_dnevnikOd = std::exchange(o.m_dnevnikOd, -1);
    m_dnevnikDo = std::exchange(o.m_dnevnikDo, -1);
    m_map = std::exchange(o.m_map, nullptr);
    m_mapLen = std::exchange(o.m_mapLen, 0);
  }
  return *this;
}

int BazaDatoteka::odpri(const std::string& path) {
  zapri();
  m_path = path;
  // O_NONBLOCK: a named pipe or a device in the base's place must not hang the start.
  const int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0 && errno != ENOENT) fd = ::open(path.c_str(), flags);
  if (fd < 0) return WindowsKoda(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  if (const int err = obnoviIzDnevnika(fd, path, st.st_size); err != 0) {
    ::close(fd);
    return WindowsKoda(err);
  }
  m_fd = fd;
  m_velikost = st.st_size;
  m_dev = st.st_dev;
  m_ino = st.st_ino;
  preslikaj();
  return 0;
}

void BazaDatoteka::preslikaj() {
  if (m_velikost <= 0) return;
  void* p = ::mmap(nullptr, static_cast<size_t>(m_velikost), PROT_READ, MAP_SHARED, m_fd, 0);
  if (p == MAP_FAILED) return;  // reads fall back to pread
  namestiVarovalo();
  m_map = static_cast<const char*>(p);
  m_mapLen = static_cast<size_t>(m_velikost);
}

void BazaDatoteka::zapri() {
  if (m_dnevnik >= 0) {
    ::close(m_dnevnik);
    if (!m_dnevnikPotreben) ::unlink((m_path + kDnevnik).c_str());
  }
  m_dnevnik = -1;
  m_dnevnikPotreben = false;
  m_dnevnikOd = m_dnevnikDo = -1;
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_velikost = 0;
  if (m_map) ::munmap(const_cast<char*>(m_map), m_mapLen);
  m_map = nullptr;
  m_mapLen = 0;
}

void BazaDatoteka::naprej(std::int64_t pos, std::size_t count) const noexcept {
  if (pos < 0 || static_cast<std::size_t>(pos) >= m_mapLen) return;
  const std::size_t konec = std::min(m_mapLen, static_cast<std::size_t>(pos) + count);
  // A prefetch never faults, even on a page that a shortened file no longer backs.
  for (std::size_t p = static_cast<std::size_t>(pos); p < konec; p += 64)
    __builtin_prefetch(m_map + p);
  __builtin_prefetch(m_map + konec - 1);
}

void BazaDatoteka::beri(std::int64_t pos, char* dest, std::size_t count) const {
  if (m_fd < 0) throw IoNapaka("Datoteka " + m_path + " ni odprta.");
  const auto kratka = [&] {
    return IoNapaka("Datoteka " + m_path + " je prekratka: na mestu " + std::to_string(pos) +
                    " ni " + std::to_string(count) + " zlogov.");
  };
  if (pos < 0 || count > static_cast<std::size_t>(INT64_MAX) ||
      pos > m_velikost - static_cast<std::int64_t>(count))
    throw kratka();
  if (static_cast<std::size_t>(pos) + count <= m_mapLen) {
    const auto spremenjena = [&] {
      return IoNapaka("Datoteke " + m_path + " ni več mogoče brati: spremenila se je, odkar jo " +
                      "je program odprl. Zaprite program in ga zaženite znova.");
    };
    if (!varnoKopiraj(dest, m_map + pos, count)) throw spremenjena();
    // Past the end of a file cut short the mapping's last page reads as zeros: a zero at the
    // end of what was read is where that shows, and only then is the size asked for.
    struct stat st {};
    if (count > 0 && dest[count - 1] == '\0' && ::fstat(m_fd, &st) == 0 &&
        st.st_size < pos + static_cast<std::int64_t>(count))
      throw spremenjena();
    return;
  }
  std::size_t got = 0;
  if (const int err = beriVse(m_fd, pos, dest, count, got); err != 0)
    throw IoNapaka("Napaka pri branju datoteke " + m_path + ": " + std::strerror(err));
  if (got < count) throw kratka();
}

void BazaDatoteka::preveriIsto(std::int64_t pos, std::size_t count) const {
  if (pos < 0 || pos > m_velikost - static_cast<std::int64_t>(count))
    throw IoNapaka("Zapis na mesto " + std::to_string(pos) + " (" + std::to_string(count) +
                   " zlogov) leži zunaj datoteke " + m_path + ". Vpis ni shranjen.");
  const std::string potem = " Vpis ni shranjen; zaprite program in ga zaženite znova.";
  // One stat of the path: the same file (device and inode) and, then, its present size.
  struct stat now {};
  if (::stat(m_path.c_str(), &now) != 0 || now.st_dev != m_dev || now.st_ino != m_ino)
    throw IoNapaka("Datoteka " + m_path +
                   " je bila zamenjana ali izbrisana, odkar jo je program prebral." + potem);
  if (now.st_size != m_velikost)
    throw IoNapaka("Datoteka " + m_path + " se je spremenila, odkar jo je program prebral: zdaj " +
                   "ima " + std::to_string(now.st_size) + " zlogov, prej jih je imela " +
                   std::to_string(m_velikost) + "." + potem);
}

bool BazaDatoteka::zapisiDnevnik(std::int64_t pos, const char* src, std::size_t count) {
  std::string& rec = m_zapis;
  rec.resize(kGlavaDnevnika + count);
  beri(pos, rec.data() + kGlavaDnevnika, count);  // the old bytes, for a failed write as well
  // A kill stops a write only between pages: one that stays inside a page needs no record,
  // unless it rewrites what the last record would put back.
  const std::int64_t end = pos + static_cast<std::int64_t>(count);
  const bool naStrani = count == 0 || pos / kStran == (end - 1) / kStran;
  if (naStrani && (end <= m_dnevnikOd || pos >= m_dnevnikDo)) return false;
  const std::string jp = m_path + kDnevnik;
  if (m_dnevnik < 0)
    m_dnevnik = ::open(jp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (m_dnevnik < 0)
    throw IoNapaka("Ne morem odpreti dnevnika " + jp + ": " + std::strerror(errno) +
                   ". Vpis ni shranjen.");
  std::memcpy(rec.data(), kZnak, 8);
  vpisi64(rec.data() + 8, pos);
  vpisi64(rec.data() + 16, static_cast<std::int64_t>(count));
  vpisi64(rec.data() + 24, m_velikost);
  vpisi64(rec.data() + 32, static_cast<std::int64_t>(vsota(src, count)));
  vpisi64(rec.data() + 40, static_cast<std::int64_t>(vsota(rec.data() + kGlavaDnevnika, count,
                                                           vsota(rec.data() + 8, 32))));
  std::size_t done = 0;
  // A record cut short fails its checksum: the next open ignores it.
  if (const int err = pisiVse(m_dnevnik, 0, rec.data(), rec.size(), done); err != 0)
    throw IoNapaka("Napaka pri pisanju dnevnika " + jp + ": " + std::strerror(err) +
                   ". Vpis ni shranjen.");
  m_dnevnikOd = pos;
  m_dnevnikDo = end;
  return true;
}

void BazaDatoteka::pisi(std::int64_t pos, const char* src, std::size_t count) {
  if (m_fd < 0) throw IoNapaka("Datoteka " + m_path + " ni odprta.");
  preveriIsto(pos, count);
  const bool vDnevniku = zapisiDnevnik(pos, src, count);
  std::size_t done = 0;
  if (const int err = pisiVse(m_fd, pos, src, count, done); err != 0) {
    // Put back what reached the file (the old bytes wait in the record, the mapping shows the
    // new ones): they lie where writing worked a moment ago.
    std::size_t back = 0;
    const bool obnovljena = pisiVse(m_fd, pos, m_zapis.data() + kGlavaDnevnika, done, back) == 0;
    m_dnevnikPotreben = m_dnevnikPotreben || (!obnovljena && vDnevniku);
    const char* kaj = obnovljena  ? ". Vpis ni shranjen, datoteka je ostala nespremenjena."
                      : vDnevniku ? ". Vpis ni shranjen; stara vsebina se vrne ob naslednjem "
                                    "odpiranju datoteke."
                                  : ". Vpis ni shranjen; vrstica je lahko le delno zapisana.";
    throw IoNapaka("Napaka pri pisanju v datoteko " + m_path + ": " + std::strerror(err) + kaj);
  }
}

bool TipStev(std::string_view tip) {
  const std::string t = cp1250::trim(tip);
  for (const char* name : {"tinyint", "smallint", "smallmoney", "int", "decimal", "numeric"})
    if (cp1250::equalsNoCase(t, name)) return true;
  return false;
}

std::string FixDol(std::string_view text, int w, std::string_view mode) {
  if (w <= 0) return {};
  std::string s(text.substr(0, static_cast<size_t>(w)));
  const size_t pad = static_cast<size_t>(w) - s.size();
  if (pad == 0) return s;
  return mode == "L" ? std::string(pad, ' ') + s : s + std::string(pad, ' ');
}

}  // namespace kelmor
