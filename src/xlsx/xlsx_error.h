#pragma once

#include <stdexcept>
#include <string>

namespace kelmor::xlsx {

// Every failure of the workbook layer: a file that is not a workbook, a broken or oversized part,
// a bad cell address, a save that could not be completed. what() names the file (when there is
// one) and what is wrong, in English, for logs; kind(), label() and errorNumber() let the caller
// word the failure for its user.
class XlsxError : public std::runtime_error {
 public:
  enum class Kind {
    NotAWorkbook,  // empty, not a zip archive, or a package that holds no workbook
    Damaged,       // the archive or one of its parts is broken
    TooLarge,      // beyond the read limits
    Encrypted,     // encrypted: a part of the archive, or the whole file (a password to open)
    Unsupported,   // a sound workbook that uses what this library cannot handle
    CannotRead,    // the file could not be read
    CannotSave,    // the file could not be written
    ReadOnly,      // an existing read-only file, left as it was
    Other,         // a bad argument: a cell address, a sheet name, a format, a range
  };

  // A failure of Kind::Other; `message` is what() as it is.
  explicit XlsxError(const std::string& message) : std::runtime_error(message), m_detail(message) {}
  // what() reads `label` + ": " + `detail`. `errorNumber` is the errno of a failed system call.
  XlsxError(Kind kind, const std::string& label, const std::string& detail, int errorNumber = 0)
      : std::runtime_error(label + ": " + detail),
        m_kind(kind),
        m_label(label),
        m_detail(detail),
        m_errorNumber(errorNumber) {}

  Kind kind() const { return m_kind; }
  // The file (or the name the caller gave the bytes); empty when the failure names none.
  const std::string& label() const { return m_label; }
  // What is wrong, without the label.
  const std::string& detail() const { return m_detail; }
  // The errno of the failed system call; 0 when there was none.
  int errorNumber() const { return m_errorNumber; }

 private:
  Kind m_kind = Kind::Other;
  std::string m_label;
  std::string m_detail;
  int m_errorNumber = 0;
};

}  // namespace kelmor::xlsx
