/*
 * Moves bidder folders into the procurement database and reads offers back, from a folder or from
 * the database, for comparison. Nalozi builds a fresh program for one folder and fills its sheet;
 * Prenesi and Beri both start from it, so a folder that does not load is never transferred.
 * PrenesiVse spreads the folders over worker threads, which fill one result slot per folder while
 * the calling thread hands the results out in order. The members' locks keep SQLite transfers
 * apart and let one bidder be transferred at a time. Program text is Windows-1250, results are
 * UTF-8.
 */
#include "transfer/zbirka_jn.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "data/cp1250.h"
#include "sheet/stevilo.h"
#include "transfer/stolpci_jn.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

// Ends the path with exactly one slash: "a" and "a//" both give "a/". The loop stops at one
// character, so back() is not called on an empty string.
std::string SPosevnico(std::string mapa) {
  while (mapa.size() > 1 && mapa.back() == '/') mapa.pop_back();
  return mapa + "/";
}

// Empty messages leave no separator behind: "A\nB", "" and "C" give "A / B / C".
std::string Zdruzi(const std::vector<std::string>& sporocila) {
  std::string t;
  for (const std::string& s : sporocila) {
    const std::string v = EnaVrsticaJN(s);
    if (!v.empty()) t += (t.empty() ? "" : " / ") + v;
  }
  return t;
}

// rfind from position 0 can match only at the start, so it is a prefix test that does not search
// the rest of the message.
bool JeOpozorilo(const std::string& s) { return s.rfind("Napaka=", 0) == 0; }

// The column of an exported field in the position table.
const char* StolpecPolja(const char* polje) {
  for (const IzvozenoPoljeJN& p : IzvozenaPoljaJN())
    if (cp1250::equalsNoCase(p.polje, polje)) return p.stolpec.ime;
  // An unknown field would leave a bare "p." in the query of PonudbeIzBazeJN, so the names asked
  // for there must stay in IzvozenaPoljaJN.
  return "";
}

}  // namespace

// The parameter shares its name with the namespace; before "::" C++ looks up only namespaces and
// types, so the calls still resolve. Going byte by byte is fine after the conversion, because CR
// and LF never occur inside a multi-byte UTF-8 character.
std::string EnaVrsticaJN(const std::string& cp1250) {
  std::string t;
  for (char c : cp1250::toUtf8(cp1250::trim(cp1250))) {
    // Dropping CR makes a CRLF count once: "a\r\nb" gives "a / b".
    if (c == '\r') continue;
    if (c == '\n')
      t += " / ";
    else
      t += c;
  }
  return t;
}

ZbirkaJN::ZbirkaJN(NoviProgramJN novi, std::string pripona, std::string povpID)
    : m_novi(std::move(novi)), m_pripona(std::move(pripona)), m_povpID(std::move(povpID)) {}

std::unique_ptr<ProgramJN> ZbirkaJN::Nalozi(const std::string& mapa, ZaslonZbirke& zaslon,
                                            std::string& razlog) const {
  auto neuspeh = [&](const std::string& zakaj) {
    razlog = zakaj;
    return nullptr;
  };
  // The overloads that take an error code report a file system error as "not found" here instead
  // of throwing.
  std::error_code ec;
  if (!fs::is_directory(mapa, ec)) return neuspeh("mapa ne obstaja: " + mapa);
  auto program = m_novi(zaslon);
  TVSTOP& vstop = program->Vstop();
  // Messages from building the program are dropped; those from FormActivate on are kept and
  // explain a failure of SBBazaClick below.
  zaslon.Sporocila.clear();
  vstop.FormActivate();
  if (vstop.StBaz == 0 || !vstop.ZadnjaNapaka.empty())
    return neuspeh("razpisa ni mogoče prebrati: " + EnaVrsticaJN(vstop.ZadnjaNapaka));

  // The bidder's base file beside the others, or in a Baza/ folder of a whole tender copy.
  const std::string ime = vstop.Baze[1].Ime;
  std::string datoteka = SPosevnico(mapa) + ime;
  if (!fs::exists(datoteka, ec) && fs::exists(SPosevnico(mapa) + "Baza/" + ime, ec))
    datoteka = SPosevnico(mapa) + "Baza/" + ime;
  if (!fs::is_regular_file(datoteka, ec))
    return neuspeh("v mapi ni datoteke ponudnika " + cp1250::toUtf8(ime));
  // Must be set before SBBazaClick: the screen answers the request for a file with this path.
  zaslon.Datoteka = datoteka;
  vstop.SBBazaClick();
  if (vstop.Tag != 1) return neuspeh(Zdruzi(zaslon.Sporocila));

  if (cp1250::trim(vstop.Edit_NAZIV).empty() || cp1250::trim(vstop.Edit_DS).empty() ||
      cp1250::trim(vstop.Edit_KONTAKT).empty())
    return neuspeh("Obvezno navesti Naziv ponudnika, D.Š. Ponudnika in Kontakt ponudnika!");

  // The entry's fill without its stamps: the bidder's files stay as the bidder sent them.
  TKELMOR_DELAJ& delaj = program->Delaj();
  delaj.TrenutnaBaza = 1;
  // From here the list holds only what the fill reports, and a single message is enough to refuse
  // the folder.
  zaslon.Sporocila.clear();
  {
    Zaposlenost z(zaslon);
    delaj.NapolniSG("", "");
  }
  delaj.SG_TEMPLATE_POM.Editing = false;
  if (!zaslon.Sporocila.empty()) return neuspeh(Zdruzi(zaslon.Sporocila));
  return program;
}

// The result starts as Napaka, so the early return after a failed load already reports a failure,
// with the reason Nalozi wrote.
PonudnikZbirkeJN ZbirkaJN::Prenesi(const std::string& mapa, BazaJN& baza) const {
  PonudnikZbirkeJN p;
  p.Mapa = mapa;
  // Declared outside the try block so that it outlives the program, which is built on it.
  ZaslonZbirke zaslon;
  try {
    auto program = Nalozi(mapa, zaslon, p.Razlog);
    if (!program) return p;
    const TVSTOP& vstop = program->Vstop();
    p.Ponudnik = cp1250::toUtf8(cp1250::trim(vstop.Edit_NAZIV));
    p.DS = cp1250::toUtf8(cp1250::trim(vstop.Edit_DS));
    p.Odtis = vstop.Odtis.stanje();
    PrenosVBazo& prenos = program->Prenos();
    // The suffix and the tender id reach the transfer through its edit fields, which hold
    // Windows-1250 like the rest of the program.
    prenos.Edit39 = cp1250::fromUtf8(m_pripona);
    prenos.Edit40 = cp1250::fromUtf8(m_povpID);
    // Leaves only the transfer's own messages to be sorted into warnings and reasons below.
    zaslon.Sporocila.clear();
    // Upper case makes "Abc" and "ABC" the same bidder. The separator keeps the two parts apart:
    // without it, "AB" with "C" and "A" with "BC" would give one key.
    const std::string kdo = cp1250::upper(cp1250::trim(vstop.Edit_NAZIV)) + '\x1f' +
                            cp1250::upper(cp1250::trim(vstop.Edit_DS));
    {
      std::unique_lock<std::mutex> l(m_mutex);
      // The test and the insert happen under one lock, so two waiters for the same bidder that
      // wake together cannot both go on.
      m_prosto.wait(l, [&] { return !m_vTeku.count(kdo); });
      m_vTeku.insert(kdo);
    }
    // Frees the bidder when the try block is left, also by an exception from the transfer;
    // otherwise later transfers of this bidder would wait forever.
    struct Sprosti {
      const ZbirkaJN& z;
      const std::string& kdo;
      ~Sprosti() {
        {
          std::lock_guard<std::mutex> l(z.m_mutex);
          z.m_vTeku.erase(kdo);
        }
        // Wakes all waiters because they may wait for different bidders; a single wake-up could
        // reach one whose bidder is still busy.
        z.m_prosto.notify_all();
      }
    } sprosti{*this, kdo};
    const IzidPrenosaJN izid = prenos.Export_JN(baza);

    std::vector<std::string> sporocila;
    // Warnings are put on one line here; the other messages stay as they are, since Zdruzi does
    // the same for them later.
    for (const std::string& s : zaslon.Sporocila)
      (JeOpozorilo(s) ? p.Opozorila : sporocila).push_back(JeOpozorilo(s) ? EnaVrsticaJN(s) : s);
    p.Pozicij = izid.Pozicij;
    p.OznacenihSklopov = izid.OznacenihSklopov;
    if (izid.Zapisano) {
      p.Izid = PonudnikZbirkeJN::Stanje::Zapisano;
    } else if (izid.ZePreneseno) {
      p.Izid = PonudnikZbirkeJN::Stanje::ZePreneseno;
    } else {
      // The database's own words say more than the statement that carried them.
      for (const std::string& v : program->Porocilo().MemoImport)
        if (const size_t i = v.find("napaka baze: "); i != std::string::npos) {
          // The first report line with the marker wins, and the text before the marker is cut off.
          // Without such a line the screen's messages serve as the reason, and then a fixed text,
          // so the reason does not stay empty.
          p.Razlog = EnaVrsticaJN(v.substr(i));
          break;
        }
      if (p.Razlog.empty()) p.Razlog = Zdruzi(sporocila);
      if (p.Razlog.empty()) p.Razlog = "prenos ni uspel";
    }
  } catch (const std::exception& e) {
    // A file that fails half-way: the transfer rolled its transaction back already.
    p.Izid = PonudnikZbirkeJN::Stanje::Napaka;
    p.Razlog = e.what();
  }
  return p;
}

void ZbirkaJN::PrenesiVse(const std::vector<std::string>& mape, int niti, const PoveziJN& povezi,
                          const std::function<void(const PonudnikZbirkeJN&)>& izid) const {
  // An empty slot means the folder is not finished; the calling thread waits on exactly that.
  std::vector<std::optional<PonudnikZbirkeJN>> izidi(mape.size());
  std::mutex mx;
  std::condition_variable nov;
  std::atomic<size_t> naslednja{0};
  auto delavec = [&] {
    // Each worker opens its connection in its own thread, because a Qt SQL connection belongs to
    // the thread that opened it.
    std::string napaka;
    std::unique_ptr<BazaJN> baza;
    try {
      baza = povezi(napaka);
    } catch (const std::exception& e) {
      napaka = e.what();
    }
    // The atomic increment gives each index to one worker only, so a fast worker simply takes more
    // folders.
    for (size_t i; (i = naslednja++) < mape.size();) {
      PonudnikZbirkeJN p;
      if (baza) {
        // Locked only for SQLite, and then for the whole of Prenesi, loading included, so extra
        // workers bring no parallel work there.
        std::unique_lock<std::mutex> sqlite(m_sqlite, std::defer_lock);
        if (baza->Narecje() == NarecjeJN::SQLite) sqlite.lock();
        p = Prenesi(mape[i], *baza);
      } else {
        // A worker without a connection still takes folders and fills their slots; a slot left
        // empty would keep the calling thread waiting.
        p.Mapa = mape[i];
        p.Razlog = "povezava z bazo JN ni uspela: " + napaka;
      }
      {
        std::lock_guard<std::mutex> l(mx);
        izidi[i] = std::move(p);
      }
      // One wake-up is enough, as only the calling thread waits on this condition.
      nov.notify_one();
    }
  };
  // Zero or negative `niti` counts as 1, and there are never more workers than folders: 5 folders
  // with 8 asked give 5, no folders give none.
  const size_t n = std::min(mape.size(), static_cast<size_t>(std::max(niti, 1)));
  std::vector<std::thread> delavci;
  for (size_t k = 0; k < n; ++k) delavci.emplace_back(delavec);
  for (size_t i = 0; i < mape.size(); ++i) {
    std::unique_lock<std::mutex> l(mx);
    nov.wait(l, [&] { return izidi[i].has_value(); });
    // Copied under the lock and reported after it is released, so a slow `izid` does not hold up
    // workers that want to store results.
    const PonudnikZbirkeJN p = *izidi[i];
    l.unlock();
    izid(p);
  }
  // The workers use this function's locals by reference, so they must end before it returns.
  for (std::thread& t : delavci) t.join();
}

bool ZbirkaJN::Beri(const std::string& mapa, PonudbaPrimerjave& ponudba,
                    std::string& razlog) const {
  ZaslonZbirke zaslon;
  try {
    auto program = Nalozi(mapa, zaslon, razlog);
    if (!program) return false;
    // Assigned only once the whole offer is read, so a failure leaves the caller's `ponudba` as it
    // was.
    ponudba = PonudbaPrograma(*program, mapa);
    return true;
  } catch (const std::exception& e) {
    razlog = e.what();
    return false;
  }
}

std::string ZbirkaJN::Vrstica(const PonudnikZbirkeJN& p) {
  // The name is empty when the folder failed before its data was read; the brackets are then left
  // out.
  const std::string kdo = p.Ponudnik.empty() ? "" : " (" + p.Ponudnik + ", " + p.DS + ")";
  std::string t;
  // The labels are padded to 14 characters so that the folders line up: "ŽE PRENESENO" has 12 and
  // gets two blanks.
  switch (p.Izid) {
    case PonudnikZbirkeJN::Stanje::Zapisano:
      t = "ZAPISANO      " + p.Mapa + kdo + ": pozicij " + std::to_string(p.Pozicij) +
          ", NI CEL SKLOP " + std::to_string(p.OznacenihSklopov);
      break;
    case PonudnikZbirkeJN::Stanje::ZePreneseno:
      t = "ŽE PRENESENO  " + p.Mapa + kdo +
          ": za ponudnika je bil že izveden EXPORT, nič ni "
          "zapisano";
      break;
    case PonudnikZbirkeJN::Stanje::Napaka:
      t = "NAPAKA        " + p.Mapa + kdo + ": " + p.Razlog + "; nič ni zapisano";
      break;
  }
  if (p.Odtis) {
    t += "\n              prstni odtis: ";
    switch (*p.Odtis) {
      case PrstniOdtis::Stanje::Ujema:
        t += "datoteke so take, kot jih je ponudnik zaključil";
        break;
      case PrstniOdtis::Stanje::NeUjema:
        t += "NE UJEMA SE: datoteke so bile spremenjene po zaključku vnosa";
        break;
      case PrstniOdtis::Stanje::Neznano:
        t += "ni shranjen (vnos zaključen brez njega ali nikoli zaključen)";
        break;
      case PrstniOdtis::Stanje::Odprto:
        t += "vnos ni zaključen";
        break;
    }
  }
  for (const std::string& o : p.Opozorila) t += "\n              opozorilo: " + o + " (NULL)";
  return t;
}

PonudbaPrimerjave PonudbaPrograma(ProgramJN& program, const std::string& vir) {
  TVSTOP& vstop = program.Vstop();
  const BazaSlot& slot = vstop.Baze[1];
  PonudbaPrimerjave p;
  p.Ponudnik = cp1250::toUtf8(cp1250::trim(vstop.Edit_NAZIV));
  p.DS = cp1250::toUtf8(cp1250::trim(vstop.Edit_DS));
  p.Vir = vir;
  const int artOpis = vstop.PoljeImeIndex(1, "ArtOpis"), em = vstop.PoljeImeIndex(1, "EM"),
            kol = vstop.PoljeImeIndex(1, "Kol_EM_za_leto"),
            cena = vstop.PoljeImeIndex(1, "Cena_EM_ne_DDV"),
            pop = vstop.PoljeImeIndex(1, "Cena_EM_ne_DDV_pop"),
            vred = vstop.PoljeImeIndex(1, "Vred_z_DDV");
  // Both lambdas read the row that B_ReadRow made current, so they give the right values only
  // after that call in the loop.
  auto besedilo = [&](int f) { return cp1250::toUtf8(cp1250::trim(vstop.PoljeVrstice(1, f))); };
  auto stevilo = [&](int f) {
    return StevilkaZaZapis(cp1250::trim(vstop.PoljeVrstice(1, f)), vstop.TestProizvajalec)
        .value_or("");
  };
  // Row 0 of the sheet is the header, so the data rows run from 1 to RowCount() - 1.
  const int vrstic = program.Delaj().SG_TEMPLATE_POM.RowCount() - 1;
  for (int g = 1; g <= vrstic && static_cast<size_t>(g) < slot.VrsticaMap.size(); ++g) {
    // Two numberings meet here. If sheet row 5 maps to 3, the lot comes from Vrstice[3], while
    // B_ReadRow still takes 5. Rows that map to zero or less are skipped.
    const int b = slot.VrsticaMap[static_cast<size_t>(g)];
    if (b <= 0) continue;
    const VrsticaStanje& st = slot.Vrstice.at(static_cast<size_t>(b));
    vstop.B_ReadRow(1, g);
    p.Vrstice.push_back({cp1250::toUtf8(cp1250::trim(st.Sklop)),
                         cp1250::toUtf8(cp1250::trim(st.Sklop_N)), besedilo(artOpis), besedilo(em),
                         stevilo(kol), stevilo(cena), stevilo(pop), stevilo(vred)});
  }
  return p;
}

std::vector<PonudbaPrimerjave> PonudbeIzBazeJN(BazaJN& baza, const std::string& pripona,
                                               const std::string& povpID) {
  const SqlJN sql(baza.Narecje());
  // The inner join leaves out a header without positions in the wanted list. The order by header
  // key keeps the rows of one offer together, which the grouping below depends on.
  const std::string s =
      std::string("SELECT h.") + jn::PovpID_export.ime + ", h." + jn::exp_naziv.ime + ", h." +
      jn::exp_sifra.ime + ", p." + jn::Sklop.ime + ", p." + jn::Sklop_n.ime + ", p." +
      StolpecPolja("ArtOpis") + ", p." + StolpecPolja("EM") + ", p." +
      StolpecPolja("Kol_EM_za_leto") + ", p." + StolpecPolja("Cena_EM_ne_DDV") + ", p." +
      StolpecPolja("Cena_EM_ne_DDV_pop") + ", p." + StolpecPolja("Vred_z_DDV") + " FROM " +
      sql.Ime(TabelaGlaveJN(pripona)) + " h JOIN " + sql.Ime(TabelaPozicijJN(pripona)) +
      " p ON p." + jn::Veza_ponudnik.ime + " = h." + jn::PovpID_export.ime + " WHERE h." +
      jn::PovpID.ime + " = ? AND p." + jn::Lista.ime + " = ? ORDER BY h." + jn::PovpID_export.ime +
      ", p." + jn::PovpID_DET_export.ime;
  std::vector<PonudbaPrimerjave> ponudbe;
  std::string kljuc;
  auto t = [](const std::optional<std::string>& v) { return v ? cp1250::trim(*v) : std::string(); };
  // NULL, blank or unreadable numbers all become an empty text; the database's decimal sign is
  // taken to be a point.
  auto n = [&](const std::optional<std::string>& v) {
    const std::string x = t(v);
    const auto s = Stevilo::Preberi(x, '.');
    return s ? s->Decimalno() : std::string();
  };
  for (const VrsticaJN& v : baza.Izvedi(
           s, {VrednostJN::Besedilo(povpID), VrednostJN::Stevilo(std::to_string(jn::kLista))})) {
    // Guards the fixed indexes 0 to 10 below, which follow the order of the SELECT list; a new
    // column changes all three places.
    if (v.size() != 11)
      throw NapakaBazeJN("the offers' query gave " + std::to_string(v.size()) +
                         " columns instead of 11");
    // A changed header key opens a new offer: keys 7, 7, 9 give two offers, with two rows and one.
    if (ponudbe.empty() || t(v[0]) != kljuc) {
      kljuc = t(v[0]);
      ponudbe.push_back({t(v[1]), t(v[2]), "PovpID_export=" + kljuc, {}});
    }
    ponudbe.back().Vrstice.push_back(
        {t(v[3]), t(v[4]), t(v[5]), t(v[6]), n(v[7]), n(v[8]), n(v[9]), n(v[10])});
  }
  return ponudbe;
}

}  // namespace kelmor
