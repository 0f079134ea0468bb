#pragma once

#include <stdexcept>
#include <string>

namespace kelmor::xlsx {

// Every failure of the workbook layer: a file that is not a workbook, a broken or oversized part,
// a bad cell address, a save that could not be completed. The message names the file (when there
// is one) and what is wrong, so it can be shown to the user as it is.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelmor::xlsx
