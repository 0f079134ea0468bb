/*
 * Rewrites the references inside formula text in a single pass, without parsing the formula's
 * structure. Strings, brackets, names and operators are copied as written, and each recognised
 * reference goes to a callback that returns its new text; shifting and renaming are two such
 * callbacks over the same walk. A reference is held as one or two ends with 0 for an absent row or
 * column, changed as numbers and written out again with its dollar signs.
 */
#include "xlsx/internal/formula_refs.h"

#include <charconv>
#include <optional>

#include "xlsx/cell_ref.h"

namespace kelmor::xlsx {

namespace {

// "$" belongs to a word so that "$B$7" arrives whole. Bytes from 0x80 up do too, which keeps a
// UTF-8 name in one piece, so that no ASCII tail of it is mistaken for a cell.
bool wordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '$' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// One end of a reference: [$]column[$]row, a bare column or a bare row.
struct RefEnd {
  bool columnAbs = false;
  bool rowAbs = false;
  int column = 0;
  int row = 0;
};

// The whole word has to be used up: "AB12" gives column 28 and row 12, while "AB12x" gives nullopt
// and is later copied as a name.
std::optional<RefEnd> parseEnd(std::string_view w) {
  RefEnd e;
  size_t i = 0;
  if (i < w.size() && w[i] == '$') {
    e.columnAbs = true;
    ++i;
  }
  size_t start = i;
  while (i < w.size() && ((w[i] >= 'A' && w[i] <= 'Z') || (w[i] >= 'a' && w[i] <= 'z'))) {
    // Letters past the third are only counted (to be refused): a long name cannot overflow.
    if (i - start < 3) e.column = e.column * 26 + (upper(w[i]) - 'A' + 1);
    ++i;
  }
  if (i - start > 3 || e.column > kMaxColumn) return std::nullopt;
  if (i == start) e.column = 0;
  if (i < w.size() && w[i] == '$') {
    // Two dollar signs with no letters between them, as in "$$5", form no reference.
    if (e.column == 0 && e.columnAbs) return std::nullopt;
    e.rowAbs = true;
    ++i;
  }
  if (e.column == 0 && e.columnAbs) {
    // "$5": the dollar belongs to the row.
    e.columnAbs = false;
    e.rowAbs = true;
  }
  size_t digits = i;
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
  // At most seven digits, so the number fits an int before it is compared with kMaxRow.
  if (i != w.size() || i - digits > 7) return std::nullopt;
  if (i > digits) {
    if (w[digits] == '0') return std::nullopt;
    std::from_chars(w.data() + digits, w.data() + i, e.row);
    if (e.row > kMaxRow) return std::nullopt;
  } else if (e.rowAbs) {
    // A dollar sign for the row needs digits after it; "B$" is refused.
    return std::nullopt;
  }
  if (e.column == 0 && e.row == 0) return std::nullopt;
  return e;
}

// Column letters come out in upper case, so "b7" is written as "B7" even when it has not moved.
std::string writeEnd(const RefEnd& e) {
  std::string s;
  if (e.column) {
    if (e.columnAbs) s += '$';
    s += ColumnName(e.column);
  }
  if (e.row) {
    if (e.rowAbs) s += '$';
    s += std::to_string(e.row);
  }
  return s;
}

// Applies the change to a reference (one end or a range); false when it no longer exists.
bool shift(RefEnd& a, RefEnd* b, const SheetChange& ch) {
  if (ch.kind == SheetChange::Kind::InsertRows) {
    auto move = [&](RefEnd& e) {
      // A bare column has row 0 and stays. With 2 rows inserted at 5, row 4 stays and row 5
      // becomes 7. A single cell pushed past kMaxRow no longer exists.
      if (e.row && e.row >= ch.at) e.row += ch.count;
      return e.row <= kMaxRow;
    };
    if (!b) return move(a);
    // A range whose end falls off the sheet is cut at the last row.
    if (!move(a)) return false;
    if (!move(*b)) b->row = kMaxRow;
    return true;
  }
  // A lone end is a full cell, since transform passes bare columns and rows on just as ranges, so
  // its column is set.
  if (!b) {
    if (a.column == ch.at) return false;
    if (a.column > ch.at) --a.column;
    return true;
  }
  if (a.column == 0) return true;  // a row range keeps every column
  // When the first column is the deleted one, its neighbour slides into its place and the number
  // stays, while the last end steps back. Deleting column 3 turns C:E (3 to 5) into 3 to 4; for
  // C:C it gives first 3 and last 2, so nothing is left.
  int first = a.column > ch.at ? a.column - 1 : a.column;
  int last = b->column >= ch.at ? b->column - 1 : b->column;
  if (last < first) return false;
  a.column = first;
  b->column = last;
  return true;
}

// The position i is shared with transform, which moves it too. Both methods leave it just behind
// the text they return, and that text is a view into f.
struct Scanner {
  std::string_view f;
  size_t i = 0;

  // Copies a quoted run starting at i (a string literal or a quoted sheet name).
  std::string_view quoted(char q) {
    size_t start = i++;
    while (i < f.size()) {
      if (f[i] == q) {
        // A doubled quote stands for one quote character and does not end the run. A run that is
        // not closed extends to the end of the formula.
        if (i + 1 < f.size() && f[i + 1] == q) {
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      ++i;
    }
    return f.substr(start, i - start);
  }
  std::string_view word() {
    size_t start = i;
    while (i < f.size() && wordChar(f[i])) ++i;
    return f.substr(start, i - start);
  }
};

std::string unquote(std::string_view q) {
  std::string out;
  for (size_t k = 1; k + 1 < q.size(); ++k) {
    out += q[k];
    // Of a doubled apostrophe the second is skipped: 'It''s' becomes It's.
    if (q[k] == '\'' && k + 2 < q.size() && q[k + 1] == '\'') ++k;
  }
  return out;
}

// Walks the formula and hands every reference (with its sheet qualifier, if any) to `visit`,
// which returns its replacement text.
template <typename Visit>
std::string transform(std::string_view formula, Visit visit) {
  std::string out;
  out.reserve(formula.size() + 8);
  Scanner s{formula};
  // Set by a bracketed run and cleared by whatever follows it, so in "[1]Prices!A1+B1" it applies
  // to A1 and not to B1.
  bool external = false;
  while (s.i < formula.size()) {
    char c = formula[s.i];
    if (c == '"') {
      out += s.quoted('"');
      continue;
    }
    if (c == '[') {
      // Brackets nest in table references such as Table1[[#All],[Price]], so the run ends at the
      // bracket that closes the first one.
      int depth = 0;
      size_t start = s.i;
      do {
        if (formula[s.i] == '[')
          ++depth;
        else if (formula[s.i] == ']')
          --depth;
        ++s.i;
      } while (s.i < formula.size() && depth > 0);
      out += formula.substr(start, s.i - start);
      external = true;
      continue;
    }
    std::optional<std::string> sheetText;  // qualifier as written, with the "!"
    std::string sheetName;
    size_t refStart = s.i;
    if (c == '\'') {
      std::string_view q = s.quoted('\'');
      if (s.i < formula.size() && formula[s.i] == '!') {
        ++s.i;
        sheetText = std::string(q) + "!";
        // A workbook name inside the quotes, as in '[1]My Sheet'!A1, remains part of sheetName.
        // Sheet names cannot hold brackets, so it matches no sheet of this workbook.
        sheetName = unquote(q);
      } else {
        out += q;
        external = false;
        continue;
      }
    }
    // No word follows, as at an operator or in 'My Sheet'!#REF!. A qualifier already read is
    // copied from refStart with one more character, so the loop moves on.
    if (s.i >= formula.size() || !wordChar(formula[s.i])) {
      out += formula.substr(refStart, s.i - refStart);
      if (s.i < formula.size()) {
        out += formula[s.i++];
      }
      external = false;
      continue;
    }
    std::string_view w = s.word();
    if (!sheetText && s.i < formula.size() && formula[s.i] == '!') {
      ++s.i;
      sheetText = std::string(w) + "!";
      sheetName = std::string(w);
      if (s.i >= formula.size() || !wordChar(formula[s.i])) {
        out += *sheetText;
        external = false;
        continue;
      }
      w = s.word();
    }
    auto first = parseEnd(w);
    std::optional<RefEnd> second;
    size_t afterFirst = s.i;
    if (first && s.i + 1 < formula.size() && formula[s.i] == ':' && wordChar(formula[s.i + 1])) {
      ++s.i;
      second = parseEnd(s.word());
      bool sameKind = second && (first->column != 0) == (second->column != 0) &&
                      (first->row != 0) == (second->row != 0);
      // In "A1:C" the ends are of different kinds: A1 is treated alone and the scan resumes at the
      // colon.
      if (!sameKind) {
        second.reset();
        s.i = afterFirst;
      }
    }
    bool cell = first && first->column && first->row;
    // A bare column or row is a reference just within a range, so the name "ABC" and the number 5
    // are left alone. A "(" behind it marks a function: LOG10 would otherwise read as column LOG,
    // row 10.
    bool isRef = first && (second || cell) && !(s.i < formula.size() && formula[s.i] == '(');
    if (!isRef) {
      out += formula.substr(refStart, afterFirst - refStart);
      s.i = afterFirst;
      external = false;
      continue;
    }
    out += visit(sheetText, sheetName, external, *first, second ? &*second : nullptr);
    external = false;
  }
  return out;
}

}  // namespace

std::string ShiftFormula(std::string_view formula, const SheetChange& change,
                         std::string_view sheet, bool unqualifiedIsSheet) {
  return transform(formula, [&](const std::optional<std::string>& sheetText,
                                const std::string& sheetName, bool external, RefEnd a, RefEnd* b) {
    std::string prefix = sheetText.value_or("");
    bool ours = !external && (sheetText ? SameSheetName(sheetName, sheet) : unqualifiedIsSheet);
    // shift changes its ends in place, so the second end is copied here, with an empty one
    // standing in when there is none.
    RefEnd bb = b ? *b : RefEnd{};
    // The qualifier stays: with column 2 deleted, Prices!B2 becomes Prices!#REF!.
    if (ours && !shift(a, b ? &bb : nullptr, change)) return prefix + "#REF!";
    return prefix + writeEnd(a) + (b ? ":" + writeEnd(bb) : "");
  });
}

std::string ShiftRangeList(std::string_view sqref, const SheetChange& change) {
  std::string out;
  size_t i = 0;
  while (i < sqref.size()) {
    size_t end = sqref.find(' ', i);
    if (end == std::string_view::npos) end = sqref.size();
    // Each piece is treated as an unqualified reference into the changed sheet, and "#REF!" in the
    // result marks it as gone. Deleting column 2 turns "B1:B3 D4" into "C4".
    std::string piece = ShiftFormula(sqref.substr(i, end - i), change, {}, true);
    if (!piece.empty() && piece.find("#REF!") == std::string::npos) {
      if (!out.empty()) out += ' ';
      out += piece;
    }
    i = end + 1;
  }
  return out;
}

std::string QuoteSheetName(std::string_view name) {
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '.'))
      plain = false;
  // Names such as "AB12" or "TAX" also read as a cell or a column, so they need quotes to be taken
  // as a name.
  if (plain && parseEnd(name)) plain = false;
  if (plain) return std::string(name);
  std::string out = "'";
  for (char c : name) {
    out += c;
    // An apostrophe within the name is doubled, which unquote reverses.
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string RenameSheetInFormula(std::string_view formula, std::string_view oldName,
                                 std::string_view newName) {
  return transform(formula, [&](const std::optional<std::string>& sheetText,
                                const std::string& sheetName, bool external, RefEnd a, RefEnd* b) {
    std::string prefix = sheetText.value_or("");
    // The comparison uses the name without its quotes, so a quoted qualifier matches too. A sheet
    // of the same name in another workbook is left alone.
    if (sheetText && !external && SameSheetName(sheetName, oldName))
      prefix = QuoteSheetName(newName) + "!";
    return prefix + writeEnd(a) + (b ? ":" + writeEnd(*b) : "");
  });
}

bool SameSheetName(std::string_view a, std::string_view b) {
  // Folding ASCII case does not change the length, so names of different length cannot match.
  // Other letters compare byte by byte: "Č" and "č" differ.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace kelmor::xlsx
