#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xlsx/workbook.h"

// The sheet's settings that its part keeps as elements of their own, each written here the one
// way Excel accepts it: protection, allowed-edit ranges and the page setup. (The frozen pane is
// Worksheet::freezeFirstRow.)
namespace kelmor::xlsx {

class Worksheet;

// The hash of a protection password as the part stores it (base64).
struct SheetPassword {
  std::string hash;
  std::string salt;
  uint32_t spinCount = 0;
};

// Replaces the sheet's protection: the sheet, its objects and scenarios, with the password's
// hash when there is one.
void ProtectSheet(Worksheet& sheet, const SheetPassword* password);

// Appends an allowed-edit range (sqref "G5:M20", several separated by blanks).
void AddProtectedRange(Worksheet& sheet, std::string_view title, std::string_view sqref);

// Writes orientation, paper, fitting, horizontal centring and margins; the page setup's other
// settings stay as they are. The values must have been checked.
void ApplyPageSetup(Worksheet& sheet, const PageSetup& setup);

}  // namespace kelmor::xlsx
