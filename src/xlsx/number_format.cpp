/*
 * Turns a cell's number or text into the string shown under an Excel format code, with Slovenian
 * names, a decimal comma and points between thousands. FormatNumber gets the code's sections from
 * a small cache per thread and picks one by sign; formatSection then goes to general, to
 * formatDate, or through parseSection to the digits. Fixed, scientific and General output all
 * round in roundedDigits, so they agree. FormatText treats strings likewise, and the last
 * functions map codes to built-in ids and swap the separators of locally written codes.
 */
#include "xlsx/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelmor::xlsx {

namespace {

struct Builtin {
  int id;
  std::string_view code;
};

// Ids 14 and 22 follow the machine's short date in Excel; a Slovenian one shows day.month.year.
constexpr std::array kBuiltins{
    Builtin{0, "General"},
    Builtin{1, "0"},
    Builtin{2, "0.00"},
    Builtin{3, "#,##0"},
    Builtin{4, "#,##0.00"},
    Builtin{9, "0%"},
    Builtin{10, "0.00%"},
    Builtin{11, "0.00E+00"},
    Builtin{12, "# ?/?"},
    Builtin{13, "# ?\?/?\?"},
    Builtin{14, "d.m.yyyy"},
    Builtin{15, "d-mmm-yy"},
    Builtin{16, "d-mmm"},
    Builtin{17, "mmm-yy"},
    Builtin{18, "h:mm AM/PM"},
    Builtin{19, "h:mm:ss AM/PM"},
    Builtin{20, "h:mm"},
    Builtin{21, "h:mm:ss"},
    Builtin{22, "d.m.yyyy h:mm"},
    Builtin{37, "#,##0 ;(#,##0)"},
    Builtin{38, "#,##0 ;[Red](#,##0)"},
    Builtin{39, "#,##0.00;(#,##0.00)"},
    Builtin{40, "#,##0.00;[Red](#,##0.00)"},
    Builtin{45, "mm:ss"},
    Builtin{46, "[h]:mm:ss"},
    Builtin{47, "mmss.0"},
    Builtin{48, "##0.0E+0"},
    Builtin{49, "@"},
};

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters in a code are
// left alone.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Splits a code into its ;-separated sections, leaving quoted text and brackets whole.
std::vector<std::string_view> sections(std::string_view code) {
  // There is always at least one section, even for an empty code, so callers may use [0]
  // unchecked. `0;;"a;b"` gives three: `0`, an empty one and `"a;b"`.
  std::vector<std::string_view> out;
  size_t start = 0;
  bool quoted = false;
  int bracket = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      // These three take the next character with them, so an escaped ";" does not split.
      ++i;
    } else if (c == '[') {
      ++bracket;
    } else if (c == ']' && bracket > 0) {
      --bracket;
    } else if (c == ';' && bracket == 0) {
      out.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(code.substr(start));
  return out;
}

// The sections of the codes asked for lately: a sheet asks for the same few codes cell after
// cell, a text column's and a number column's in turn. The views point into the kept copies.
const std::vector<std::string_view>& sectionsOf(std::string_view code) {
  struct Entry {
    std::string code;
    std::vector<std::string_view> split;
    // Tells an unused slot from one that holds the empty code.
    bool ready = false;
  };
  // One cache per thread, so no lock is needed. The reference returned lasts until its slot is
  // filled again, which takes four more codes not in the cache.
  thread_local std::array<Entry, 4> cache;
  thread_local size_t next = 0;
  for (Entry& e : cache)
    if (e.ready && e.code == code) return e.split;
  Entry& e = cache[next];
  // Slots are refilled in turn, whether or not they were used lately.
  next = (next + 1) % cache.size();
  e.code.assign(code);
  // Split from the kept copy and not from the argument, whose characters may be gone by the next
  // call. The array never moves its entries, so the views hold.
  e.split = sections(e.code);
  e.ready = true;
  return e.split;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places, taken from
// its 15 significant digits as Excel does (so 2.675 rounds to 2.68).
struct Digits {
  std::string integer;   // at least "0"
  std::string fraction;  // exactly `decimals` digits
};

Digits roundedDigits(double value, int decimals) {
  value = std::fabs(value);
  Digits d;
  // Infinity and NaN print without an exponent and could not be taken apart below, so they give
  // zeros like 0 itself.
  if (value == 0 || !std::isfinite(value)) {
    d.integer = "0";
    d.fraction.assign(size_t(decimals), '0');
    return d;
  }
  char buf[64];
  // One digit before the point and 14 after it make the 15. 2.675, held as slightly less, prints
  // as 2.67500000000000e+00 and so rounds up at two places.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string_view s(buf, size_t(res.ptr - buf));
  size_t e = s.find('e');
  std::string mantissa;
  for (char c : s.substr(0, e))
    if (c != '.') mantissa += c;
  int exponent = 0;
  // from_chars takes a "-" but no "+", so a plus is stepped over first.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
  // digits[k] has the weight 10^(exponent - k); we keep digits down to 10^-decimals.
  int keep = exponent + 1 + decimals;
  std::string digits = mantissa;
  // The value is below a tenth of the last place and cannot round up to it. With keep == 0 it
  // still can, because the first digit decides.
  if (keep < 0) {
    digits.clear();
  } else if (size_t(keep) < digits.size()) {
    bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
      // Nines turn to zeros as the carry moves left. If it leaves the front, a "1" is put there
      // and the exponent grows: 9.996 at two places goes from "999" to "1000" with exponent 1,
      // which is 10,00. The same path makes 0.006 into 0,01, starting from no digits at all.
      int i = int(digits.size()) - 1;
      while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
      if (i >= 0) {
        ++digits[size_t(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
        ++keep;
      }
    }
  } else {
    // More places are asked for than the 15 digits give; the rest are zeros.
    digits.append(size_t(keep) - digits.size(), '0');
  }
  // Now digits holds every digit from 10^exponent down to 10^-decimals (possibly none).
  int intCount = exponent + 1;
  if (intCount <= 0) {
    d.integer = "0";
    // Zeros stand between the point and the first digit: 0.05 at two places has exponent -2, so
    // one zero goes before the "5". The resize also cuts the row of zeros of a value too small to
    // show.
    std::string frac(size_t(-intCount), '0');
    frac += digits;
    frac.resize(size_t(decimals), '0');
    d.fraction = frac;
  } else {
    d.integer = digits.substr(0, size_t(intCount));
    d.fraction = digits.substr(size_t(intCount));
    d.fraction.resize(size_t(decimals), '0');
  }
  size_t nz = d.integer.find_first_not_of('0');
  d.integer = nz == std::string::npos ? "0" : d.integer.substr(nz);
  return d;
}

// Lets formatSection drop the minus of a value that rounds to nothing.
bool allZero(const Digits& d) {
  return d.integer == "0" && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string group(const std::string& integer) {
  std::string out;
  int n = int(integer.size());
  for (int i = 0; i < n; ++i) {
    // A point goes before each digit that has a multiple of three digits from itself to the end:
    // "1234567" becomes "1.234.567". The test of i keeps it off the front.
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += integer[size_t(i)];
  }
  return out;
}

std::string stripZeros(std::string s) {
  // Without a comma the zeros belong to the integer, and "100" must not become "1".
  if (s.find(',') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

std::string scientific(double value, int decimals, int expDigits, bool plus, bool strip) {
  double a = std::fabs(value);
  int exponent = a == 0 ? 0 : int(std::floor(std::log10(a)));
  Digits m = roundedDigits(a / std::pow(10.0, exponent), decimals);
  // Rounding can push the mantissa to 10: 9.9996 at two places gives "10,00". It is then scaled
  // again with the next exponent and gives 1,00. This also mends a logarithm that came out just
  // below a whole number.
  if (m.integer.size() > 1) {
    ++exponent;
    m = roundedDigits(a / std::pow(10.0, exponent), decimals);
  }
  std::string mant = m.integer;
  if (decimals > 0) mant += "," + m.fraction;
  if (strip) mant = stripZeros(mant);
  std::string e = std::to_string(std::abs(exponent));
  // Pads the exponent to the width in the code: 1234 under 0.00E+00 gives 1,23E+03.
  if (int(e.size()) < expDigits) e.insert(0, size_t(expDigits) - e.size(), '0');
  // A negative exponent shows its minus in either case; the plus appears only if the code asks for
  // it.
  std::string sign = exponent < 0 ? "-" : (plus ? "+" : "");
  return (value < 0 ? "-" : "") + mant + "E" + sign + e;
}

// Excel's General in a column of normal width: at most 11 characters, scientific beyond.
std::string general(double value) {
  if (!std::isfinite(value)) return "#NUM!";
  double a = std::fabs(value);
  if (a == 0) return "0";
  // An integer part of twelve digits no longer fits: 123456789012 gives 1,23457E+11.
  if (a >= 1e11 || a < 1e-9) return scientific(value, 5, 2, true, true);
  int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
  // Ten digits and the comma make the 11 characters. 1234.56789012 has four integer digits, so six
  // places remain, and 1234,567890 loses its last zero.
  int decimals = std::max(0, 10 - intDigits);
  Digits d = roundedDigits(a, decimals);
  std::string s = d.integer;
  if (decimals > 0) s += "," + d.fraction;
  s = stripZeros(s);
  if (s == "0") return "0";
  return (value < 0 ? "-" : "") + s;
}

// Reads the literal of a bracket: "[$€-424]" gives "€"; colours and conditions give nothing.
std::string bracketText(std::string_view inner) {
  if (inner.empty() || inner[0] != '$') return {};
  // Without a dash everything after the "$" is the text; "[$-424]" has nothing before the dash and
  // gives none.
  size_t dash = inner.find('-');
  return std::string(
      inner.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
}

// The first telling character outside quotes and escapes decides: a date letter makes it a date, a
// digit placeholder or an "e" a number. Thus "mmss.0" is a date in spite of its "0". A section
// with neither is no date.
bool isDateSection(std::string_view sec) {
  bool quoted = false;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    if (quoted) {
      quoted = c != '"';
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      size_t end = sec.find(']', i);
      std::string_view inner = sec.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
      // [h], as in [h]:mm:ss, settles it at once; a colour such as [Red] is stepped over.
      if (!inner.empty() &&
          (lower(inner[0]) == 'h' || lower(inner[0]) == 'm' || lower(inner[0]) == 's'))
        return true;
      if (end == std::string_view::npos) return false;
      i = end;
    } else {
      char l = lower(c);
      if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
      if (l == 'e' || c == '0' || c == '#' || c == '?') return false;
    }
  }
  return false;
}

constexpr std::array<std::string_view, 12> kMonths{"januar",    "februar", "marec",    "april",
                                                   "maj",       "junij",   "julij",    "avgust",
                                                   "september", "oktober", "november", "december"};
constexpr std::array<std::string_view, 12> kMonthsShort{"jan", "feb", "mar", "apr", "maj", "jun",
                                                        "jul", "avg", "sep", "okt", "nov", "dec"};
// Begins with Sunday, because formatDate counts its weekday from there.
constexpr std::array<std::string_view, 7> kDays{"nedelja", "ponedeljek", "torek", "sreda",
                                                "četrtek", "petek",      "sobota"};
constexpr std::array<std::string_view, 7> kDaysShort{"ned", "pon", "tor", "sre",
                                                     "čet", "pet", "sob"};

std::string pad2(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Serial day number of the 1900 date system, with Excel's phantom 29 February 1900.
std::string formatDate(double value, std::string_view sec) {
  // Dates end with the year 9999, and negative serials have none; both fill the cell with "#" as
  // Excel does.
  if (value < 0 || value > 2958465.99999) return "#########";
  long days = long(std::floor(value));
  double dayFraction = value - double(days);
  // Rounded to whole seconds, which can reach a full day: 0.999999 gives 86400, so the carry below
  // shows midnight of the next day instead of hour 24.
  long totalSeconds = std::lround(dayFraction * 86400.0);
  if (totalSeconds >= 86400) {
    ++days;
    totalSeconds -= 86400;
  }
  // Serial 0 skips both branches below and so shows as day 0 of January 1900.
  int year = 1900, month = 1, day = 0;
  long unixDays =
      (days < 60 ? days + 1 : days) - 25569;  // serial 0 is 1899-12-30 after the phantom day
  // The calendar has no such day, so it is set by hand and kept out of the conversion.
  if (days == 60) {
    month = 2;
    day = 29;
  } else if (days > 0) {
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    long z = unixDays + 719468;
    // An era is 400 years or 146097 days. Years are counted from March, which puts the leap day at
    // the end of a year.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp is 0 for March, so 10 and 11 are January and February; these belong to the next calendar
    // year, hence the 1 added to the year.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
  }
  // Day 0, 1 January 1970, was a Thursday, hence the 4. The second modulo is needed because %
  // gives a negative remainder for days before 1970.
  int weekday = int(((unixDays + 4) % 7 + 7) % 7);  // 0 is Sunday
  int hour = int(totalSeconds / 3600), minute = int(totalSeconds / 60 % 60),
      second = int(totalSeconds % 60);

  bool ampm = false;
  // Looked for ahead of the output, because the hour usually stands before AM/PM and has to know
  // of it.
  for (size_t i = 0; i + 4 < sec.size() + 1; ++i)
    if (equalsNoCase(sec.substr(i, 5), "AM/PM")) ampm = true;
  std::string out;
  bool lastWasHour = false;
  for (size_t i = 0; i < sec.size();) {
    char c = sec[i];
    char l = lower(c);
    // Only the date letters form runs, whose length picks the form shown; every other character is
    // handled singly.
    size_t run = 1;
    while (i + run < sec.size() && lower(sec[i + run]) == l &&
           std::string_view("dmyhs").find(l) != std::string_view::npos)
      ++run;
    if (c == '"') {
      size_t end = sec.find('"', i + 1);
      out +=
          sec.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      i = end == std::string_view::npos ? sec.size() : end + 1;
      continue;
    }
    if (c == '\\' && i + 1 < sec.size()) {
      out += sec[i + 1];
      i += 2;
      continue;
    }
    if (c == '[') {
      size_t end = sec.find(']', i);
      std::string_view inner = sec.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
      // Elapsed hours include the whole days: 1.5 under [h]:mm:ss gives 36:00:00.
      if (!inner.empty() && lower(inner[0]) == 'h') out += std::to_string(days * 24 + hour);
      i = end == std::string_view::npos ? sec.size() : end + 1;
      continue;
    }
    // Must come before the switch, which would take the "M" for a month.
    if (equalsNoCase(sec.substr(i, 5), "AM/PM")) {
      out += hour < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    // "m" right after an hour or right before seconds means minutes.
    bool minutes = false;
    if (l == 'm') {
      // In "d.m.yyyy h:mm" the first m is followed by y and is the month, the second comes after h
      // and is minutes. In "mm:ss" the s ahead decides.
      size_t next = sec.find_first_not_of(":. ", i + run);
      minutes = lastWasHour || (next != std::string_view::npos && lower(sec[next]) == 's');
    }
    switch (l) {
      case 'y':
        out += run <= 2 ? pad2(year % 100) : std::to_string(year);
        break;
      case 'm':
        if (minutes)
          out += run >= 2 ? pad2(minute) : std::to_string(minute);
        else if (run == 1)
          out += std::to_string(month);
        else if (run == 2)
          out += pad2(month);
        else if (run == 3)
          out += kMonthsShort[size_t(month - 1)];
        else
          out += kMonths[size_t(month - 1)];
        break;
      case 'd':
        if (run == 1)
          out += std::to_string(day);
        else if (run == 2)
          out += pad2(day);
        else if (run == 3)
          out += kDaysShort[size_t(weekday)];
        else
          out += kDays[size_t(weekday)];
        break;
      case 'h': {
        // On the twelve-hour clock both midnight and noon show as 12.
        int h = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += run >= 2 ? pad2(h) : std::to_string(h);
        break;
      }
      case 's':
        out += run >= 2 ? pad2(second) : std::to_string(second);
        break;
      default:
        if (c != '_' && c != '*')
          out += c;
        else
          ++i;  // skip the character that _ and * refer to
        break;
    }
    // The separators leave the mark in place so that it reaches across the ":" in "h:mm"; any
    // other character handled here sets it anew.
    if (l != ':' && l != '.' && l != ' ') lastWasHour = l == 'h';
    i += run;
  }
  return out;
}

// What parseSection learns from one section. Literal text before the first placeholder is
// collected in prefix, later text in suffix, and the number goes between them.
struct NumberSection {
  std::string prefix;
  std::string suffix;
  int intZeros = 0;  // '0' placeholders before the point
  bool hasInteger = false;
  // The fewest places shown, while decAll is the most: "0.0##" has 1 and 3. A "0" after a "#"
  // forces the places before it too, so "0.#0" has 2 and 2.
  int decZeros = 0;  // '0' after the point
  int decAll = 0;    // all placeholders after the point
  bool grouping = false;
  int scale = 0;  // trailing commas: each divides by 1000
  int percent = 0;
  bool exponent = false;
  bool expPlus = false;
  int expDigits = 0;
  bool hasPlaceholder = false;
};

NumberSection parseSection(std::string_view sec) {
  NumberSection s;
  bool afterPoint = false, afterE = false;
  auto text = [&](std::string_view t) { (s.hasPlaceholder ? s.suffix : s.prefix) += t; };
  // What a comma means depends on what follows, so commas wait here: in "#,##0" the "#" makes them
  // grouping, in "0,,.0" the point makes them two divisions by 1000.
  int pendingCommas = 0;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    if (c != ',' && pendingCommas > 0) {
      // Commas between integer placeholders group; commas after the last one scale.
      if ((c == '0' || c == '#' || c == '?') && !afterPoint)
        s.grouping = true;
      else
        s.scale += pendingCommas;
      pendingCommas = 0;
    }
    switch (c) {
      case '"': {
        size_t end = sec.find('"', i + 1);
        text(sec.substr(i + 1,
                        end == std::string_view::npos ? std::string_view::npos : end - i - 1));
        // Stops on the closing quote, which the loop's own step then passes.
        i = end == std::string_view::npos ? sec.size() : end;
        break;
      }
      case '\\':
        if (i + 1 < sec.size()) text(sec.substr(++i, 1));
        break;
      case '_':
        ++i;
        // The blank as wide as the next character becomes one plain blank; the fill of "*" below
        // is left out because there is no column width to fill.
        text(" ");
        break;
      case '*':
        ++i;
        break;
      case '[': {
        size_t end = sec.find(']', i);
        if (end == std::string_view::npos) {
          i = sec.size();
          break;
        }
        text(bracketText(sec.substr(i + 1, end - i - 1)));
        i = end;
        break;
      }
      case '0':
      case '#':
      case '?':
        s.hasPlaceholder = true;
        if (afterE) {
          ++s.expDigits;
        } else if (afterPoint) {
          ++s.decAll;
          if (c != '#') s.decZeros = s.decAll;
        } else {
          s.hasInteger = true;
          if (c != '#') ++s.intZeros;
        }
        break;
      case '.':
        if (!afterE) afterPoint = true;
        break;
      case ',':
        // Commas before the first placeholder or after the point mean nothing and are dropped.
        if (s.hasPlaceholder && !afterPoint) ++pendingCommas;
        break;
      case '%':
        ++s.percent;
        text("%");
        break;
      case 'E':
      case 'e':
        // An "E" is an exponent only after a placeholder and with a sign behind it; otherwise it
        // is a letter of the text.
        if (s.hasPlaceholder && i + 1 < sec.size() && (sec[i + 1] == '+' || sec[i + 1] == '-')) {
          s.exponent = true;
          s.expPlus = sec[i + 1] == '+';
          afterE = true;
          ++i;
        } else {
          text(sec.substr(i, 1));
        }
        break;
      case '@':
        break;
      default:
        text(sec.substr(i, 1));
        break;
    }
  }
  // Commas at the very end have no next character to settle them, and they scale.
  s.scale += pendingCommas;
  return s;
}

// withSign is false when the section was picked for its sign and so writes it in its own way, such
// as with brackets.
std::string formatSection(double value, std::string_view sec, bool withSign) {
  if (equalsNoCase(sec, "General") || sec.empty())
    return withSign ? general(value) : general(std::fabs(value));
  // Has to come before parseSection, which would take the date letters for literal text.
  if (isDateSection(sec)) return formatDate(value, sec);
  NumberSection s = parseSection(sec);
  if (!s.hasPlaceholder) {
    // A section of literal text only, such as "-" for zero.
    size_t g = s.prefix.find("General");
    // With text beside it, as in `General" kg"`, the word was collected like any literal; its
    // seven letters now give way to the number.
    if (g != std::string::npos) s.prefix.replace(g, 7, general(std::fabs(value)));
    return (withSign && value < 0 ? "-" : "") + s.prefix;
  }
  double v = std::fabs(value);
  // 0.125 under "0.0%" becomes 12.5 and shows as 12,5%. Scaling comes before rounding, so that the
  // places asked for apply to the number shown.
  for (int i = 0; i < s.percent; ++i) v *= 100;
  for (int i = 0; i < s.scale; ++i) v /= 1000;
  std::string number;
  bool negative = value < 0;
  if (s.exponent) {
    number = scientific(v, s.decAll, std::max(1, s.expDigits), s.expPlus, false);
  } else {
    Digits d = roundedDigits(v, s.decAll);
    // -0.001 under "0.00" shows as 0,00 without a minus.
    negative = negative && !allZero(d);
    std::string integer = d.integer;
    // Without a "0" before the point an integer part of zero is left out: 0.5 under "#.##" gives
    // ",5".
    if (integer == "0" && s.intZeros == 0) integer.clear();
    if (int(integer.size()) < s.intZeros)
      integer.insert(0, size_t(s.intZeros) - integer.size(), '0');
    // Grouping follows the padding, so that the added zeros are grouped too: 5 under "0,000" gives
    // 0.005.
    number = s.grouping ? group(integer) : integer;
    std::string fraction = d.fraction;
    while (int(fraction.size()) > s.decZeros && fraction.back() == '0') fraction.pop_back();
    // The comma stays even if all the places were dropped: 3 under "0.##" gives "3,".
    if (s.decAll > 0 || sec.find('.') != std::string_view::npos) number += "," + fraction;
  }
  return (withSign && negative ? "-" : "") + s.prefix + number + s.suffix;
}

}  // namespace

std::string FormatNumber(double value, std::string_view formatCode) {
  // A number in a cell formatted as text (typed before the format, or written by another
  // program) shows as under General.
  if (formatCode == "@") return general(value);
  const auto& secs = sectionsOf(formatCode);
  // -5 under "0;(0)" gives (5). If the second section is empty, the first is used and a minus is
  // put before it.
  if (value < 0 && secs.size() >= 2 && !secs[1].empty())
    return formatSection(value, secs[1], false);
  // Zero has its own section only from three on; with fewer it is formatted by the first.
  if (value == 0 && secs.size() >= 3) return formatSection(value, secs[2], false);
  return formatSection(value, secs[0], true);
}

std::string FormatText(std::string_view text, std::string_view formatCode) {
  const auto& secs = sectionsOf(formatCode);
  std::string_view sec;
  // Text belongs to the fourth section, or to a lone one that holds "@". Under any other code it
  // is returned unchanged.
  if (secs.size() >= 4)
    sec = secs[3];
  else if (secs.size() == 1 && secs[0].find('@') != std::string_view::npos)
    sec = secs[0];
  else
    return std::string(text);
  std::string out;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    if (c == '@') {
      out += text;
    } else if (c == '"') {
      size_t end = sec.find('"', i + 1);
      out +=
          sec.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      i = end == std::string_view::npos ? sec.size() : end;
    } else if (c == '\\' && i + 1 < sec.size()) {
      out += sec[++i];
    } else if (c == '_') {
      ++i;
      // Blanks and fills are treated as in parseSection, but a bracket gives no text here.
      out += ' ';
    } else if (c == '*') {
      ++i;
    } else if (c == '[') {
      size_t end = sec.find(']', i);
      i = end == std::string_view::npos ? sec.size() : end;
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view BuiltinFormatCode(int id) {
  // An id not in the table gives an empty view, so callers can tell it from a known one.
  for (const auto& b : kBuiltins)
    if (b.id == id) return b.code;
  return {};
}

int BuiltinFormatId(std::string_view code) {
  // Only codes whose meaning does not follow the machine's locale are reused by id.
  for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 49})
    if (BuiltinFormatCode(id) == code || (id == 0 && equalsNoCase(code, "General"))) return id;
  // No built-in id is negative, so -1 can only mean that the code needs an entry of its own.
  return -1;
}

// Swaps "." and "," so that "#.##0,00" becomes "#,##0.00". Both are exchanged in one pass, since
// replacing one after the other would merge them. Quoted text, characters after a backslash and
// brackets stay as typed, and the length does not change.
std::string FormatCodeFromLocal(std::string_view localCode) {
  std::string out(localCode);
  bool quoted = false;
  int bracket = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\') {
      ++i;
    } else if (c == '[') {
      ++bracket;
    } else if (c == ']' && bracket > 0) {
      --bracket;
    } else if (bracket == 0 && c == '.') {
      c = ',';
    } else if (bracket == 0 && c == ',') {
      c = '.';
    }
  }
  return out;
}

// Only the bare "@" counts; a code with more around it is not treated as the text format.
bool IsTextFormat(std::string_view formatCode) { return formatCode == "@"; }

}  // namespace kelmor::xlsx
