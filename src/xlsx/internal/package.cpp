/*
 * Reads an .xlsx zip archive into memory as named parts and writes the parts back as an archive,
 * to bytes or to a file. Loading checks the file size, lets libzip read the directory and unpacks
 * each entry under the given ReadLimits, with failures sorted into kinds of XlsxError. Parts keep
 * their order in m_parts, while m_index maps each name to its position, so the two have to change
 * together. A part holds either its bytes or a function that makes them during toBytes. Saving
 * builds the complete archive in memory, writes it to a temporary file and renames that over the
 * target.
 */
#include "xlsx/internal/package.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {

namespace {

// Discarding closes an archive without writing changes, which suits both reading and a write that
// failed. After a successful zip_close the pointer has to be released instead.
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

// The errno behind a failed file call of the standard library; 0 when it has none.
int errnoOf(const std::error_code& ec) {
  // Other categories number their errors in their own way, so their values would be misread as an
  // errno.
  const bool posix =
      ec.category() == std::generic_category() || ec.category() == std::system_category();
  return posix ? ec.value() : 0;
}

// A workbook saved with a password to open is no zip: it is an OLE compound file whose
// EncryptedPackage stream holds the encrypted archive. The stream's name (UTF-16) is in its
// directory, which may sit anywhere in the file.
bool isEncryptedPackage(std::string_view bytes) {
  constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (!bytes.starts_with(kCompoundFile)) return false;
  std::string name;
  // A zero byte after each ASCII letter gives the UTF-16 little-endian form, 32 bytes for the 16
  // letters.
  for (char c : std::string_view("EncryptedPackage")) name.append({c, '\0'});
  return bytes.find(name) != std::string_view::npos;
}

// Bytes in which libzip finds no archive: a workbook with a password to open, one cut off before
// its zip directory (it starts with a part's header), or no workbook at all.
XlsxError::Kind kindOfNoZip(std::string_view bytes) {
  if (isEncryptedPackage(bytes)) return XlsxError::Kind::Encrypted;
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return XlsxError::Kind::Damaged;
  return XlsxError::Kind::NotAWorkbook;
}

// Looks at the archive's last error, so it has to be called right after the failed call, before
// another one replaces that error.
XlsxError unpackError(zip_t* archive, const std::string& label, const std::string& name) {
  const std::string detail = "cannot unpack part " + name + ": " + zip_strerror(archive);
  switch (zip_error_code_zip(zip_get_error(archive))) {
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
      return XlsxError(XlsxError::Kind::Unsupported, label, detail);
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return XlsxError(XlsxError::Kind::Encrypted, label, detail);
    case ZIP_ER_MEMORY:
      // Running out of memory gets the same kind as a crossed limit, here as in inflatePart.
      return XlsxError(XlsxError::Kind::TooLarge, label, detail);
    default:
      return XlsxError(XlsxError::Kind::Damaged, label, detail);
  }
}

// Serves both the check of the stated size and the count during unpacking. The shift by 20 turns
// bytes into whole megabytes: 268435456 becomes 256.
XlsxError partTooLarge(const std::string& label, const std::string& name,
                       const ReadLimits& limits) {
  return XlsxError(XlsxError::Kind::TooLarge, label,
                   "part " + name + " unpacks to more than " +
                       std::to_string(limits.maxPartBytes >> 20) + " MB");
}

XlsxError workbookTooLarge(const std::string& label, const ReadLimits& limits) {
  return XlsxError(
      XlsxError::Kind::TooLarge, label,
      "the workbook unpacks to more than " + std::to_string(limits.maxTotalBytes >> 20) + " MB");
}

constexpr char kContentTypes[] = "[Content_Types].xml";

// libdeflate's level 4 packs XML parts as small as zlib's default level in a quarter of the time.
constexpr int kDeflateLevel = 4;

// A part deflated ahead of the archive, which libzip then stores as it is.
struct Deflated {
  std::string data;
  uint64_t size = 0;
  uint32_t crc = 0;
  uint64_t offset = 0;  // read position
};

Deflated deflatePart(libdeflate_compressor* compressor, const std::string& bytes) {
  // The size and checksum are those of the unpacked bytes, since the zip entry has to state them
  // and libzip will not see the original text.
  Deflated d;
  d.size = bytes.size();
  d.crc = libdeflate_crc32(0, bytes.data(), bytes.size());
  // Not zeroed: the bound is about the part's size, and only what is written takes memory.
  size_t bound = libdeflate_deflate_compress_bound(compressor, bytes.size());
  std::unique_ptr<char[]> out(new char[bound]);
  // A buffer as large as the bound has room for any result, so n is not tested for the 0 that
  // means too little space.
  size_t n = libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(), out.get(), bound);
  // The copy has the exact packed size; the larger buffer is freed on return, while this data
  // waits for zip_close.
  d.data.assign(out.get(), n);
  return d;
}

// The libzip source of a deflated part: its stat names the method, sizes and checksum, so that
// libzip copies the data instead of compressing it again.
zip_int64_t deflatedSource(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* d = static_cast<Deflated*>(userdata);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      // Each opening starts from the beginning again, whatever an earlier reading left in offset.
      d->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // Once everything has been handed out the difference is 0, and a return of 0 tells libzip
      // that the data has ended.
      zip_uint64_t n = std::min<zip_uint64_t>(len, d->data.size() - d->offset);
      std::memcpy(data, d->data.data() + d->offset, n);
      d->offset += n;
      return zip_int64_t(n);
    }
    // Nothing is released here, because the Deflated objects belong to the vector in toBytes.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_STAT: {
      if (len < sizeof(zip_stat_t)) return -1;
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                  ZIP_STAT_ENCRYPTION_METHOD;
      st->size = d->size;
      st->comp_size = d->data.size();
      st->comp_method = ZIP_CM_DEFLATE;
      st->crc = d->crc;
      st->encryption_method = ZIP_EM_NONE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
      // The list ends with -1. Seeking is not in it, so libzip has to read the data from front to
      // back.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

// Reads an opened part to its end, handing each piece to `take`, which may stop early by
// returning false.
template <typename Take>
void readPieces(zip_file_t* file, const std::string& label, const std::string& name,
                std::string& chunk, Take take) {
  // The caller's chunk serves as the buffer and sets the size of a piece. It must not be empty, or
  // a read of 0 bytes would look like the end of the part.
  for (;;) {
    zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
    if (n < 0)
      throw XlsxError(XlsxError::Kind::Damaged, label,
                      "part " + name + " is damaged: " + zipMessage(zip_file_get_error(file)));
    // The view points into chunk, which the next read overwrites, so take has to copy what it
    // wants to keep.
    if (n == 0 || !take(std::string_view(chunk.data(), size_t(n)))) return;
  }
}

// A deflated part unpacked at once by libdeflate into the size the archive states, checked
// against its checksum; data that unpacks to more or less than stated is damaged.
std::string inflatePart(zip_t* archive, zip_uint64_t index, const zip_stat_t& st,
                        const std::string& label, const std::string& name, std::string& chunk) {
  // With ZIP_FL_COMPRESSED libzip hands out the raw deflate data and neither unpacks it nor checks
  // it; both happen below.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
  if (!file) throw unpackError(archive, label, name);
  std::string packed;
  packed.reserve(size_t(st.comp_size));
  readPieces(file.get(), label, name, chunk, [&](std::string_view piece) {
    packed += piece;
    // Reading ends as soon as more has arrived than the entry states, at most one piece beyond it.
    return packed.size() <= st.comp_size;
  });
  // Deflate packs at most 1032 to 1: a larger stated size is a lie, refused before any memory
  // is taken for it.
  if (st.size > uint64_t(packed.size()) * 1032 + 1024)
    throw XlsxError(XlsxError::Kind::Damaged, label,
                    "part " + name + " is damaged (its data does not unpack as stated)");
  // The pointer frees the decompressor on the throwing paths too; a null means that there was no
  // memory for it.
  std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater)
    throw XlsxError(XlsxError::Kind::TooLarge, label,
                    "cannot unpack part " + name + ": out of memory");
  std::string data(size_t(st.size), '\0');
  size_t out = 0;
  // Because the address of out is passed, libdeflate also reports success when the data ends
  // early, so out is compared with the stated size. Data that needs more room than stated gives an
  // error result. The checksum then catches content of the right length but with wrong bytes.
  libdeflate_result res = libdeflate_deflate_decompress(
      inflater.get(), packed.data(), packed.size(), data.data(), data.size(), &out);
  if (res != LIBDEFLATE_SUCCESS || out != data.size() ||
      libdeflate_crc32(0, data.data(), data.size()) != st.crc)
    throw XlsxError(XlsxError::Kind::Damaged, label,
                    "part " + name + " is damaged (its data does not unpack as stated)");
  return data;
}

// Any other part, unpacked by libzip a piece at a time; the stated size may lie, so what comes
// out is counted.
std::string readPart(zip_t* archive, zip_uint64_t index, const zip_stat_t& st,
                     const std::string& label, const std::string& name, const ReadLimits& limits,
                     uint64_t total, std::string& chunk) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) throw unpackError(archive, label, name);
  std::string data;
  // This just reserves room; the pieces decide the real length. fromBytes has already refused a
  // stated size above maxPartBytes, so the request stays within that limit.
  if (st.valid & ZIP_STAT_SIZE) data.reserve(size_t(st.size));
  readPieces(file.get(), label, name, chunk, [&](std::string_view piece) {
    data += piece;
    // Tested after each piece, so the data exceeds a limit by at most one piece before the throw.
    if (data.size() > limits.maxPartBytes) throw partTooLarge(label, name, limits);
    // total holds the unpacked size of the parts before this one, to which the present part is
    // added.
    if (total + data.size() > limits.maxTotalBytes) throw workbookTooLarge(label, limits);
    return true;
  });
  return data;
}

}  // namespace

Package Package::fromBytes(std::string_view bytes, const std::string& label,
                           const ReadLimits& limits) {
  Package pkg;
  pkg.m_label = label;
  if (bytes.empty())
    throw XlsxError(XlsxError::Kind::NotAWorkbook, label,
                    "the file is empty, not an .xlsx workbook (not a zip archive)");
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip that it does not own the memory. It reads straight from bytes, which
  // therefore has to stay unchanged until the archive is discarded at the end of this method.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!src)
    throw XlsxError(XlsxError::Kind::CannotRead, label, "cannot read: " + zipMessage(&error));
  // ZIP_CHECKCONS also compares the directory with the headers in front of the data, so an archive
  // that contradicts itself is refused on opening.
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // A failed opening leaves the source with the caller. After a successful one it belongs to the
    // archive, which frees it.
    zip_source_free(src);
    const bool noZip = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
    std::string why = noZip ? "not an .xlsx workbook (not a zip archive)"
                            : "damaged zip archive (" + zipMessage(&error) + ")";
    // The message has been copied into why by now; finishing the error may free the text behind
    // it.
    zip_error_fini(&error);
    throw XlsxError(noZip ? kindOfNoZip(bytes) : XlsxError::Kind::Damaged, label, why);
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || uint64_t(count) > limits.maxParts)
    throw XlsxError(count < 0 ? XlsxError::Kind::Damaged : XlsxError::Kind::TooLarge, label,
                    "too many parts in the archive (" + std::to_string(count) + ")");
  uint64_t total = 0;
  std::string chunk(1 << 16, '\0');
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      throw XlsxError(XlsxError::Kind::Damaged, label, "damaged zip entry " + std::to_string(i));
    std::string name = st.name;
    // An entry whose name ends in a slash stands for a folder and holds no part.
    if (!name.empty() && name.back() == '/') continue;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw XlsxError(XlsxError::Kind::Encrypted, label, "part " + name + " is encrypted");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limits.maxPartBytes)
      throw partTooLarge(label, name, limits);
    std::string data;
    // inflatePart relies on both stated sizes and the checksum. An entry that lacks one of them,
    // or is packed by another method or not at all, goes through readPart.
    const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE &&
                          (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_CRC) &&
                          (st.valid & ZIP_STAT_COMP_SIZE);
    if (deflated) {
      // inflatePart returns exactly st.size bytes or throws, so the total can be refused before
      // anything is unpacked. readPart makes the same test while it counts.
      if (total + st.size > limits.maxTotalBytes) throw workbookTooLarge(label, limits);
      data = inflatePart(archive.get(), zip_uint64_t(i), st, label, name, chunk);
    } else {
      data = readPart(archive.get(), zip_uint64_t(i), st, label, name, limits, total, chunk);
    }
    total += data.size();
    // set would replace the earlier part of this name without a word, so the test has to come
    // first.
    if (pkg.m_index.count(name))
      throw XlsxError(XlsxError::Kind::Damaged, label, "part " + name + " appears twice");
    pkg.set(name, std::move(data));
  }
  return pkg;
}

Package Package::fromFile(const std::filesystem::path& file, const ReadLimits& limits) {
  std::string label = file.string();
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec)
    throw XlsxError(XlsxError::Kind::CannotRead, label, "cannot open: " + ec.message(),
                    errnoOf(ec));
  // Tested before the buffer is made, so a file over the limit is neither read nor given memory.
  if (size > limits.maxFileBytes)
    throw XlsxError(XlsxError::Kind::TooLarge, label,
                    "file is larger than " + std::to_string(limits.maxFileBytes >> 20) + " MB");
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  // The file has to yield as many bytes as file_size reported; if it has become shorter since, the
  // read fails.
  if (!in || !in.read(bytes.data(), std::streamsize(size))) {
    const int err = errno;
    throw XlsxError(XlsxError::Kind::CannotRead, label,
                    std::string("cannot read: ") + std::strerror(err), err);
  }
  return fromBytes(bytes, label, limits);
}

// A part given through setGenerated has empty bytes here, because its text is made in toBytes. The
// returned reference should not be kept while parts are added or removed.
const std::string& Package::part(const std::string& name) const {
  auto it = m_index.find(name);
  if (it == m_index.end())
    throw XlsxError(XlsxError::Kind::Damaged, m_label, "part " + name + " is missing");
  return m_parts[it->second].bytes;
}

Package::Entry& Package::entry(const std::string& name) {
  // emplace leaves an existing entry as it is, so the position m_parts.size() is used for a new
  // name, whose part is then appended at exactly that place. With three parts a new one gets index
  // 3.
  auto [it, added] = m_index.emplace(name, m_parts.size());
  if (added) m_parts.push_back({name, {}, {}});
  return m_parts[it->second];
}

void Package::set(const std::string& name, std::string bytes) {
  Entry& e = entry(name);
  e.bytes = std::move(bytes);
  // toBytes prefers make to bytes, so a generator left from setGenerated would hide the new bytes.
  e.make = nullptr;
}

void Package::setGenerated(const std::string& name, std::function<std::string()> make) {
  Entry& e = entry(name);
  // Any earlier text is let go, since the generator takes its place when the archive is written.
  e.bytes = std::string();
  e.make = std::move(make);
}

void Package::remove(const std::string& name) {
  auto it = m_index.find(name);
  if (it == m_index.end()) return;
  m_parts.erase(m_parts.begin() + std::ptrdiff_t(it->second));
  // Parts behind the erased one move down by one, so their stored positions would point at a
  // neighbour or past the end. The whole index is built again. An unknown name has already
  // returned without a change.
  m_index.clear();
  for (size_t i = 0; i < m_parts.size(); ++i) m_index.emplace(m_parts[i].name, i);
}

std::vector<std::string> Package::names() const {
  std::vector<std::string> out;
  for (const auto& p : m_parts) out.push_back(p.name);
  return out;
}

std::string Package::toBytes() const {
  zip_error_t error;
  zip_error_init(&error);
  // An empty buffer owned by libzip, which grows as zip_close writes the archive into it.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer)
    throw XlsxError(XlsxError::Kind::CannotSave, m_label,
                    "cannot prepare the archive: " + zipMessage(&error));
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(buffer, ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(buffer);
    throw XlsxError(XlsxError::Kind::CannotSave, m_label,
                    "cannot prepare the archive: " + zipMessage(&error));
  }
  // The archive releases its hold on the buffer when closed; this one keeps it for reading.
  zip_source_keep(buffer);
  // From here the buffer has two holders: the archive gives up its share when closed or discarded,
  // and keep gives up the other on return or on a throw.
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
  auto fail = [&](const char* what) {
    return XlsxError(
        XlsxError::Kind::CannotSave, m_label,
        std::string("cannot write the archive (") + what + "): " + zip_strerror(archive.get()));
  };
  // Readers expect the content types first.
  std::vector<const Entry*> order;
  for (const auto& p : m_parts)
    if (p.name == kContentTypes) order.push_back(&p);
  for (const auto& p : m_parts)
    if (p.name != kContentTypes) order.push_back(&p);
  // A DOS date packs the years since 1980 from bit 9 up, the month from bit 5 and the day below
  // it. With a fixed stamp the time of saving leaves no trace in the archive.
  const zip_uint16_t dosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kDeflateLevel), libdeflate_free_compressor);
  if (!compressor)
    throw XlsxError(XlsxError::Kind::CannotSave, m_label,
                    "cannot prepare the archive: out of memory");
  // Each part's deflated data lives until the archive is closed.
  std::vector<std::unique_ptr<Deflated>> deflated;
  for (const auto* p : order) {
    // A generated part's text lives only while it is deflated.
    deflated.push_back(
        std::make_unique<Deflated>(deflatePart(compressor.get(), p->make ? p->make() : p->bytes)));
    // The source keeps a bare pointer to its Deflated. Holding each one through its own unique_ptr
    // keeps that address valid while the vector grows.
    zip_source_t* data = zip_source_function(archive.get(), deflatedSource, deflated.back().get());
    if (!data) throw fail("buffer");
    zip_int64_t idx = zip_file_add(archive.get(), p->name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      // A source that was not added still belongs to this code; after a successful add the archive
      // frees it.
      zip_source_free(data);
      throw fail("add");
    }
    if (zip_file_set_dostime(archive.get(), zip_uint64_t(idx), 0, dosDate, 0) != 0)
      throw fail("settings");
  }
  // libzip calls the sources and writes the buffer in this step, so deflated must still be alive.
  // If it fails the archive stays open, which lets fail read its message and ZipCloser discard it.
  if (zip_close(archive.get()) != 0) throw fail("close");
  // zip_close has already freed the archive, so the pointer is dropped without a second release.
  // fail reads from that pointer and must not be used below this line.
  archive.release();

  auto readBack = [&] {
    return XlsxError(XlsxError::Kind::CannotSave, m_label, "cannot read back the archive");
  };
  // The buffer now holds the finished archive and is opened as an ordinary source to copy it out.
  if (zip_source_open(buffer) != 0) throw readBack();
  std::string out;
  char chunk[1 << 16];
  for (;;) {
    zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
    if (n < 0) {
      zip_source_close(buffer);
      throw readBack();
    }
    if (n == 0) break;
    out.append(chunk, size_t(n));
  }
  zip_source_close(buffer);
  return out;
}

void Package::saveAs(const std::filesystem::path& link) const {
  // The archive is complete before the file system is touched, so an error in toBytes leaves no
  // temporary file behind.
  std::string bytes = toBytes();
  // Through a symbolic link the file it points to is replaced, not the link.
  std::error_code ec, none;
  std::filesystem::path file = link;
  // A path that does not exist is no link, and its error goes into none. ec is written just for a
  // link, so for an ordinary path the test below passes.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(link, none)))
    file = std::filesystem::weakly_canonical(link, ec);
  if (ec)
    throw XlsxError(XlsxError::Kind::CannotSave, link.string(), "cannot save: " + ec.message(),
                    errnoOf(ec));
  std::string target = file.string();
  struct stat old;
  // rename asks for write permission on the folder and not on the file, so without this test a
  // read-only file would be replaced. The mode bits are tested apart from access because access
  // also grants root a file that has no write bit set.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
    throw XlsxError(XlsxError::Kind::ReadOnly, target,
                    "the file is read-only; it was not overwritten");
  std::filesystem::path dir =
      file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  // The temporary file sits in the target's own folder, because rename does not work across file
  // systems.
  std::string tmp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the six X letters within tmp itself, so tmp then names the real file for the
  // later unlink and rename.
  int fd = mkstemp(tmp.data());
  auto cannotSave = [&](int err) {
    return XlsxError(XlsxError::Kind::CannotSave, target,
                     std::string("cannot save: ") + std::strerror(err), err);
  };
  if (fd < 0) throw cannotSave(errno);
  // Callers pass errno as an argument, which saves it before close and unlink can change it.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return cannotSave(err);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done. A call interrupted by
    // a signal is repeated.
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
    // The mask keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file type.
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read by setting it, so it is put back at once. With a mask of 022 a new file
    // gets 0644, where the 0600 from mkstemp would shut out other users.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // The data has to be on disk before the rename; otherwise a crash could leave the target's name
  // on an incomplete file.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) throw fail(errno);
  // close can still report a write error. The descriptor is not to be closed again after that, so
  // the clean-up is done here and not through fail.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw cannotSave(err);
  }
  // The rename swaps the file in one step: a reader finds the old workbook or the complete new
  // one. If it fails, the old one stays and the temporary file is removed.
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw cannotSave(err);
  }
}

}  // namespace kelmor::xlsx
