// The workbook layer's failures as the user reads them.
#include "excel/napaka_zvezka.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "data/cp1250.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {
namespace {

using xlsx::XlsxError;
using Vrsta = XlsxError::Kind;

// Checks how a failure of the workbook layer becomes the sentence the user sees. A table pairs
// XlsxError objects with the full Slovenian text expected for them, and one loop runs each pair
// through both wording functions, the UTF-8 one and the one for the screen. The kind picks the
// sentence. For reading and saving failures the errno picks the reason as well, and without an
// errno the layer's English words follow under "Podrobnosti". The rows share nothing but the file
// name, so their order does not matter.
TEST(NapakaZvezka, EachKindIsWordedInSlovenianAndNamesTheFile) {
  // The š in the folder name matters: it is two bytes in UTF-8 and one in cp1250, so a screen text
  // that was converted wrongly, or not at all, differs from the expected one even where the
  // sentence itself is plain ASCII.
  const std::string f = "/razpisi/Bolnišnica/IMPORT_PONUDNIK.xlsx";
  // A new kind or errno needs its own row here. The same errno reads differently by direction:
  // ENOENT is a missing file when reading ("datoteka ne obstaja") but a missing folder when saving
  // ("mapa ne obstaja"), and EACCES and EISDIR also have one wording for each.
  const struct {
    // Printed only when a check fails, to tell which row it was.
    const char* ime;
    // Built from kind, file, reason and an errno that may be left out, or from the reason alone.
    // An error without a file must still give a whole sentence, with no gap where the name would
    // stand.
    XlsxError napaka;
    // The whole text in UTF-8, compared exactly, so the final full stop and the line break before
    // "Podrobnosti" count too.
    std::string besedilo;
  } primeri[] = {
      {"not a workbook",
       XlsxError(Vrsta::NotAWorkbook, f, "not an .xlsx workbook (not a zip archive)"),
       "Datoteka " + f + " ni delovni zvezek Excel (.xlsx)."},
      {"damaged: the layer's words stay for support",
       XlsxError(Vrsta::Damaged, f, "part xl/workbook.xml is missing"),
       "Delovni zvezek " + f +
           " je poškodovan, zato ga ni mogoče prebrati.\nPodrobnosti: part xl/workbook.xml is "
           "missing"},
      {"too large", XlsxError(Vrsta::TooLarge, f, "file is larger than 256 MB"),
       "Delovni zvezek " + f +
           " je prevelik, da bi ga program lahko prebral.\nPodrobnosti: file is larger than 256 "
           "MB"},
      {"encrypted", XlsxError(Vrsta::Encrypted, f, "part xl/workbook.xml is encrypted"),
       "Delovni zvezek " + f +
           " je zaklenjen z geslom za odpiranje: shranite ga brez gesla in poskusite znova."},
      {"unsupported",
       XlsxError(Vrsta::Unsupported, f,
                 "the active sheet (xl/chartsheets/sheet1.xml) is not a "
                 "worksheet"),
       "Delovni zvezek " + f +
           " uporablja možnost, ki je program ne podpira.\nPodrobnosti: the active sheet "
           "(xl/chartsheets/sheet1.xml) is not a worksheet"},
      {"read-only", XlsxError(Vrsta::ReadOnly, f, "the file is read-only; it was not overwritten"),
       "Datoteka " + f + " je samo za branje, zato ni bila prepisana."},
      {"a missing file",
       XlsxError(Vrsta::CannotRead, f, "cannot open: No such file or directory", ENOENT),
       "Datoteke " + f + " ni mogoče prebrati: datoteka ne obstaja."},
      {"a file it may not read",
       XlsxError(Vrsta::CannotRead, f, "cannot open: Permission denied", EACCES),
       "Datoteke " + f + " ni mogoče prebrati: nimate dovoljenja za branje."},
      {"a folder chosen as the file",
       XlsxError(Vrsta::CannotRead, f, "cannot open: Is a directory", EISDIR),
       "Datoteke " + f + " ni mogoče prebrati: to je mapa, ne datoteka."},
      {"reading without an errno", XlsxError(Vrsta::CannotRead, f, "cannot read: Malloc failure"),
       "Datoteke " + f + " ni mogoče prebrati.\nPodrobnosti: cannot read: Malloc failure"},
      {"a full disk",
       XlsxError(Vrsta::CannotSave, f, "cannot save: No space left on device", ENOSPC),
       "Delovnega zvezka " + f + " ni mogoče shraniti: disk je poln."},
      {"a read-only disk",
       XlsxError(Vrsta::CannotSave, f, "cannot save: Read-only file system", EROFS),
       "Delovnega zvezka " + f + " ni mogoče shraniti: disk je samo za branje."},
      {"the quota used up",
       XlsxError(Vrsta::CannotSave, f, "cannot save: Disk quota exceeded", EDQUOT),
       "Delovnega zvezka " + f +
           " ni mogoče shraniti: prostor, ki vam je dodeljen na disku, je porabljen."},
      {"a folder it may not write",
       XlsxError(Vrsta::CannotSave, f, "cannot save: Permission denied", EACCES),
       "Delovnega zvezka " + f + " ni mogoče shraniti: nimate dovoljenja za pisanje v mapo."},
      {"a missing folder",
       XlsxError(Vrsta::CannotSave, f, "cannot save: No such file or directory", ENOENT),
       "Delovnega zvezka " + f + " ni mogoče shraniti: mapa ne obstaja."},
      {"a folder of the file's name",
       XlsxError(Vrsta::CannotSave, f, "cannot save: Is a directory", EISDIR),
       "Delovnega zvezka " + f + " ni mogoče shraniti: na tem mestu je mapa z enakim imenom."},
      {"over the file size limit",
       XlsxError(Vrsta::CannotSave, f, "cannot save: File too large", EFBIG),
       "Delovnega zvezka " + f +
           " ni mogoče shraniti: datoteka bi bila večja, kot jo sistem dovoli."},
      {"a rare errno keeps the system's words",
       XlsxError(Vrsta::CannotSave, f, "cannot save: Device or resource busy", EBUSY),
       "Delovnega zvezka " + f + " ni mogoče shraniti: Device or resource busy."},
      {"saving without an errno",
       XlsxError(Vrsta::CannotSave, f, "cannot write the archive (close): Malloc failure"),
       "Delovnega zvezka " + f +
           " ni mogoče shraniti.\nPodrobnosti: cannot write the archive (close): Malloc failure"},
      {"a bad argument of the program", XlsxError(Vrsta::Other, f, "\"A0\" is not a cell address"),
       "Pri delu z delovnim zvezkom " + f +
           " je prišlo do napake.\nPodrobnosti: \"A0\" is not a cell address"},
      {"a bad argument without a file", XlsxError("row 0 is outside the sheet (1 to 1048576)"),
       "Pri delu z delovnim zvezkom je prišlo do napake.\nPodrobnosti: row 0 is outside the sheet "
       "(1 to 1048576)"},
      {"bytes without a name", XlsxError(Vrsta::NotAWorkbook, "", "not an .xlsx workbook"),
       "Datoteka ni delovni zvezek Excel (.xlsx)."},
  };
  // EXPECT and not ASSERT inside the loop, so one wrong wording does not hide the rows after it.
  for (const auto& c : primeri) {
    EXPECT_EQ(BesediloNapakeZvezka(c.napaka), c.besedilo) << c.ime;
    // The expected text is converted here rather than written twice, which ties the two functions
    // together: the screen text must be the UTF-8 text in cp1250 and nothing else.
    EXPECT_EQ(ZaslonskoBesediloZvezka(c.napaka), cp1250::fromUtf8(c.besedilo)) << c.ime;
  }
}

}  // namespace
}  // namespace kelmor
