// One text contract: whatever raised a failure, the screen shows the tender folder's name intact.
#include "data/sporocilo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "excel/napaka_zvezka.h"
#include "razpis.h"
#include "xlsx/workbook.h"

namespace kelmor {
namespace {

using test::Razpis;
using Vstop = test::VstopRazpisa;

// The screen text (Windows-1250) of what went wrong in the tender folder.
template <class F>
std::string ZaslonPoNapaki(F&& korak) {
  // A step that does not throw hands back its own string. The steps below return an empty one, so
  // a failure that is not raised turns up as a missing folder name and fails the test.
  try {
    return korak();
  } catch (const std::exception& e) {
    return ZaslonskoBesedilo(e);
  }
}

// Each case yields its message as Windows-1250 bytes, whether the code stored it, returned it or
// threw it. The loop converts that to UTF-8 once and looks for the UTF-8 path, so a message with a
// wrongly encoded "š" would not match.
TEST(Sporocilo, EveryFailureShowsTheFolderWithItsSlovenianLetters) {
  struct Primer {
    const char* ime;
    std::function<std::string(Razpis&)> napaka;  // Windows-1250, for the screen
  } primeri[] = {
      {"Kelmor.ini missing",
       [](Razpis& r) {
         Vstop v(r);
         v.CitajIni();
         return v.ZadnjaNapaka;
       }},
      {"a base shorter than its header",
       [](Razpis& r) {
         r.ini("<%BAZA=A%>");
         r.datoteka("Baza/A.baz", "<%DOL=10%>");
         Vstop v(r);
         v.CitajIni();
         return v.ZadnjaNapaka;
       }},
      {"a row the base does not have",
       [](Razpis& r) {
         r.ini("<%BAZA=A%>");
         r.baza("A", test::MalaPolja(), {{"1", ""}});
         Vstop v(r);
         v.CitajIni();
         // Row 1 of the view now points to row 7 of a base created with a single row, so
         // B_ReadRow(1, 1) has nothing to read and must throw.
         v.Baze[1].VrsticaMap = {0, 7};
         return ZaslonPoNapaki([&] {
           v.B_ReadRow(1, 1);
           return std::string();
         });
       }},
      {"a header value that would not fit",
       [](Razpis& r) {
         r.ini("<%BAZA=A%>");
         r.baza("A", test::MalaPolja(), {});
         Vstop v(r);
         v.CitajIni();
         // PopraviPolje reports through its return value, so this case needs no catching wrapper.
         return v.PopraviPolje(1, 0, std::string(500, 'F'), "FIRMA");
       }},
      {"a broken workbook",
       [](Razpis& r) {
         r.datoteka("IMPORT_PONUDNIK.xlsx", "PK not really a workbook");
         return ZaslonPoNapaki([&] {
           xlsx::Workbook::open(r.pot() + "IMPORT_PONUDNIK.xlsx");
           return std::string();
         });
       }},
      {"a broken workbook as the features word it",
       [](Razpis& r) {
         r.datoteka("IMPORT_PONUDNIK.xlsx", "PK not really a workbook");
         // Only XlsxError is caught here, because ZaslonskoBesediloZvezka words that type. Another
         // exception would leave the lambda and fail the test.
         try {
           xlsx::Workbook::open(r.pot() + "IMPORT_PONUDNIK.xlsx");
         } catch (const xlsx::XlsxError& e) {
           return ZaslonskoBesediloZvezka(e);
         }
         return std::string();
       }},
      {"a file call of the standard library",
       [](Razpis& r) {
         return ZaslonPoNapaki([&] {
           // IMPORT.xlsx was not put in this folder, so copy_file throws
           // std::filesystem::filesystem_error.
           std::filesystem::copy_file(r.pot() + "IMPORT.xlsx", r.pot() + "IMPORT_PONUDNIK.xlsx");
           return std::string();
         });
       }},
  };
  for (const auto& c : primeri) {
    // A new folder for each case keeps the files of one failure from hiding or causing the next.
    Razpis r("Bolnišnica Golnik");
    const std::string prikazano = cp1250::toUtf8(c.napaka(r));
    EXPECT_NE(prikazano.find(r.pot()), std::string::npos) << c.ime << ": " << prikazano;
    EXPECT_NE(prikazano.find("Bolnišnica Golnik/"), std::string::npos) << c.ime;
  }
}

TEST(Sporocilo, TypedTextIsKeptOrRefusedNeverGuessed) {
  struct Primer {
    const char* ime;
    const char* utf8;
    // The first literal is split after \xC8 because a hex escape takes in every hex digit that
    // follows, and "a" is one.
    const char* cp1250;  // nullptr: refused
    const char* sporocilo;
  } primeri[] = {
      {"Slovenian letters", "Čaša št. 2",
       "\xC8"
       "a\x9A"
       "a \x9A"
       "t. 2",
       ""},
      {"euro sign of the code page", "5 €", "5 \x80", ""},
      {"empty", "", "", ""},
      {"a snowman", "Maska ☃", nullptr, "znaka U+2603 ni v naboru znakov Windows-1250"},
      {"a character of a plane beyond", "Igla 😀", nullptr, "znaka U+1F600"},
      {"broken UTF-8", "Igla \xC3", nullptr, "besedilo ni veljavno"},
  };
  for (const auto& c : primeri) {
    // The starting value tells an untouched output from a written one: an accepted empty text must
    // replace it with "", a refused text must leave it.
    std::string t = "prej";
    const std::string napaka = cp1250::toUtf8(PreveriVnos(c.utf8, t));
    if (c.cp1250) {
      EXPECT_EQ(napaka, "") << c.ime;
      EXPECT_EQ(t, c.cp1250) << c.ime;
    } else {
      EXPECT_NE(napaka.find(c.sporocilo), std::string::npos) << c.ime << ": " << napaka;
      // A question mark would mean that the conversion had replaced the character instead of
      // naming its code point.
      EXPECT_EQ(napaka.find('?'), std::string::npos) << c.ime;
      EXPECT_EQ(t, "prej") << c.ime << ": a refused text changes nothing";
    }
  }
}

}  // namespace
}  // namespace kelmor
