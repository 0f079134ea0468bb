/*
 * Starts the transfer from the sheet: it checks that there are rows and that the view is
 * unfiltered, connects, prepares the tables when the database is SQLite, and hands over to
 * PrenosJN. The cheap checks come first, so nobody is asked for a password for a transfer that
 * cannot start. The connection lives for one call, while an accepted password is kept in m_geslo
 * for the next.
 */
#include "transfer/prenos_v_bazo.h"

#include "data/cp1250.h"
#include "sheet/dolgo_delo.h"
#include "transfer/qt_baza_jn.h"

namespace kelmor {

PrenosVBazo::PrenosVBazo(TKELMOR_DELAJ& delaj, PanelImport& porocilo, Zaslon& zaslon,
                         const Nastavitve& nastavitve)
    : m_delaj(delaj), m_porocilo(porocilo), m_zaslon(zaslon), m_nastavitve(nastavitve) {}

void PrenosVBazo::SpeedButton22Click() { Export_JN(); }

std::string PrenosVBazo::PrivzetaDatoteka() const {
  return m_delaj.VSTOP.PotExe + "KelmorJN.sqlite";
}

IzidPrenosaJN PrenosVBazo::Export_JN() {
  StringGrid& g = m_delaj.SG_TEMPLATE_POM;
  const BazaSlot& slot = m_delaj.VSTOP.Baze[static_cast<size_t>(m_delaj.TrenutnaBaza)];
  // Row 0 of the grid is not a data row, so the last row index is one less than the count.
  const int stVrstic = g.RowCount() - 1;
  bool podatki = false;
  for (int k = 1; k <= stVrstic && static_cast<size_t>(k) < slot.VrsticaMap.size(); ++k)
    podatki = podatki || slot.VrsticaMap[static_cast<size_t>(k)] > 0;
  if (!podatki) {
    m_zaslon.Sporocilo("Ni podatkov za export !");
    return {};
  }
  // A filtered view would write part of the offer, and the check of an earlier transfer
  // would then refuse the rest for good.
  if (!m_delaj.RadioButton1Checked || m_delaj.SB_ZAVIHEK.ItemIndex != 0) {
    m_zaslon.Sporocilo(
        W("Za prenos v bazo JN morajo biti izbrana VSA PODROČJA in Vsi sklopi "
          "(gumb Prikaz sklopov) !"));
    return {};
  }

  std::unique_ptr<BazaJN> baza = Povezi();
  if (!baza) return {};
  // Only SQLite gets its tables here; on a server they must exist already. This runs before
  // PrenosJN opens its transaction, so a rolled back transfer does not undo it.
  if (baza->Narecje() == NarecjeJN::SQLite) {
    try {
      UstvariTabeleJN(*baza, cp1250::toUtf8(Edit39));
    } catch (const NapakaBazeJN& e) {
      m_zaslon.Sporocilo(W("Tabel baze JN ni mogoče pripraviti:\n") + cp1250::fromUtf8(e.what()));
      return {};
    }
  }

  DolgoDelo dolgo(m_delaj);
  PrenosJN prenos(m_delaj.VSTOP, m_delaj.TrenutnaBaza, *baza, m_porocilo, m_zaslon);
  const IzidPrenosaJN izid =
      prenos.Export_JN(Edit39, Edit40, stVrstic, [&g](int k) { g.MoveToRow(k); });
  m_zaslon.Osvezi();
  return izid;
}

// Tries the remembered password first, which is empty until one has been accepted, and asks at
// most once per call.
std::unique_ptr<BazaJN> PrenosVBazo::Povezi() {
  const PovezavaBaze p = m_nastavitve.Povezava();
  std::string napaka;
  auto baza = QtBazaJN::Odpri(p, m_geslo, PrivzetaDatoteka(), napaka);
  const bool sqlite = p.Gonilnik.empty() || p.Gonilnik == "QSQLITE";
  if (!baza && !sqlite && QtBazaJN::ZahtevaGeslo(napaka)) {
    const std::string kdo = p.Uporabnik.empty() ? std::string() : " (" + p.Uporabnik + ")";
    const auto geslo = m_zaslon.Geslo(W("Geslo za bazo JN") + cp1250::fromUtf8(kdo) + ":\n" +
                                      cp1250::fromUtf8(napaka));
    // A cancelled prompt returns without a message, unlike a failed connection.
    if (!geslo) return nullptr;
    baza = QtBazaJN::Odpri(p, *geslo, PrivzetaDatoteka(), napaka);
    // Kept only after it opened the connection, so a mistyped password is not reused.
    if (baza) m_geslo = *geslo;
  }
  if (!baza) {
    m_zaslon.Pisk();
    m_zaslon.Sporocilo(W("Povezava z bazo JN ni uspela:\n") + cp1250::fromUtf8(napaka));
  }
  return baza;
}

}  // namespace kelmor
