#pragma once

#include <string>
#include <string_view>

namespace kelmor::xlsx {

// The text Excel shows for a number under a format code (the file's invariant form, such as
// "#,##0.00"), the way a Slovenian Excel shows it: decimal ",", thousands "." (1234.5 under
// "#,##0.00" reads "1.234,50"). Handles General, digit placeholders 0 # ?, grouping, scaling by
// trailing commas, percent, scientific notation, literal text, colour and currency brackets,
// sections for positive;negative;zero;text, and the common date and time codes. Text between
// digit placeholders is shown after the number.
std::string FormatNumber(double value, std::string_view formatCode);

// The text shown for a text cell under a format code (its fourth section, if any, with "@").
std::string FormatText(std::string_view text, std::string_view formatCode);

// The code of a built-in number format id (0 "General", 2 "0.00", 49 "@" ...); empty if unknown.
std::string_view BuiltinFormatCode(int id);

// The built-in id of a format code, or -1 when the code is not built in.
int BuiltinFormatId(std::string_view code);

// Turns a format written the Slovenian way ("#.##0,00") into the file's form ("#,##0.00"):
// "." and "," change roles outside quoted text and brackets.
std::string FormatCodeFromLocal(std::string_view localCode);

// True for the text format "@" (a cell that keeps whatever is typed as text).
bool IsTextFormat(std::string_view formatCode);

}  // namespace kelmor::xlsx
