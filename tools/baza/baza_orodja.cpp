/*
 * Converts between CSV files and base files, describes a base's layout as text, and generates a
 * synthetic test folder. The conversions meet in a BazaVsebina, whose rows hold strings in the
 * order of its field list, so position alone ties a value to its field. Text changes encoding as
 * it enters or leaves that structure, and a CSV value that cannot be converted exactly stops the
 * import. The exported functions share no state and return an error text, where an empty string
 * means success.
 */
#include "baza_orodja.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "csv.h"
#include "data/baza.h"
#include "data/cp1250.h"
#include "data/tag_text.h"

namespace kelmor::orodja {
namespace {

// UTF-8 -> Windows-1250, refusing what the code page cannot hold.
bool vCp(const std::string& utf8, std::string& out) {
  // On failure out keeps its previous content, because it is assigned only after the check.
  auto t = cp1250::fromUtf8Exact(utf8);
  if (!t) return false;
  out = std::move(*t);
  return true;
}

// Returns an error text, empty on success. std::stoi throws when there are no digits or the number
// does not fit an int, and both cases end in the catch. It stops quietly at trailing characters,
// so pos is compared with the length: "12a" gives pos 2 against size 3 and is refused, though v
// already holds 12 by then.
std::string celo(const std::string& s, int& v) {
  try {
    size_t pos = 0;
    v = std::stoi(s, &pos);
    if (pos != s.size()) return "not a whole number: " + s;
  } catch (...) {
    return "not a whole number: " + s;
  }
  return {};
}

}  // namespace

// The first record is skipped unchecked, so the column order is fixed and header names play no
// part. A failure midway leaves the fields read so far in polja.
std::string PreberiPolja(const std::string& path, std::vector<PoljeOpis>& polja) {
  csv::Tabela t;
  if (auto err = csv::Preberi(path, t); !err.empty()) return err;
  polja.clear();
  for (size_t i = 1; i < t.size(); ++i) {
    const auto& r = t[i];
    // A blank line arrives from csv::Preberi as one empty field.
    if (r.size() == 1 && r[0].empty()) continue;
    const std::string kje = path + ":" + std::to_string(i + 1) + ": ";
    // Four columns are enough; a missing description becomes an empty string below.
    if (r.size() < 4) return kje + "expected name, type, width, decimals, description";
    PoljeOpis p;
    if (!vCp(r[0], p.Ime) || !vCp(r[1], p.Tip) || !vCp(r.size() > 4 ? r[4] : "", p.Opis))
      return kje + "text not representable in Windows-1250";
    if (auto err = celo(r[2], p.Dol); !err.empty()) return kje + err;
    if (auto err = celo(r[3], p.Dec); !err.empty()) return kje + err;
    polja.push_back(p);
  }
  return {};
}

std::string ZapisiPolja(const std::string& path, const std::vector<PoljeOpis>& polja) {
  csv::Tabela t{{"ime", "tip", "dolzina", "decimalke", "opis"}};
  for (const auto& p : polja)
    t.push_back({cp1250::toUtf8(p.Ime), cp1250::toUtf8(p.Tip), std::to_string(p.Dol),
                 std::to_string(p.Dec), cp1250::toUtf8(p.Opis)});
  return csv::Zapisi(path, t);
}

// The field list has to be loaded first because header names are resolved against it. Writing
// starts only after all rows have passed, so bad CSV input returns before bazaPath is used.
std::string IzdelajBazo(const std::string& poljaCsv, const std::string& vrsticeCsv,
                        const std::string& bazaPath) {
  BazaVsebina v;
  if (auto err = PreberiPolja(poljaCsv, v.polja); !err.empty()) return err;
  csv::Tabela t;
  if (auto err = csv::Preberi(vrsticeCsv, t); !err.empty()) return err;
  if (t.empty()) return vrsticeCsv + ": no header line";
  std::vector<int> map;  // CSV column -> field index
  for (const auto& name : t[0]) {
    int found = -1;
    // The search runs on after a match, so with duplicate field names the last one wins.
    for (size_t f = 0; f < v.polja.size(); ++f)
      if (cp1250::equalsNoCase(v.polja[f].Ime, cp1250::fromUtf8(name))) found = static_cast<int>(f);
    if (found < 0) return vrsticeCsv + ": column " + name + " is not in " + poljaCsv;
    map.push_back(found);
  }
  for (size_t i = 1; i < t.size(); ++i) {
    const auto& r = t[i];
    if (r.size() == 1 && r[0].empty()) continue;
    // map has one entry per header column, so this check also keeps map[c] within bounds below.
    if (r.size() != map.size())
      return vrsticeCsv + ":" + std::to_string(i + 1) + ": " + std::to_string(r.size()) +
             " values, the header has " + std::to_string(map.size());
    // Sized by the field list, not the CSV, so fields without a column stay empty strings. With
    // fields A, B, C and the header C,A, map is {2, 0} and the line x,y becomes {y, empty, x}.
    std::vector<std::string> row(v.polja.size());
    for (size_t c = 0; c < r.size(); ++c)
      if (!vCp(r[c], row[static_cast<size_t>(map[c])]))
        return vrsticeCsv + ":" + std::to_string(i + 1) +
               ": text not representable in Windows-1250";
    v.vrstice.push_back(std::move(row));
  }
  if (auto err = ZapisiBazo(bazaPath, v); !err.empty()) return bazaPath + ": " + err;
  return {};
}

std::string BazaVCsv(const std::string& bazaPath, const std::string& csvPath) {
  BazaVsebina v;
  if (auto err = PreberiBazo(bazaPath, v); !err.empty()) return err;
  // Starts with one empty record, which receives the header names.
  csv::Tabela t(1);
  for (const auto& p : v.polja) t[0].push_back(cp1250::toUtf8(p.Ime));
  for (const auto& r : v.vrstice) {
    std::vector<std::string> row;
    for (const auto& val : r) row.push_back(cp1250::toUtf8(val));
    t.push_back(std::move(row));
  }
  // A csvPath of "-" sends the table to standard output.
  return csv::Zapisi(csvPath, t);
}

std::string Opis(const std::string& bazaPath, std::string& out) {
  BazaVsebina v;
  std::string header;
  if (auto err = PreberiBazo(bazaPath, v, &header); !err.empty()) return err;
  out = "File: " + bazaPath + "\nHeader:\n";
  for (const char* key :
       {"DOL", "COL", "ROW", "FIRMA", "DS", "KONTAKT", "DAT_INI", "DAT_ZAK", "VERZIJA"}) {
    // Reset for each key: v1 still 0 after the lookup counts as missing, whereas an empty val with
    // v1 set prints as blank.
    int v1 = 0, v2 = 0;
    const std::string val = NajdiSTRINGV1V2(header, key, v1, v2);
    out += std::string("  ") + key + " = " + (v1 ? cp1250::toUtf8(val) : "(missing)") + "\n";
  }
  out += "Fields:\n";
  char line[512];
  std::snprintf(line, sizeof line, "  %3s %-22s %-9s %6s %6s %4s  %s\n", "#", "name", "type",
                "start", "width", "dec", "description");
  out += line;
  // Start positions count from 1 and follow from the widths: widths 10 and 40 give starts 1 and
  // 11.
  int zac = 1, n = 0;
  for (const auto& p : v.polja) {
    std::snprintf(line, sizeof line, "  %3d %-22s %-9s %6d %6d %4d  %s\n", ++n,
                  cp1250::toUtf8(p.Ime).c_str(), cp1250::toUtf8(p.Tip).c_str(), zac, p.Dol, p.Dec,
                  cp1250::toUtf8(p.Opis).c_str());
    out += line;
    zac += p.Dol;
  }
  out += "Rows: " + std::to_string(v.vrstice.size()) + "\n";
  return {};
}

// The rows limit counts lot headings as well as items, and the last lot is cut short to meet it.
// With 200 rows, lot 1 takes a heading and 187 items, leaving a heading and 11 items for lot 2.
std::string SinteticniRazpis(const std::string& dir, int rows,
                             const std::vector<PoljeOpis>& polja) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(dir) / "Baza", ec);
  if (ec) return "cannot create " + dir + "/Baza: " + ec.message();

  std::map<std::string, size_t> idx;
  for (size_t f = 0; f < polja.size(); ++f) idx[cp1250::upper(polja[f].Ime)] = f;
  // Names absent from polja are ignored, so a shorter field list still works and simply carries
  // fewer values. Both sides are uppercased, which makes the lookup ignore case.
  auto set = [&](std::vector<std::string>& row, const char* name, const std::string& value) {
    auto it = idx.find(cp1250::upper(name));
    if (it != idx.end()) row[it->second] = value;
  };

  BazaVsebina v;
  v.polja = polja;
  int lot = 0;
  const std::string zavihki[] = {"01", "02", "03", "04", "05", "06", "07", "08"};
  while (static_cast<int>(v.vrstice.size()) < rows) {
    ++lot;
    // Lots cycle through the eight codes starting at the second: lot 1 gets "02", lot 7 "08" and
    // lot 8 "01".
    const std::string area = zavihki[lot % 8];
    std::vector<std::string> head(polja.size());
    set(head, "Sklop", std::to_string(lot));
    set(head, "jar_p_zavihek", area);
    set(head, "ArtOpis", W("SKLOP " + std::to_string(lot) + ": SINTETIČNI MATERIAL"));
    v.vrstice.push_back(head);
    // The product is taken modulo 51 before the addition, so lot 1 gives 150 + 37 = 187 items and
    // lot 2 gives 150 + 74 % 51 = 173. Sizes vary between lots but repeat on every run.
    const int items = 150 + lot * 37 % 51;  // 150 .. 200 items
    for (int i = 1; i <= items && static_cast<int>(v.vrstice.size()) < rows; ++i) {
      std::vector<std::string> row(polja.size());
      char sub[8];
      std::snprintf(sub, sizeof sub, "%02d", i);
      set(row, "Sklop", std::to_string(lot));
      set(row, "Sklop_N", sub);
      set(row, "jar_p_zavihek", area);
      set(row, "ArtOpis",
          W("Pripomoček št. " + std::to_string(i) + " sklopa " + std::to_string(lot) +
            ", sterilno, za enkratno uporabo"));
      set(row, "JAR_P_ZAHTEVA",
          W("Zahteve za postavko " + std::to_string(i) +
            ": oznaka CE, navodila v slovenščini, rok uporabe 12 mesecev."));
      set(row, "Kol_EM_za_leto", std::to_string(100 * (1 + i % 9)));
      set(row, "EM", "kos");
      // Lots 1, 4, 7 are fully priced, lots 2, 5, 8 only on even items, and lots 3, 6, 9 not at
      // all.
      const bool priced = lot % 3 == 1 || (lot % 3 == 2 && i % 2 == 0);
      if (priced) {
        set(row, "Opis", "Produkt " + std::to_string(lot) + "/" + std::to_string(i));
        set(row, "Kataloska_stevilka", "KAT-" + std::to_string(lot * 1000 + i));
        set(row, "Razred", "ID" + std::to_string(i));
        set(row, "Proizvajalec", "Proizvajalec d.o.o.");
        set(row, "EM_v_EM_dob", "10");
        set(row, "Cena_EM_ne_DDV", "1,5000");
        set(row, "Stopnja_DDV", "22,0");
        set(row, "Cena_EM_z_DDV", "1,8300");
        set(row, "Cena_EM_ne_DDV_pop", "1,5000");
        set(row, "Cena_EM_z_DDV_pop", "1,8300");
        set(row, "Vred_ne_DDV", "150,00");
        set(row, "Vred_z_DDV", "183,00");
      }
      v.vrstice.push_back(std::move(row));
    }
  }
  if (auto err = ZapisiBazo((fs::path(dir) / "Baza" / "SINT.baz").string(), v); !err.empty())
    return err;

  // These texts are plain ASCII, the same bytes in UTF-8 and Windows-1250, so they need no
  // conversion.
  BazaVsebina cbz;
  cbz.polja = {{"Sifra", "varchar", 10, 0, "Sifra"}, {"Naziv", "varchar", 40, 0, "Naziv"}};
  cbz.vrstice = {{"CBZ0001", "Natrijev klorid"}};
  if (auto err = ZapisiBazo((fs::path(dir) / "Baza" / "CBZ.baz").string(), cbz); !err.empty())
    return err;

  // The names in the BAZA and CBZ tags are the stems of the two files written above, and the codes
  // 01 to 08 match the zavihki values placed in the rows, so these must change together.
  std::ofstream ini(fs::path(dir) / "Kelmor.ini", std::ios::binary | std::ios::trunc);
  ini << W("<%Tip=POM%>\r\n<%Naziv=Sintetični razpis " + std::to_string(rows) +
           " vrstic%>\r\n"
           "<%Ident=1%>\r\n<%Rekap=D%>\r\n<%DatumOD=01.02.2027%>\r\n<%DatumDO=28.02.2027%>\r\n"
           "<%DOLGIOPIS=DD%>\r\n<%BAZA=SINT % SINTETIČNI MATERIAL%>\r\n<%CBZ=CBZ%>\r\n"
           "<%ZAVIHKI%>\r\nIGLE - 01\r\nRESPIRATORNA TERAPIJA - 02\r\n"
           "ZAŠČITA ZA OSEBJE IN BOLNIKA - 03\r\nKATETRI - 04\r\nCEVI - 05\r\n"
           "FILTRI IN KONEKTI - 06\r\nEMBALAŽA LONČKI IN STEKLENIČKE - 07\r\nRAZNO - 08\r\n");
  // Flushing first makes this test catch buffered write errors as well as a failed open.
  if (!ini.flush()) return "cannot write " + dir + "/Kelmor.ini";
  return {};
}

}  // namespace kelmor::orodja
