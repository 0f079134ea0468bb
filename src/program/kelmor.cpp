/*
 * Joins the two windows, the settings, the report panel and the workbook features into one program
 * object and forwards the few events that concern several of them. FormCreate must run once the
 * object is built: it starts the entry window, then the sheet, and reads the settings last.
 */
#include "program/kelmor.h"

#include "data/cp1250.h"
#include "excel/xls_koraki.h"

namespace kelmor {

// Members are built in the order of their declaration, so m_vstop receives m_delaj before that
// object exists: its constructor may keep the reference but not use it.
KELMOR::KELMOR(Zaslon& zaslon, VstopOkna& okna, const std::string& nastavitve)
    : m_zaslon(zaslon),
      m_potNastavitev(Nastavitve::Pot(nastavitve)),
      m_zaslonLista(zaslon),
      m_vstop(zaslon, okna, m_delaj, *this),
      m_delaj(m_vstop, m_zaslonLista),
      m_zascita(m_vstop, zaslon, m_nastavitve),
      m_izvozXls(m_vstop, m_delaj, zaslon, m_zaslonLista),
      m_uvozXls(m_vstop, m_delaj, m_porocilo, zaslon, m_zaslonLista) {}

KELMOR::~KELMOR() = default;

void KELMOR::FormCreate(const std::string& parameter, const std::string& mapa) {
  m_vstop.FormCreate(parameter, mapa);
  m_delaj.FormCreate();
  // A broken settings file leaves every setting at its default; the user is told once.
  const std::string napaka = m_nastavitve.Beri(m_potNastavitev);
  if (!napaka.empty()) m_zaslon.Sporocilo(cp1250::fromUtf8(napaka));
}

void KELMOR::BitBtn5Click() {
  m_porocilo.Viden = false;
  m_delaj.SG_TEMPLATE_POM.SetFocus();
  m_zaslon.Osvezi();
}

void KELMOR::MemoImportDblClick() {
  const std::string pot = m_vstop.PotExe + "Import.txt";
  const std::string napaka = m_porocilo.Shrani(pot);
  if (!napaka.empty()) {
    m_zaslon.SporociloLevoZgoraj(cp1250::fromUtf8(napaka + ":Ne morem odpreti " + pot + " !!!"));
    return;
  }
  DatRun(m_zaslon, m_vstop.PotExe, "Import.txt", "");
}

void KELMOR::XlsZasciti() { m_zascita.XlsZasciti(); }

}  // namespace kelmor
