#pragma once

#include <string>
#include <string_view>

namespace kelmor::xlsx {

// A change of the sheet's shape that moves references: rows inserted before `at`, or the
// column `at` deleted.
struct SheetChange {
  enum class Kind { InsertRows, DeleteColumn };
  Kind kind = Kind::InsertRows;
  int at = 1;
  int count = 1;
};

// Moves the A1 references of a formula that point into the changed sheet, as Excel does: a
// reference at or below inserted rows moves down, a range across them grows; a reference to a
// deleted column becomes #REF!, one to its right moves left. References qualified with a sheet
// name move when the name is `sheet` (case-insensitive); unqualified ones when
// `unqualifiedIsSheet`. Text in quotes and references to other workbooks stay as they are.
std::string ShiftFormula(std::string_view formula, const SheetChange& change,
                         std::string_view sheet, bool unqualifiedIsSheet);

// The same for a space-separated list of ranges (an sqref); a range that disappears is left
// out, so the result may be empty.
std::string ShiftRangeList(std::string_view sqref, const SheetChange& change);

// Replaces the sheet qualifier `oldName` (quoted or not) by `newName`, quoting it when needed.
std::string RenameSheetInFormula(std::string_view formula, std::string_view oldName,
                                 std::string_view newName);

// The sheet name as a formula writes it before "!": quoted when it holds anything but letters,
// digits, "_" and ".", starts with a digit or could be read as a cell address.
std::string QuoteSheetName(std::string_view name);

// Sheet names and range titles compare as Excel compares them: ASCII letters without case.
bool SameSheetName(std::string_view a, std::string_view b);

}  // namespace kelmor::xlsx
