/*
 * Converts between a table held in memory and the fixed-width base file. Writing first checks and
 * assembles the complete image in memory, then puts it on disk under a temporary name and renames
 * it, so rejected content never touches the target. Reading goes through the VstopPodatki loader
 * and cuts each row by the loaded field positions. Errors come back as text, with an empty string
 * for success.
 */
#include "base_writer.h"

#include <cstdio>
#include <fstream>

#include "baza.h"
#include "cp1250.h"
#include "vstop_podatki.h"

namespace kelmor {
namespace {

std::string blok(const std::string& text) { return FixDol(text, kDolBloka); }

// '#' separates the parts of a POL tag and "<%" and "%>" delimit it, so none of them may occur
// inside a part.
bool lomiOznako(const std::string& s) {
  return s.find('#') != std::string::npos || s.find("%>") != std::string::npos ||
         s.find("<%") != std::string::npos;
}

}  // namespace

// On an error `bytes` may hold a partly built image; use it only when the result is empty.
std::string SestaviBazo(const BazaVsebina& v, std::string& bytes) {
  bytes.clear();
  const int col = static_cast<int>(v.polja.size());
  if (col > kMaxPolj) return "too many fields: " + std::to_string(col);
  if (v.vrstice.size() > static_cast<size_t>(kMaxVrstic))
    return "too many rows: " + std::to_string(v.vrstice.size());
  int dol = 0;
  for (const auto& p : v.polja) {
    if (p.Dol < 0) return "negative width of field " + p.Ime;
    dol += p.Dol;
  }
  if (dol > kMaxDol) return "row too long: " + std::to_string(dol) + " bytes";

  const std::string header = "<%DOL=" + std::to_string(dol) + "%><%COL=" + std::to_string(col) +
                             "%><%ROW=" + std::to_string(v.vrstice.size()) +
                             "%><%FIRMA=%><%DS=%><%KONTAKT=%><%DAT_INI=%><%DAT_ZAK=%>"
                             "<%VERZIJA=%>";
  bytes += blok(header);
  // Positions count from 1 and follow from the widths: fields of 5 and 3 bytes start at 1 and 6,
  // and DOL is 8.
  int zac = 1;
  for (const auto& p : v.polja) {
    if (p.Ime.empty() || lomiOznako(p.Ime) || lomiOznako(p.Tip) || lomiOznako(p.Opis))
      return "field name, type or description breaks its tag: " + cp1250::toUtf8(p.Ime);
    const std::string pol = "<%POL=" + p.Ime + "#" + p.Tip + "#" + std::to_string(zac) + "#" +
                            std::to_string(p.Dol) + "#" + std::to_string(p.Dol) + "#" +
                            std::to_string(p.Dec) + "#" + p.Opis + "#%>";
    // FixDol would silently cut a longer definition and lose its closing "%>".
    if (pol.size() > static_cast<size_t>(kDolBloka))
      return "definition of field " + cp1250::toUtf8(p.Ime) + " is longer than a block";
    bytes += blok(pol);
    zac += p.Dol;
  }
  size_t r = 0;
  for (const auto& row : v.vrstice) {
    ++r;
    if (row.size() > v.polja.size())
      return "row " + std::to_string(r) + " has more values than there are fields";
    for (size_t f = 0; f < v.polja.size(); ++f) {
      const PoljeOpis& p = v.polja[f];
      // A row shorter than the field list gets blanks for the rest; outer blanks are trimmed
      // before the width is checked.
      const std::string val = f < row.size() ? cp1250::trim(row[f]) : std::string();
      if (val.size() > static_cast<size_t>(p.Dol))
        return "row " + std::to_string(r) + ": value of " + cp1250::toUtf8(p.Ime) +
               " is wider than its " + std::to_string(p.Dol) +
               " characters: " + cp1250::toUtf8(val);
      // In a width of 5, "12" becomes "   12" for a numeric type and "12   " otherwise. Rows
      // follow each other without separators, so every value must fill its width exactly.
      bytes += FixDol(val, p.Dol, TipStev(p.Tip) ? "L" : "");
    }
  }
  return {};
}

std::string ZapisiBazo(const std::string& path, const BazaVsebina& v) {
  std::string bytes;
  if (std::string err = SestaviBazo(v, bytes); !err.empty()) return err;
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // too.
    if (!out.flush()) {
      out.close();
      std::remove(tmp.c_str());
      return "cannot write " + tmp;
    }
  }
  // The inner scope has closed the stream by now, so the complete file is what takes the target's
  // name.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return "cannot rename " + tmp + " to " + path;
  }
  return {};
}

std::string PreberiBazo(const std::string& path, BazaVsebina& v, std::string* header) {
  VstopPodatki d;
  d.StBaz = 1;
  d.Baze[1].Vrsta = "SG";
  d.Baze[1].Ime = path;
  // A failed load returns before `v` or `header` is changed.
  if (!d.NapolniBazo(1)) return cp1250::toUtf8(d.ZadnjaNapaka);
  BazaSlot& s = d.Baze[1];
  if (header) *header = d.BR(s, 0, kDolBloka);
  v.polja.clear();
  v.vrstice.clear();
  for (int f = 1; f <= s.StPolj; ++f) {
    const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
    v.polja.push_back({p.Ime, p.Tip, p.Dol, p.Dec, p.Opis});
  }
  for (int r = 1; r <= s.ROW; ++r) {
    const std::string& row = d.BR(s, d.SeekLok(1, r), s.DOL);
    std::vector<std::string> vals;
    for (int f = 1; f <= s.StPolj; ++f) {
      const PoljeDef& p = s.Polja[static_cast<size_t>(f)];
      // Zac is 1-based, substr 0-based. Trimming drops the padding, which SestaviBazo restores
      // from the field's type and width.
      vals.push_back(
          cp1250::trim(row.substr(static_cast<size_t>(p.Zac - 1), static_cast<size_t>(p.Dol))));
    }
    v.vrstice.push_back(std::move(vals));
  }
  return {};
}

}  // namespace kelmor
