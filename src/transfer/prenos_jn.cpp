/*
 * Copies one bidder's rows from the row store into the header and position tables inside one
 * transaction. Export_JN builds the column list and the insert statement once, then runs the
 * header step at the first row, the position step for each mapped row and the lot step whenever
 * the lot changes and once more at the end. The steps share the header key, the open lot and two
 * flags: m_prenos turns false when the offer is already there, m_neuspeh turns true when a
 * statement was refused. The wrappers Izvedi and Vstavi report a refusal instead of throwing, so a
 * step has to test m_neuspeh after each call.
 */
#include "transfer/prenos_jn.h"

#include <algorithm>

#include "data/cp1250.h"
#include "data/tag_text.h"
#include "sheet/stevilo.h"

namespace kelmor {
namespace {

// Longest Razred value, counted in Windows-1250 bytes and so in characters; Vrednost cuts before
// converting to UTF-8, where a letter may take two bytes.
constexpr size_t kRazred = 50;

std::string Zamenjaj(std::string t, char a, char b) {
  std::replace(t.begin(), t.end(), a, b);
  return t;
}

// Header values go as text; a value that trims to nothing goes as NULL.
VrednostJN BesediloAliNull(const std::string& cp) {
  if (cp1250::trim(cp).empty()) return VrednostJN::Null();
  return VrednostJN::Besedilo(cp1250::toUtf8(cp));
}

// Renders a bound value for the error report only; the statement itself gets its values by
// binding. A quote inside text is doubled, so O'Brien shows as 'O''Brien'.
std::string Prikaz(const VrednostJN& v) {
  switch (v.vrsta) {
    case VrednostJN::Vrsta::Null:
      return "NULL";
    case VrednostJN::Vrsta::Stevilo:
      return v.besedilo;
    case VrednostJN::Vrsta::Besedilo:
      break;
  }
  std::string t = "'";
  for (char c : v.besedilo) {
    t += c;
    if (c == '\'') t += '\'';
  }
  return t + "'";
}

// Strips leading spaces only; text made of spaces alone becomes empty.
std::string Levo(const std::string& t) {
  const size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a);
}

}  // namespace

PrenosJN::PrenosJN(VstopPodatki& vstop, int baza, BazaJN& db, PanelImport& porocilo, Zaslon& zaslon)
    : m_vstop(vstop),
      m_baza(baza),
      m_db(db),
      m_porocilo(porocilo),
      m_zaslon(zaslon),
      m_sql(db.Narecje()) {}

// Resets all per-transfer state first, so one object can run several transfers in turn. The checks
// for the name length and for mapped rows return before the transaction opens, with an all-zero
// result.
IzidPrenosaJN PrenosJN::Export_JN(const std::string& pripona, const std::string& povpID,
                                  int stVrstic, const std::function<void(int)>& naVrstico) {
  m_izid = {};
  m_glava = TabelaGlaveJN(cp1250::toUtf8(pripona));
  m_pozicije = TabelaPozicijJN(cp1250::toUtf8(pripona));
  m_povpID = povpID;
  if (m_pozicije.size() > m_sql.NajdaljseIme()) {
    m_zaslon.Sporocilo(W("Pripona tabel »") + pripona +
                       W("« je predolga: ime tabele ima lahko največ " +
                         std::to_string(m_sql.NajdaljseIme()) + " znakov."));
    return m_izid;
  }

  BazaSlot& slot = m_vstop.Baze[static_cast<size_t>(m_baza)];
  std::vector<int> vrstice;
  // Sheet rows count from 1 and may outnumber the map, so both limits apply. A row mapped to 0 or
  // less has no base row and is skipped.
  for (int g = 1; g <= stVrstic && static_cast<size_t>(g) < slot.VrsticaMap.size(); ++g)
    if (slot.VrsticaMap[static_cast<size_t>(g)] > 0) vrstice.push_back(g);
  if (vrstice.empty()) {
    m_zaslon.Sporocilo("Ni podatkov za export !");
    return m_izid;
  }

  m_porocilo.Viden = true;
  m_porocilo.Pocisti();
  m_porocilo.Dodaj(W("Prenos v bazo JN: ") + cp1250::fromUtf8(m_glava) + " / " +
                   cp1250::fromUtf8(m_pozicije) + ", PovpID=" + povpID);
  if (naVrstico) naVrstico(vrstice.front());

  // The exported fields of this base, in the base's order, with their columns.
  m_polja.clear();
  // The column order is a contract with Pozicija_JN, which pushes its values by position: these
  // four, then the exported fields in m_polja order, then the three marks added after the loop.
  // Change both places together.
  std::vector<StolpecJN> stolpci = {jn::Sklop, jn::Sklop_n, jn::Veza_ponudnik, jn::Veza_vrsta_JN};
  for (int f = 1; f <= slot.StPolj; ++f) {
    const PoljeDef& p = slot.Polja[static_cast<size_t>(f)];
    // The first entry whose name matches, ignoring case and outer blanks, wins. A base field
    // without an entry is not transferred.
    for (const IzvozenoPoljeJN& o : IzvozenaPoljaJN())
      if (cp1250::equalsNoCase(cp1250::trimView(p.Ime), o.polje)) {
        // Either the export list or the field's own type makes it a number. The stored pointer
        // refers into the list, which must outlive m_polja.
        m_polja.push_back({f, &o, o.stevilo || TipStev(p.Tip)});
        stolpci.push_back(o.stolpec);
        break;
      }
  }
  for (const StolpecJN& s : {jn::NiVnosa, jn::message_opis, jn::message_koda}) stolpci.push_back(s);
  m_vstaviPozicijo = m_sql.Vstavi(m_pozicije, stolpci, jn::PovpID_DET_export);

  m_kljuc.reset();
  m_prenos = true;
  // A start value meant to differ from real lot names, so the first item counts as a change of
  // lot; Sklop_JN then finds an empty list and does nothing.
  m_prejsnjiSklop = "?!?";
  m_sklop.clear();
  m_neuspeh = false;

  NapredekDela napredek(m_zaslon, W("Prenos v bazo JN"), static_cast<int>(vrstice.size()));
  bool ok = true;
  try {
    m_db.Zacni();
    int narejenih = 0;
    for (int g : vrstice) {
      if (g == vrstice.front()) {
        ok = Glava_JN();
        if (!ok) break;
      }
      if (naVrstico) naVrstico(g);
      const VrsticaStanje& st =
          slot.Vrstice.at(static_cast<size_t>(slot.VrsticaMap[static_cast<size_t>(g)]));
      // The header step found an earlier transfer. ok stays true, so the loop ends without the
      // failure report and the transaction is rolled back below.
      if (!m_prenos) break;
      ok = Pozicija_JN(g, cp1250::trim(st.Sklop), cp1250::trim(st.Sklop_N));
      if (!ok) break;
      napredek.Korak(++narejenih);
    }
    // A lot is otherwise judged when an item of the next one arrives, and the last lot has no next
    // one.
    if (ok && m_prenos) ok = Sklop_JN();
    if (ok && m_prenos) {
      m_db.Potrdi();
      // Set only after the commit returned: if Potrdi throws, the flag stays false and the failure
      // branch below clears the counts.
      m_izid.Zapisano = true;
    } else {
      m_db.Preklici();
    }
  } catch (const NapakaBazeJN& e) {
    // Begin or commit refused: nothing of the transfer stays.
    m_db.Preklici();
    m_porocilo.DodajNapako(W("Napaka baze: ") + cp1250::fromUtf8(e.what()));
    m_zaslon.Sporocilo(W("Ne gre:\n") + cp1250::fromUtf8(e.what()));
    ok = false;
  } catch (...) {
    // Anything else, such as a platform failure of the row store or an index refused by at(), also
    // has to undo the open transaction before it travels on to the caller.
    m_db.Preklici();
    m_porocilo.DodajNapako(W("Prenos je preklican: v bazo JN ni zapisano nič."));
    throw;
  }

  if (m_izid.Zapisano) {
    m_porocilo.Dodaj(W("Prenos je zapisan v celoti: pozicij ") + std::to_string(m_izid.Pozicij) +
                     W(", označenih sklopov (NI CEL SKLOP) ") +
                     std::to_string(m_izid.OznacenihSklopov) + ".");
  } else if (!ok) {
    m_porocilo.DodajNapako(
        W("Prenos je preklican: v bazo JN ni zapisano nič; ponudnika lahko prenesete znova."));
    // The counters ran while rows were being inserted; after the rollback those rows are gone, so
    // the result must not name them.
    m_izid.Pozicij = 0;
    m_izid.OznacenihSklopov = 0;
    m_izid.Kljuc = 0;
  }
  return m_izid;
}

// Looks for a header with the same bidder, DS and tender id. Without one it inserts a new header;
// with one that has counted positions it stops the transfer; with one that has none it reuses the
// key. True with m_prenos false means an orderly stop, false means a refused statement.
bool PrenosJN::Glava_JN() {
  BazaSlot& slot = m_vstop.Baze[static_cast<size_t>(m_baza)];
  const std::string glava = m_vstop.BR(slot, 0, slot.DOL);
  // The cleaned name serves both the search and the insert, so a firm written D'Oro is stored and
  // found again as "D Oro".
  const std::string firma = Zamenjaj(NajdiSTRINGV1V2(glava, "FIRMA"), '\'', ' ');
  const std::string ds = NajdiSTRINGV1V2(glava, "DS");
  const std::string kontakt = NajdiSTRINGV1V2(glava, "KONTAKT");
  const std::string datZak = NajdiSTRINGV1V2(glava, "DAT_ZAK");
  const std::string verzija = Zamenjaj(NajdiSTRINGV1V2(glava, "VERZIJA"), '\'', ' ');
  const std::string tGlava = m_sql.Ime(m_glava), tPozicije = m_sql.Ime(m_pozicije);

  // Several headers may match; the ordering makes the one with the lowest key the one that is
  // used.
  const std::string isci = std::string("SELECT ") + jn::PovpID_export.ime + " FROM " + tGlava +
                           " WHERE " + jn::exp_naziv.ime + " = ? AND " + jn::exp_sifra.ime +
                           " = ? AND " + jn::PovpID.ime + " = ? ORDER BY " + jn::PovpID_export.ime;
  const std::vector<VrednostJN> kdo = {VrednostJN::Besedilo(cp1250::toUtf8(firma)),
                                       VrednostJN::Besedilo(cp1250::toUtf8(ds)),
                                       VrednostJN::Besedilo(cp1250::toUtf8(m_povpID))};
  const auto najdeno = Izvedi(isci, kdo);
  if (m_neuspeh) return false;
  if (!najdeno.empty() && najdeno.front().size() == 1 && najdeno.front()[0]) {
    m_kljuc = std::stoll(*najdeno.front()[0]);
    // Counts only positions whose NiVnosa is NULL or empty. Rows marked NAZIV or NI VNOSA do not
    // count, so a header that has nothing else is treated as not yet transferred.
    const std::string prej = std::string("SELECT COUNT(*) FROM ") + tGlava + " h JOIN " +
                             tPozicije + " p ON p." + jn::Veza_ponudnik.ime + " = h." +
                             jn::PovpID_export.ime + " WHERE h." + jn::PovpID_export.ime +
                             " = ? AND p." + jn::Lista.ime + " = ? AND (p." + jn::NiVnosa.ime +
                             " IS NULL OR p." + jn::NiVnosa.ime + " = ?)";
    const auto n =
        Izvedi(prej, {VrednostJN::Stevilo(std::to_string(*m_kljuc)),
                      VrednostJN::Stevilo(std::to_string(jn::kLista)), VrednostJN::Besedilo("")});
    // Not knowing whether the offer is there already must not write it a second time.
    if (m_neuspeh) return false;
    if (!n.empty() && !n.front().empty() && n.front()[0] && *n.front()[0] != "0") {
      const std::string t = W("Za ponudnika je bil že izveden EXPORT !");
      m_porocilo.Dodaj(t);
      m_porocilo.Dodaj(W("V bazo JN ni zapisano nič."));
      m_zaslon.Sporocilo(t);
      // Dropping the key keeps the insert branch and the result's Kljuc untouched; the result then
      // carries only ZePreneseno.
      m_kljuc.reset();
      m_prenos = false;
      m_izid.ZePreneseno = true;
      return true;
    }
    m_porocilo.Dodaj(W("Glava ponudnika iz prejšnjega prenosa brez pozicij: PovpID_export=") +
                     std::to_string(*m_kljuc));
  }
  if (m_prenos && !m_kljuc) {
    // A dialect that needs no date setting gives an empty text. Where there is one, it has to run
    // before the insert below, which sends DAT_ZAK as text.
    if (const std::string dmy = m_sql.DatumiDMY(); !dmy.empty()) {
      Izvedi(dmy, {});
      if (m_neuspeh) return false;
    }
    std::vector<StolpecJN> stolpci = StolpciGlaveJN();
    const std::string vstavi = m_sql.Vstavi(m_glava, stolpci, jn::PovpID_export);
    // The six values must stand in the order of StolpciGlaveJN().
    const long long k = Vstavi(
        vstavi, {BesediloAliNull(m_povpID), BesediloAliNull(firma), BesediloAliNull(ds),
                 BesediloAliNull(kontakt), BesediloAliNull(datZak), BesediloAliNull(verzija)});
    // Positions without their header would be unreachable: a refused header ends the transfer.
    if (m_neuspeh) return false;
    m_kljuc = k;
  }
  if (m_kljuc) m_izid.Kljuc = *m_kljuc;
  return true;
}

// Reads from the row that B_ReadRow loaded last, so Pozicija_JN must load the row first. Blank
// fields become NULL, except Razred, which becomes empty text. Razred also keeps its outer blanks
// and apostrophes, while other text is trimmed and has apostrophes replaced by spaces.
VrednostJN PrenosJN::Vrednost(const Polje& p) {
  const std::string kot = std::string(m_vstop.PoljeVrstice(m_baza, p.indeks));
  const std::string t = cp1250::trim(kot);
  if (cp1250::equalsNoCase(p.opis->polje, "Razred")) {
    if (t.empty()) return VrednostJN::Besedilo("");
    return VrednostJN::Besedilo(cp1250::toUtf8(kot.substr(0, kRazred)));
  }
  if (t.empty()) return VrednostJN::Null();
  if (!p.stevilo) return VrednostJN::Besedilo(cp1250::toUtf8(Zamenjaj(t, '\'', ' ')));
  if (const auto s = StevilkaZaZapis(t, m_vstop.TestProizvajalec)) return VrednostJN::Stevilo(*s);
  // An unreadable number does not end the transfer: it is reported, stored as NULL and, in a
  // required field, counted as not filled in.
  const std::string napaka = "Napaka=" + t + "*";
  m_porocilo.DodajNapako(napaka + " (" + p.opis->polje + ")");
  m_zaslon.Sporocilo(napaka);
  return VrednostJN::Null();
}

bool PrenosJN::Pozicija_JN(int g, const std::string& sklop, const std::string& sklopN) {
  m_vstop.B_ReadRow(m_baza, g);
  std::vector<VrednostJN> v;
  // Seven is the four leading values plus the three marks at the end.
  v.reserve(m_polja.size() + 7);
  v.push_back(VrednostJN::Besedilo(cp1250::toUtf8(sklop)));
  v.push_back(VrednostJN::Besedilo(cp1250::toUtf8(sklopN)));
  v.push_back(m_kljuc ? VrednostJN::Stevilo(std::to_string(*m_kljuc)) : VrednostJN::Null());
  v.push_back(VrednostJN::Besedilo(cp1250::toUtf8(m_povpID)));
  int izpolnjenih = 0;
  for (const Polje& p : m_polja) {
    v.push_back(Vrednost(p));
    // The test is for NULL, not for empty text, so a blank Razred would count as filled if the
    // list marks it as required.
    if (p.opis->obvezno && v.back().vrsta != VrednostJN::Vrsta::Null) ++izpolnjenih;
  }
  // A row without a sub-lot is a heading: it is written with NAZIV, never joins m_sklop and so
  // does not affect how the lot is judged.
  const bool postavka = !sklopN.empty();
  std::string niVnosa, opis, koda;
  if (!postavka) {
    niVnosa = "NAZIV";
  } else {
    if (izpolnjenih == 0) niVnosa = "NI VNOSA";
    // With 0 required fields filled the item is NI VNOSA, with 3 it gets the description and code
    // "1", with 6 or more all three marks stay NULL.
    if (izpolnjenih >= 1 && izpolnjenih <= 5) {
      opis = "Niso izpolnjena vsa zahtevana polja";
      koda = "1";
    }
  }
  for (const std::string* t : {&niVnosa, &opis, &koda})
    v.push_back(t->empty() ? VrednostJN::Null() : VrednostJN::Besedilo(*t));

  // The row goes in before its lot can be judged, since the mark depends on items still to come;
  // the returned key lets Sklop_JN update it later.
  const long long k = Vstavi(m_vstaviPozicijo, v);
  if (m_neuspeh) return false;
  ++m_izid.Pozicij;

  if (postavka) {
    // The previous lot is closed before this item joins the list, while m_prejsnjiSklop still
    // names that lot for the report. Items of a lot must follow each other: one that returns after
    // another lot is judged as a new group.
    if (sklop != m_prejsnjiSklop) {
      if (!Sklop_JN()) return false;
      m_sklop.clear();
    }
    m_sklop.push_back({k, niVnosa, opis, koda});
    m_prejsnjiSklop = sklop;
  }
  return true;
}

// Marks a lot that has both offered and unoffered items. With two items offered and one NI VNOSA
// all three rows are updated; with all three NI VNOSA, or none, nothing changes. A partly filled
// item counts as offered, because its niVnosa is empty.
bool PrenosJN::Sklop_JN() {
  int ponujenih = 0, brez = 0;
  for (const Postavka& p : m_sklop) {
    if (p.niVnosa.empty()) ++ponujenih;
    if (p.niVnosa == "NI VNOSA") ++brez;
  }
  if (ponujenih == 0 || brez == 0) return true;
  const std::string sql = "UPDATE " + m_sql.Ime(m_pozicije) + " SET " + jn::message_opis.ime +
                          " = ?, " + jn::message_koda.ime + " = ?, " + jn::NiVnosa.ime +
                          " = ? WHERE " + jn::PovpID_DET_export.ime + " = ?";
  for (Postavka& p : m_sklop) {
    // The mark is appended to what the item has: code "1" becomes "1/2", an empty code becomes
    // "/2".
    p.opis = Levo(p.opis + "/" + "NI CEL SKLOP");
    p.koda = Levo(p.koda + "/" + "2");
    // Sent as NULL below, so an item inserted as NI VNOSA loses that word and is told apart only
    // by the lot's mark.
    p.niVnosa.clear();
    Izvedi(sql,
           {VrednostJN::Besedilo(p.opis), VrednostJN::Besedilo(p.koda), VrednostJN::Null(),
            VrednostJN::Stevilo(std::to_string(p.kljuc))},
           true);
    if (m_neuspeh) return false;
  }
  ++m_izid.OznacenihSklopov;
  m_porocilo.Dodaj("Sklop " + m_prejsnjiSklop + ": NI CEL SKLOP (" +
                   std::to_string(m_sklop.size()) + W(" postavk označenih)"));
  return true;
}

// An empty result means either no rows or a refused statement; only m_neuspeh tells them apart.
std::vector<VrsticaJN> PrenosJN::Izvedi(const std::string& sql, const std::vector<VrednostJN>& v,
                                        bool levoZgoraj) {
  try {
    return m_db.Izvedi(sql, v);
  } catch (const NapakaBazeJN& e) {
    Ne_gre(sql, v, e.what(), levoZgoraj);
    return {};
  }
}

// Returns 0 for a refused insert, which must not be used as a key: test m_neuspeh first.
long long PrenosJN::Vstavi(const std::string& sql, const std::vector<VrednostJN>& v) {
  try {
    return m_db.Vstavi(sql, v);
  } catch (const NapakaBazeJN& e) {
    Ne_gre(sql, v, e.what(), false);
    return 0;
  }
}

void PrenosJN::Ne_gre(const std::string& sql, const std::vector<VrednostJN>& v,
                      const std::string& napaka, bool levoZgoraj) {
  // Stays set until the next Export_JN, so the transfer cannot continue to a commit after a
  // refusal.
  m_neuspeh = true;
  std::string vrednosti;
  for (const VrednostJN& x : v) vrednosti += (vrednosti.empty() ? "" : ", ") + Prikaz(x);
  m_porocilo.Viden = true;
  m_porocilo.DodajNapako(cp1250::fromUtf8(sql));
  if (!v.empty()) m_porocilo.Dodaj(W("  vrednosti: ") + cp1250::fromUtf8(vrednosti));
  m_porocilo.Dodaj(W("  napaka baze: ") + cp1250::fromUtf8(napaka));
  const std::string t = W("Ne gre:\n") + cp1250::fromUtf8(sql) + "\n" + cp1250::fromUtf8(napaka);
  if (levoZgoraj)
    m_zaslon.SporociloLevoZgoraj(t);
  else
    m_zaslon.Sporocilo(t);
}

}  // namespace kelmor
