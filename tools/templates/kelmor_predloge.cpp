// kelmor-predloge: makes the tender's workbook templates (IMPORT.xlsx, Izvoz.xlsx, abcdef.xlsx,
// abcdef_rek.xlsx) from the base files and Kelmor.ini of a tender folder.
#include <filesystem>
#include <iostream>

#include "data/cp1250.h"
#include "data/proces.h"
#include "data/stolpci.h"
#include "data/vstop_podatki.h"
#include "excel/napaka_zvezka.h"
#include "predloge.h"
#include "xlsx/xlsx_error.h"

using namespace kelmor;
namespace fs = std::filesystem;

namespace {

// Workbooks take UTF-8; captions mark line breaks with "&".
std::string napis(const std::string& cp1250, bool prelomi) {
  // The conversion comes first and the bytes are replaced after it. That works on UTF-8 because
  // "&" is ASCII and can't occur inside a multi-byte character.
  std::string t = cp1250::toUtf8(cp1250);
  for (char& c : t)
    if (c == '&') c = prelomi ? '\n' : ' ';
  return t;
}

// A number of a base field as the workbook takes it: no grouping, "." as decimal point (the
// configuration "?????" exchanges the roles of the two characters, as in the sheet).
std::string stevilka(std::string t, bool zamenjaj) {
  // "1.234,50" becomes "1234.50": the dot is dropped and the comma turns into a dot. With
  // `zamenjaj` the same result comes from "1,234.50". Other characters, such as a minus sign, are
  // copied.
  std::string out;
  const char tisocice = zamenjaj ? ',' : '.', decimalna = zamenjaj ? '.' : ',';
  for (char c : t) {
    if (c == tisocice) continue;
    out += c == decimalna ? '.' : c;
  }
  return out;
}

// Finds the first sheet column bound to the named base field, ignoring case, or gives nullptr. A
// column with Polje of 0 or less has no field and must be skipped before Polja is indexed. The
// pointer leads into s.Stolpci and holds only while that isn't changed.
const StolpecDef* stolpecPolja(const BazaSlot& s, const char* ime) {
  for (const auto& d : s.Stolpci)
    if (d.Polje > 0 && cp1250::equalsNoCase(s.Polja[size_t(d.Polje)].Ime, ime)) return &d;
  return nullptr;
}

int uporaba() {
  std::cerr << "uporaba: kelmor-predloge MAPA [--izhod MAPA]\n"
               "  MAPA: mapa razpisa s Kelmor.ini in Baza/; predloge IMPORT.xlsx, Izvoz.xlsx,\n"
               "  abcdef.xlsx in abcdef_rek.xlsx nastanejo v njej ali v mapi --izhod.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kelmor::PripraviProces();  // a write over the file size limit fails with a message
  fs::path mapa, izhod;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An --izhod without a value fails the first test and, because of its dash, the second, so it
    // ends in the usage text. So does a second folder.
    if (a == "--izhod" && i + 1 < argc)
      izhod = argv[++i];
    else if (!a.empty() && a[0] != '-' && mapa.empty())
      mapa = a;
    else
      return uporaba();
  }
  if (mapa.empty()) return uporaba();
  if (izhod.empty()) izhod = mapa;

  VstopPodatki v;
  // Joining with an empty path leaves a separator at the end, which the line below needs to append
  // "Baza/". Both paths are set before CitajIni is called.
  v.PotExe = (fs::absolute(mapa) / "").string();
  v.PotBaza = v.PotExe + "Baza/";
  v.CitajIni();
  if (!v.ZadnjaNapaka.empty()) {
    std::cerr << "kelmor-predloge: " << cp1250::toUtf8(v.ZadnjaNapaka) << "\n";
    return 1;
  }
  if (v.StBaz < 1 || v.Baze[1].Status != "OK") {
    std::cerr << "kelmor-predloge: razpis v " << mapa.string() << " nima odprte baze\n";
    return 1;
  }
  BazaSlot& s = v.Baze[1];
  const bool ident = v.Ident == "1";
  const bool zamenjaj = v.TestProizvajalec == "?????";
  VsebinaDef(s, ident, [](const std::string& m) {
    std::cerr << "kelmor-predloge: " << cp1250::toUtf8(m) << "\n";
  });

  // The unfiltered sheet shows every base row in order.
  s.VrsticaMap.resize(size_t(s.ROW) + 1);
  // Rows count from 1, which is why the map has ROW + 1 entries and entry 0 isn't set.
  for (int k = 1; k <= s.ROW; ++k) s.VrsticaMap[size_t(k)] = k;

  try {
    std::vector<predloge::UvozStolpec> stolpci;
    // The loop below numbers grid columns from 0, so -999 can't be mistaken for one; it marks a
    // workbook column that no grid column fills.
    std::vector<int> tenderStolpci(6, -999);  // grid columns of workbook columns A..F
    for (int c = 0; c < s.StFix + s.StStolp; ++c) {
      const StolpecDef& d = s.Stolpec(c);
      if (d.XlsStolpec <= 0) continue;
      predloge::UvozStolpec u;
      u.xlsStolpec = d.XlsStolpec;
      u.naslov = napis(d.Naslov, true);
      u.stevilka = d.Polje > 0 && TipStev(s.Polja[size_t(d.Polje)].Tip);
      // The column's own number of decimals wins, 0 included. A negative one means it has none,
      // and the base field's is taken: -1 with a field of 4 decimals gives 4. A column without a
      // field then gets 0.
      u.dec = d.Dec >= 0 ? d.Dec : (d.Polje > 0 ? s.Polja[size_t(d.Polje)].Dec : 0);
      u.sirina = std::max(d.Sirina, 6);
      u.ponudnik = d.XlsStolpec >= 7;
      // Workbook columns count from 1: column 3, which is C, goes to index 2. Columns from 7 on
      // are the bidder's, so they get a heading and a format but no values from the base.
      if (d.XlsStolpec <= 6) tenderStolpci[size_t(d.XlsStolpec - 1)] = c;
      stolpci.push_back(u);
    }
    std::vector<std::vector<std::string>> vrstice;
    vrstice.reserve(size_t(s.ROW));
    for (int k = 1; k <= s.ROW; ++k) {
      std::vector<std::string> vrstica;
      v.B_ReadRow(1, k);
      for (int c : tenderStolpci) {
        // The empty cell has to be added, because UvoznaPredloga places values by their position;
        // leaving it out would move the rest of the row one column to the left.
        if (c == -999) {
          vrstica.emplace_back();
          continue;
        }
        std::string t = cp1250::toUtf8(v.BR_polje(1, "N", c, k));
        const StolpecDef& d = s.Stolpec(c);
        // Only numeric fields are rewritten. In a text field dots and commas are part of the
        // content and must stay.
        if (d.Polje > 0 && TipStev(s.Polja[size_t(d.Polje)].Tip)) t = stevilka(t, zamenjaj);
        vrstica.push_back(t);
      }
      vrstice.push_back(std::move(vrstica));
    }
    // Nothing is written until all rows are read. The workbooks are then saved one after another,
    // so an error in a later one leaves the earlier ones in place.
    fs::create_directories(izhod);
    predloge::UvoznaPredloga(stolpci, vrstice).saveAs(izhod / "IMPORT.xlsx");
    predloge::PrenosPredloga().saveAs(izhod / "Izvoz.xlsx");

    // Offer columns, captions from the sheet's own column table.
    struct Polje {
      const char* ime;
      const char* format;
      double sirina;
      // 0 puts the field in the column after the last one used; any other value is the fixed
      // workbook column.
      int stolpec = 0;
    };
    // Puts the two fixed columns in front, so the first listed field lands in column C. A field
    // that the sheet has no column for still gets its place, with the field name as caption, which
    // keeps the later columns where they belong.
    auto stolpciPonudbe = [&](std::initializer_list<Polje> polja) {
      std::vector<predloge::PonudbaStolpec> out{{"Sklop", "@", 8}, {"P.S.", "@", 6}};
      for (const auto& p : polja) {
        const StolpecDef* d = stolpecPolja(s, p.ime);
        out.push_back({d ? napis(d->Naslov, true) : p.ime, p.format, p.sirina, p.stolpec});
      }
      return out;
    };
    // Both printouts write Razred into column O, which goes when Ident is off.
    constexpr int kRazred = 15;
    std::string naslov = cp1250::toUtf8(s.Naslov);
    auto razclenjena = stolpciPonudbe({{"ArtOpis", "@", 50},
                                       {"EM", "@", 8},
                                       {"Kol_EM_za_leto", "#,##0", 12},
                                       {"Opis", "@", 30},
                                       {"Proizvajalec", "@", 20},
                                       {"Kataloska_stevilka", "@", 16},
                                       {"EM_v_EM_dob", "#,##0", 10},
                                       {"Stopnja_DDV", "0.0", 8},
                                       {"Cena_EM_ne_DDV", "#,##0.0000", 14},
                                       {"Cena_EM_z_DDV", "#,##0.0000", 14},
                                       {"Vred_ne_DDV", "#,##0.00", 16},
                                       {"Vred_z_DDV", "#,##0.00", 16},
                                       {"Razred", "@", 14, kRazred}});
    // 14 is the column of Vred_z_DDV, where the total goes: two fixed columns, then the twelfth
    // listed field. Adding or removing a field ahead of it changes this number.
    predloge::PonudbaPredloga(razclenjena, 14, naslov).saveAs(izhod / "abcdef.xlsx");
    auto rekapitulacija = stolpciPonudbe({{"ArtOpis", "@", 60},
                                          {"EM", "@", 8},
                                          {"Kol_EM_za_leto", "#,##0", 12},
                                          {"Vred_z_DDV", "#,##0.00", 18},
                                          {"Razred", "@", 14, kRazred}});
    // Here Vred_z_DDV is the fourth listed field, so column 6. Razred still stands in column 15,
    // and PonudbaPredloga hides the empty columns 7 to 14 between them.
    predloge::PonudbaPredloga(rekapitulacija, 6, naslov).saveAs(izhod / "abcdef_rek.xlsx");
  } catch (const xlsx::XlsxError& e) {
    std::cerr << "kelmor-predloge: " << BesediloNapakeZvezka(e) << "\n";
    return 1;
  } catch (const std::exception& e) {  // every exception's text is UTF-8
    std::cerr << "kelmor-predloge: " << e.what() << "\n";
    return 1;
  }
  std::cout << "Predloge so v " << izhod.string() << ": IMPORT.xlsx (" << s.ROW
            << " vrstic), Izvoz.xlsx, abcdef.xlsx, abcdef_rek.xlsx\n";
  return 0;
}
