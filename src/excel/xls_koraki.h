#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmor::xlsx {
class Workbook;
}

namespace kelmor {

class TKELMOR_DELAJ;
class Zaslon;

// The steps every workbook feature shares: cell addresses, file names, preparing the target
// from its template in the tender folder, the write test, formatted writes, the IDENT column
// and showing the finished file. Texts for the screen and the grid are Windows-1250; paths are
// UTF-8.

// A1-style address of one cell, row and column counted from 1: (1, 27) gives "AA1".
std::string CellRC(int row, int column);

// The text without blanks, ",", "." and "/"; every other character stays, in order.
std::string BrezSpecChar(std::string_view text);

// Opens `mapa` + `datoteka` with the desktop's program for it; when that fails,
// "Ne morem odpreti " + `datoteka` at the top-left corner of the screen. `parametri` are
// accepted for the callers' sake; the desktop's opener takes none.
void DatRun(Zaslon& zaslon, const std::string& mapa, const std::string& datoteka,
            const std::string& parametri);

// Formatted write of one cell: the value as typed text (a number text becomes a number), bold,
// the font size when `velikost` > 0, the palette fill `barva` when > 0, no wrap, top aligned.
// `besedilo` is Windows-1250.
void PisiCelico(xlsx::Workbook& wb, int vrstica, int stolpec, std::string_view besedilo,
                int barva = 0, double velikost = 0);

// Without the IDENT switch, deletes the first column of row 1 (among columns 1 to 100) whose
// trimmed, upper-cased text is "IDENT"; with it, nothing happens.
void BrisiIdent(xlsx::Workbook& wb, bool identNacin);

// True when `datoteka` (a path in `potExe`) is one of the tender's templates or the bidder's
// import workbook, compared without regard to case: no run may delete or overwrite those.
bool JeZascitena(const std::string& potExe, const std::string& datoteka);

// File preparation: deletes an existing `cilj` and copies `predloga` to it (never over an
// existing file). A target that names a template (JeZascitena, or `predloga` itself) is
// refused untouched, and so is an existing target open in LibreOffice or read-only
// (ZaklenjenaZaPisanje; "Dostop do " + cilj + " ni mogoČ !"). False, after a beep and
// "Datoteka " + cilj + " ni dostopna !" through SMMoj, when any of this fails.
bool PripraviDatoteko(TKELMOR_DELAJ& delaj, Zaslon& zaslon, const std::string& potExe,
                      const std::string& predloga, const std::string& cilj);

// Why `cilj` cannot be written now ("" when it can): the file or its folder is read-only, or
// LibreOffice has it open (its lock file ".~lock." + name + "#" beside it).
std::string ZaklenjenaZaPisanje(const std::string& cilj);

// Opens the prepared target and runs the write test (saving it back at once). A target that
// does not open as a workbook shows why (ZaslonskoBesediloZvezka) through SMMoj; one that cannot be
// written gives a beep and "Dostop do " + cilj + " ni mogoČ !" through SMMoj. nullopt then.
std::optional<xlsx::Workbook> OdpriZaPisanje(TKELMOR_DELAJ& delaj, Zaslon& zaslon,
                                             const std::string& cilj);

}  // namespace kelmor
