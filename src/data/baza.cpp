#include "baza.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp1250.h"

namespace kelmor {
namespace {

int windowsKoda(int err) {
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

}  // namespace

BazaDatoteka::~BazaDatoteka() { zapri(); }

BazaDatoteka::BazaDatoteka(BazaDatoteka&& o) noexcept
    : m_fd(o.m_fd), m_path(std::move(o.m_path)), m_map(o.m_map), m_mapLen(o.m_mapLen) {
  o.m_fd = -1;
  o.m_map = nullptr;
  o.m_mapLen = 0;
}

BazaDatoteka& BazaDatoteka::operator=(BazaDatoteka&& o) noexcept {
  if (this != &o) {
    zapri();
    m_fd = o.m_fd;
    m_path = std::move(o.m_path);
    m_map = o.m_map;
    m_mapLen = o.m_mapLen;
    o.m_fd = -1;
    o.m_map = nullptr;
    o.m_mapLen = 0;
  }
  return *this;
}

int BazaDatoteka::odpri(const std::string& path) {
  zapri();
  m_path = path;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return windowsKoda(errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  m_fd = fd;
  odpniPreslikavo();
  return 0;
}

void BazaDatoteka::odpniPreslikavo() {
  const std::int64_t size = velikost();
  if (size <= 0) return;
  void* p = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, m_fd, 0);
  if (p == MAP_FAILED) return;  // reads fall back to pread
  m_map = static_cast<const char*>(p);
  m_mapLen = static_cast<size_t>(size);
}

void BazaDatoteka::zapri() {
  if (m_map) ::munmap(const_cast<char*>(m_map), m_mapLen);
  m_map = nullptr;
  m_mapLen = 0;
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

std::int64_t BazaDatoteka::velikost() const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return -1;
  return st.st_size;
}

void BazaDatoteka::beri(std::int64_t pos, char* dest, std::size_t count) const {
  if (m_fd < 0) throw IoNapaka("Datoteka " + m_path + " ni odprta.");
  if (m_map && pos >= 0 && static_cast<std::size_t>(pos) + count <= m_mapLen) {
    std::memcpy(dest, m_map + pos, count);
    return;
  }
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(m_fd, dest + done, count - done, static_cast<off_t>(pos + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoNapaka("Napaka pri branju datoteke " + m_path + ": " + std::strerror(errno));
    if (n == 0)
      throw IoNapaka("Datoteka " + m_path + " je prekratka: na mestu " + std::to_string(pos) +
                     " ni " + std::to_string(count) + " zlogov.");
    done += static_cast<std::size_t>(n);
  }
}

void BazaDatoteka::pisi(std::int64_t pos, const char* src, std::size_t count) const {
  if (m_fd < 0) throw IoNapaka("Datoteka " + m_path + " ni odprta.");
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(m_fd, src + done, count - done, static_cast<off_t>(pos + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw IoNapaka("Napaka pri pisanju v datoteko " + m_path + ": " +
                     std::strerror(n < 0 ? errno : EIO));
    done += static_cast<std::size_t>(n);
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
