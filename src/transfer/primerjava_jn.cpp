/*
 * Builds the comparison workbook from the offers stored in the procurement database and opens it.
 * The target file is tested first, then the database is reached through m_prenos, whose suffix and
 * tender id choose the offers. Failures end in a message and an empty path.
 */
#include "transfer/primerjava_jn.h"

#include "data/cp1250.h"
#include "data/sporocilo.h"
#include "excel/napaka_zvezka.h"
#include "excel/primerjava.h"
#include "excel/xls_koraki.h"
#include "transfer/zbirka_jn.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {

PrimerjavaJN::PrimerjavaJN(VstopPodatki& vstop, PrenosVBazo& prenos, Zaslon& zaslon)
    : m_vstop(vstop), m_prenos(prenos), m_zaslon(zaslon) {}

std::string PrimerjavaJN::PrimerjavaPonudbClick() {
  const std::string cilj = m_vstop.PotExe + kDatoteka;
  // A non-empty answer is the reason the file cannot be written; testing it here spares the user a
  // password prompt and the reading of all offers.
  if (const std::string zakaj = ZaklenjenaZaPisanje(cilj); !zakaj.empty()) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(
        cp1250::fromUtf8("Primerjave ponudb ni mogoče zapisati v " + cilj + ": " + zakaj + "."));
    return {};
  }
  std::unique_ptr<BazaJN> baza = m_prenos.Povezi();
  if (!baza) return {};
  const std::string pripona = cp1250::toUtf8(m_prenos.Edit39);
  const std::string povpID = cp1250::toUtf8(m_prenos.Edit40);
  auto neNaredi = [&](const std::string& zakaj) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(W("Primerjave ponudb ni mogoče narediti:\n") + zakaj);
    return std::string();
  };
  try {
    // Ends with the try block, so it is already gone when a handler shows its message or the
    // workbook is opened.
    Zaposlenost z(m_zaslon);
    std::vector<PonudbaPrimerjave> ponudbe = PonudbeIzBazeJN(*baza, pripona, povpID);
    if (ponudbe.empty()) {
      m_zaslon.Sporocilo(W("V bazi JN (tabele " + TabelaGlaveJN(pripona) +
                           ") ni ponudb za PovpID=" + povpID + "."));
      return {};
    }
    PrimerjavaPonudb(std::move(ponudbe)).Zapisi(cilj);
  } catch (const xlsx::XlsxError& e) {
    return neNaredi(ZaslonskoBesediloZvezka(e));
  } catch (const std::exception& e) {
    return neNaredi(ZaslonskoBesedilo(e));
  }
  DatRun(m_zaslon, m_vstop.PotExe, kDatoteka, "");
  return cilj;
}

}  // namespace kelmor
