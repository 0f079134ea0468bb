#include "xlsx/internal/package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string zipMessage(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown zip error";
}

constexpr char kContentTypes[] = "[Content_Types].xml";

}  // namespace

Package Package::fromBytes(std::string_view bytes, const std::string& label,
                           const ReadLimits& limits) {
  Package pkg;
  pkg.m_label = label;
  if (bytes.empty())
    throw XlsxError(label + ": the file is empty, not an .xlsx workbook (not a zip archive)");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!src) throw XlsxError(label + ": cannot read: " + zipMessage(&error));
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(src);
    std::string why = zip_error_code_zip(&error) == ZIP_ER_NOZIP
                          ? "not an .xlsx workbook (not a zip archive)"
                          : "damaged zip archive (" + zipMessage(&error) + ")";
    zip_error_fini(&error);
    throw XlsxError(label + ": " + why);
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || uint64_t(count) > limits.maxParts)
    throw XlsxError(label + ": too many parts in the archive (" + std::to_string(count) + ")");
  uint64_t total = 0;
  std::string chunk(1 << 16, '\0');
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      throw XlsxError(label + ": damaged zip entry " + std::to_string(i));
    std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw XlsxError(label + ": part " + name + " is encrypted");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limits.maxPartBytes)
      throw XlsxError(label + ": part " + name + " unpacks to more than " +
                      std::to_string(limits.maxPartBytes >> 20) + " MB");
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
    if (!file)
      throw XlsxError(label + ": cannot unpack part " + name + ": " + zip_strerror(archive.get()));
    std::string data;
    if (st.valid & ZIP_STAT_SIZE) data.reserve(size_t(st.size));
    // The stated size may lie; count what actually comes out.
    for (;;) {
      zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
      if (n < 0)
        throw XlsxError(label + ": part " + name +
                        " is damaged: " + zipMessage(zip_file_get_error(file.get())));
      if (n == 0) break;
      data.append(chunk.data(), size_t(n));
      if (data.size() > limits.maxPartBytes)
        throw XlsxError(label + ": part " + name + " unpacks to more than " +
                        std::to_string(limits.maxPartBytes >> 20) + " MB");
      if (total + data.size() > limits.maxTotalBytes)
        throw XlsxError(label + ": the workbook unpacks to more than " +
                        std::to_string(limits.maxTotalBytes >> 20) + " MB");
    }
    total += data.size();
    if (pkg.m_index.count(name)) throw XlsxError(label + ": part " + name + " appears twice");
    pkg.set(name, std::move(data));
  }
  return pkg;
}

Package Package::fromFile(const std::filesystem::path& file, const ReadLimits& limits) {
  std::string label = file.string();
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw XlsxError(label + ": cannot open: " + ec.message());
  if (size > limits.maxFileBytes)
    throw XlsxError(label + ": file is larger than " + std::to_string(limits.maxFileBytes >> 20) +
                    " MB");
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  if (!in || !in.read(bytes.data(), std::streamsize(size)))
    throw XlsxError(label + ": cannot read: " + std::strerror(errno));
  return fromBytes(bytes, label, limits);
}

const std::string& Package::part(const std::string& name) const {
  auto it = m_index.find(name);
  if (it == m_index.end()) throw XlsxError(m_label + ": part " + name + " is missing");
  return m_parts[it->second].second;
}

void Package::set(const std::string& name, std::string bytes) {
  auto it = m_index.find(name);
  if (it != m_index.end()) {
    m_parts[it->second].second = std::move(bytes);
    return;
  }
  m_index.emplace(name, m_parts.size());
  m_parts.emplace_back(name, std::move(bytes));
}

void Package::remove(const std::string& name) {
  auto it = m_index.find(name);
  if (it == m_index.end()) return;
  m_parts.erase(m_parts.begin() + std::ptrdiff_t(it->second));
  m_index.clear();
  for (size_t i = 0; i < m_parts.size(); ++i) m_index.emplace(m_parts[i].first, i);
}

std::vector<std::string> Package::names() const {
  std::vector<std::string> out;
  for (const auto& p : m_parts) out.push_back(p.first);
  return out;
}

std::string Package::toBytes() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw XlsxError(m_label + ": cannot prepare the archive: " + zipMessage(&error));
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(buffer, ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(buffer);
    throw XlsxError(m_label + ": cannot prepare the archive: " + zipMessage(&error));
  }
  // The archive releases its hold on the buffer when closed; this one keeps it for reading.
  zip_source_keep(buffer);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
  auto fail = [&](const char* what) {
    return XlsxError(m_label + ": cannot write the archive (" + what +
                     "): " + zip_strerror(archive.get()));
  };
  // Readers expect the content types first.
  std::vector<const std::pair<std::string, std::string>*> order;
  for (const auto& p : m_parts)
    if (p.first == kContentTypes) order.push_back(&p);
  for (const auto& p : m_parts)
    if (p.first != kContentTypes) order.push_back(&p);
  const zip_uint16_t dosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
  for (const auto* p : order) {
    zip_source_t* data = zip_source_buffer(archive.get(), p->second.data(), p->second.size(), 0);
    if (!data) throw fail("buffer");
    zip_int64_t idx = zip_file_add(archive.get(), p->first.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(data);
      throw fail("add");
    }
    if (zip_set_file_compression(archive.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 6) != 0 ||
        zip_file_set_dostime(archive.get(), zip_uint64_t(idx), 0, dosDate, 0) != 0)
      throw fail("settings");
  }
  if (zip_close(archive.get()) != 0) throw fail("close");
  archive.release();

  if (zip_source_open(buffer) != 0) throw XlsxError(m_label + ": cannot read back the archive");
  std::string out;
  char chunk[1 << 16];
  for (;;) {
    zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
    if (n < 0) {
      zip_source_close(buffer);
      throw XlsxError(m_label + ": cannot read back the archive");
    }
    if (n == 0) break;
    out.append(chunk, size_t(n));
  }
  zip_source_close(buffer);
  return out;
}

void Package::saveAs(const std::filesystem::path& link) const {
  std::string bytes = toBytes();
  // Through a symbolic link the file it points to is replaced, not the link.
  std::error_code ec, none;
  std::filesystem::path file = link;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(link, none)))
    file = std::filesystem::weakly_canonical(link, ec);
  if (ec) throw XlsxError(link.string() + ": cannot save: " + ec.message());
  std::string target = file.string();
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
    throw XlsxError(target + ": the file is read-only; it was not overwritten");
  std::filesystem::path dir =
      file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  std::string tmp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(tmp.data());
  if (fd < 0) throw XlsxError(target + ": cannot save: " + std::strerror(errno));
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return XlsxError(target + ": cannot save: " + std::strerror(err));
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail(errno);
    }
    done += size_t(n);
  }
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat st;
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) throw fail(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw XlsxError(target + ": cannot save: " + std::strerror(err));
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw XlsxError(target + ": cannot save: " + std::strerror(err));
  }
}

}  // namespace kelmor::xlsx
