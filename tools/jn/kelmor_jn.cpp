// kelmor-jn: the institution's collection of the bidders' offers after the deadline: every
// bidder folder into the procurement database in one run, and the comparison of the offers.
#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/nastavitve.h"
#include "app/zagon.h"
#include "data/cp1250.h"
#include "data/proces.h"
#include "excel/napaka_zvezka.h"
#include "excel/primerjava.h"
#include "program/kelmor.h"
#include "transfer/qt_baza_jn.h"
#include "transfer/stolpci_jn.h"
#include "transfer/zbirka_jn.h"
#include "xlsx/xlsx_error.h"
// After the program's headers: termios.h defines VSTOP as a macro.
#include <termios.h>
#include <unistd.h>

namespace {

using namespace kelmor;

// Exit codes for scripts.
constexpr int kVsiUspesni = 0;
// Also the result when a comparison has no offer at all to compare.
constexpr int kNekateriNeuspesni = 1;
constexpr int kUporaba = 2;
// Covers more than the database: a tender folder without Kelmor.ini and a comparison workbook that
// can't be written end with this code too.
constexpr int kBrezBaze = 3;

const char* const kPomoc =
    "uporaba:\n"
    "  kelmor-jn prenesi [možnosti] MAPA_PONUDNIKA...\n"
    "      prenese ponudbe vseh naštetih map ponudnikov v bazo JN, vsako v svoji transakciji,\n"
    "      z istim prenosom kot gumb \"Prenesi v bazo JN\"\n"
    "  kelmor-jn primerjaj [možnosti] --iz-baze\n"
    "  kelmor-jn primerjaj [možnosti] MAPA_PONUDNIKA...\n"
    "      zvezek \"Primerjava ponudb\" iz baze JN (ponudbe razpisa --povpid) ali iz map\n"
    "\n"
    "možnosti:\n"
    "  --mapa MAPA         mapa razpisa s Kelmor.ini in Baza/ (privzeto $KELMOR_MAPA ali .)\n"
    "  --nastavitve DAT    datoteka nastavitev s povezavo baza.* (privzeto nastavitve programa)\n"
    "  --sqlite DAT        vgrajena baza SQLite DAT namesto povezave iz nastavitev\n"
    "  --pripona BESEDILO  pripona tabel (\"Ver.:\", privzeto _1)\n"
    "  --povpid ID         številka razpisa (\"PovpID\", privzeto 59)\n"
    "  --ustvari-tabele    na strežniku ustvari manjkajoči tabeli (SQLite jih ustvari vedno)\n"
    "  --izhod DAT         zvezek primerjave (privzeto MAPA/Primerjava_ponudb.xlsx)\n"
    "  --niti N            hkratni prenosi, vsak s svojo povezavo (privzeto 1 za SQLite, 4 za\n"
    "                      strežnik); istega ponudnika nikoli dva hkrati\n"
    "  -h, --help          ta pomoč\n"
    "\n"
    "Vsak ponudnik dobi svojo vrstico (ZAPISANO, ŽE PRENESENO ali NAPAKA z razlogom) in pod njo\n"
    "stanje prstnega odtisa (ali so datoteke take, kot jih je zaključil), na koncu je povzetek.\n"
    "Geslo strežnika se bere iz gesel gonilnika (PGPASSFILE, DSN) ali se vpraša.\n"
    "\n"
    "izhodna koda: 0 vse uspelo, 1 vsaj en ponudnik ni uspel, 2 napačen ukaz,\n"
    "              3 baze, razpisa ali zvezka ni mogoče doseči\n";

// The parsed command line. When Napaka is not empty, parsing stopped or the command is incomplete,
// and the other fields must not be acted on, except Pomoc, which main looks at first.
struct Ukaz {
  std::string Ime;
  std::string Mapa, Nastavitve, Sqlite, Izhod;
  std::string Pripona = "_1", PovpID = "59";
  bool UstvariTabele = false, IzBaze = false, Pomoc = false;
  int Niti = 0;  // 0: by the database
  std::vector<std::string> Mape;
  std::string Napaka;
};

// Options may stand anywhere. The first word that is no option becomes the command and the later
// ones bidder folders. The first error ends parsing, so an unknown option ahead of --help is
// reported, while one after it still gives the help.
Ukaz Razberi(const std::vector<std::string>& a) {
  Ukaz u;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& x = a[i];
    // Takes the next argument as the value and moves `i` past it, so the loop doesn't read it
    // again as an option or a folder. If there is none, `kam` stays as it was and Napaka is set,
    // which the check at the end of the loop body picks up.
    auto vrednost = [&](std::string& kam) {
      if (i + 1 >= a.size()) {
        u.Napaka = x + " potrebuje vrednost";
        return;
      }
      kam = a[++i];
    };
    if (x == "-h" || x == "--help") {
      u.Pomoc = true;
    } else if (x == "--mapa") {
      vrednost(u.Mapa);
    } else if (x == "--nastavitve") {
      vrednost(u.Nastavitve);
    } else if (x == "--sqlite") {
      vrednost(u.Sqlite);
    } else if (x == "--pripona") {
      vrednost(u.Pripona);
    } else if (x == "--povpid") {
      vrednost(u.PovpID);
    } else if (x == "--izhod") {
      vrednost(u.Izhod);
    } else if (x == "--niti") {
      std::string n;
      vrednost(n);
      // The digit and length tests come before std::stoi so that it can't throw: it sees one or
      // two digits only. "100" fails on length, "-1" on the minus sign, and "0" or "00" on the
      // last test.
      if (u.Napaka.empty() &&
          (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 2 ||
           std::stoi(n) < 1))
        u.Napaka = "--niti potrebuje število od 1 do 99";
      else if (u.Napaka.empty())
        u.Niti = std::stoi(n);
    } else if (x == "--ustvari-tabele") {
      u.UstvariTabele = true;
    } else if (x == "--iz-baze") {
      u.IzBaze = true;
    } else if (x.rfind("--", 0) == 0) {
      u.Napaka = "neznana možnost " + x;
    } else if (u.Ime.empty()) {
      u.Ime = x;
    } else {
      u.Mape.push_back(x);
    }
    if (!u.Napaka.empty()) return u;
  }
  if (u.Pomoc) return u;
  // For primerjaj the equality rejects both wrong cases at once: --iz-baze together with folders
  // is true == true, and neither of them is false == false. Just one of the two sources makes the
  // sides differ and passes.
  if (u.Ime != "prenesi" && u.Ime != "primerjaj")
    u.Napaka = u.Ime.empty() ? "manjka ukaz (prenesi ali primerjaj)" : "neznan ukaz " + u.Ime;
  else if (u.Ime == "prenesi" && u.Mape.empty())
    u.Napaka = "ni nobene mape ponudnika";
  else if (u.Ime == "primerjaj" && u.IzBaze == !u.Mape.empty())
    u.Napaka = "primerjaj potrebuje --iz-baze ali mape ponudnikov (ne obojega)";
  return u;
}

// Reads one line from stdin, with the echo off when stdin is a terminal. The prompt goes to
// stderr, so it doesn't mix with the results on stdout. At end of input the password is empty.
std::string BeriGeslo(const std::string& vprasanje) {
  std::cerr << vprasanje << " " << std::flush;
  termios prej{};
  // The one call both tells whether stdin is a terminal and saves its settings, which are put back
  // after the line is read. Without that the user's shell would stay without echo.
  const bool terminal = ::tcgetattr(STDIN_FILENO, &prej) == 0;
  if (terminal) {
    termios t = prej;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &t);
  }
  std::string geslo;
  std::getline(std::cin, geslo);
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &prej);
  // With the echo off the user's Enter isn't shown either, so the line is ended here.
  std::cerr << "\n";
  return geslo;
}

// The connection of the settings, or of --sqlite; nullptr after the message. `p` and `geslo`
// say how to open more of them.
std::unique_ptr<BazaJN> Povezi(const Ukaz& u, const std::string& mapa, PovezavaBaze& p,
                               std::string& geslo) {
  Nastavitve n;
  if (const std::string napaka = n.Beri(Nastavitve::Pot(u.Nastavitve)); !napaka.empty()) {
    std::cerr << "kelmor-jn: " << napaka << "\n";
    return nullptr;
  }
  // --sqlite replaces the whole connection, not just the file. An empty driver name counts as
  // SQLite, and SQLite without a file gets KelmorJN.sqlite in the tender folder; `mapa` must
  // therefore already end in a slash.
  p = n.Povezava();
  if (!u.Sqlite.empty()) p = {"QSQLITE", u.Sqlite, "", 0, "", ""};
  if ((p.Gonilnik.empty() || p.Gonilnik == "QSQLITE") && p.Datoteka.empty())
    p.Datoteka = mapa + "KelmorJN.sqlite";
  std::string napaka;
  // The first attempt has no password, which leaves the driver's own password sources a chance.
  // The user is asked only if the server's error calls for a password and stdin is a terminal, so
  // a script gets the error instead of a prompt. The typed password goes back to the caller
  // through `geslo`.
  auto baza = QtBazaJN::Odpri(p, "", "", napaka);
  const bool sqlite = p.Gonilnik.empty() || p.Gonilnik == "QSQLITE";
  if (!baza && !sqlite && QtBazaJN::ZahtevaGeslo(napaka) && ::isatty(STDIN_FILENO)) {
    geslo = BeriGeslo("Geslo za bazo JN (" + p.Uporabnik + "):");
    baza = QtBazaJN::Odpri(p, geslo, "", napaka);
  }
  if (!baza) {
    std::cerr << "kelmor-jn: povezava z bazo JN ni uspela: " << napaka << "\n";
    return nullptr;
  }
  // SQLite gets its tables on every run, other databases only with --ustvari-tabele, and SQL
  // Server not even then.
  if (baza->Narecje() == NarecjeJN::SQLite ||
      (u.UstvariTabele && baza->Narecje() != NarecjeJN::SqlServer)) {
    try {
      UstvariTabeleJN(*baza, u.Pripona);
    } catch (const NapakaBazeJN& e) {
      std::cerr << "kelmor-jn: tabel baze JN ni mogoče pripraviti: " << e.what() << "\n";
      return nullptr;
    }
  }
  return baza;
}

// Opens one connection ahead of the run to settle what all transfers share: the settings, the
// password, the tables and the dialect. A failure here ends the command before any bidder is
// handled, and the password is asked for once at most.
int Prenesi(const Ukaz& u, const ZbirkaJN& zbirka, const std::string& mapa) {
  PovezavaBaze p;
  std::string geslo;
  auto prva = Povezi(u, mapa, p, geslo);
  if (!prva) return kBrezBaze;
  // A number given with --niti wins, for SQLite as well; Niti is 0 only when the option was
  // absent, since Razberi refuses 0.
  const int niti = u.Niti > 0 ? u.Niti : prva->Narecje() == NarecjeJN::SQLite ? 1 : 4;
  prva.reset();
  int zapisanih = 0, prej = 0, napak = 0;
  zbirka.PrenesiVse(
      u.Mape, niti,
      [&](std::string& napaka) -> std::unique_ptr<BazaJN> {
        // Uses `p` and `geslo` as Povezi left them. They are captured by reference, so they must
        // stay alive and unchanged until PrenesiVse returns.
        return QtBazaJN::Odpri(p, geslo, "", napaka);
      },
      [&](const PonudnikZbirkeJN& r) {
        // The conditional picks the counter that is then raised. Any state other than the two
        // named counts as a failure. A bidder transferred earlier is no failure, so repeating a
        // finished run still ends with 0.
        std::cout << ZbirkaJN::Vrstica(r) << std::endl;
        (r.Izid == PonudnikZbirkeJN::Stanje::Zapisano      ? zapisanih
         : r.Izid == PonudnikZbirkeJN::Stanje::ZePreneseno ? prej
                                                           : napak)++;
      });
  std::cout << "Skupaj ponudnikov " << u.Mape.size() << ": zapisanih " << zapisanih
            << ", že prenesenih " << prej << ", z napako " << napak << "." << std::endl;
  return napak == 0 ? kVsiUspesni : kNekateriNeuspesni;
}

// Gathers the offers from the database or from the folders, then builds and saves the workbook the
// same way for both.
int Primerjaj(const Ukaz& u, const ZbirkaJN& zbirka, const std::string& mapa) {
  std::vector<PonudbaPrimerjave> ponudbe;
  int napak = 0;
  if (u.IzBaze) {
    PovezavaBaze p;
    std::string geslo;
    auto baza = Povezi(u, mapa, p, geslo);
    if (!baza) return kBrezBaze;
    try {
      ponudbe = PonudbeIzBazeJN(*baza, u.Pripona, u.PovpID);
    } catch (const NapakaBazeJN& e) {
      std::cerr << "kelmor-jn: ponudb ni mogoče prebrati iz baze JN: " << e.what() << "\n";
      return kBrezBaze;
    }
  } else {
    for (const std::string& m : u.Mape) {
      PonudbaPrimerjave p;
      std::string razlog;
      // A folder that can't be read is reported and left out, and the comparison goes on with the
      // others. The exit code is then 1 even though the workbook is written.
      if (zbirka.Beri(m, p, razlog)) {
        ponudbe.push_back(std::move(p));
      } else {
        std::cout << "NAPAKA        " << m << ": " << razlog << "; ni v primerjavi" << std::endl;
        ++napak;
      }
    }
  }
  if (ponudbe.empty()) {
    std::cerr << "kelmor-jn: ni nobene ponudbe za primerjavo\n";
    return kNekateriNeuspesni;
  }
  const std::string izhod = u.Izhod.empty() ? mapa + "Primerjava_ponudb.xlsx" : u.Izhod;
  try {
    // `ponudbe` is moved from here on, so the counts below come from `primerjava`.
    const PrimerjavaPonudb primerjava(std::move(ponudbe));
    primerjava.Zapisi(izhod);
    int celih = 0;
    // Adds 1 for each lot whose Najboljsi is not empty. With three lots and one of them empty, the
    // summary shows 2.
    for (const auto& s : primerjava.Sklopi()) celih += !s.Najboljsi.empty();
    std::cout << "Primerjava ponudb: " << izhod << " (ponudb " << primerjava.Ponudbe().size()
              << ", postavk " << primerjava.Postavke().size() << ", sklopov "
              << primerjava.Sklopi().size() << ", s celovito ponudbo " << celih << ")" << std::endl;
  } catch (const xlsx::XlsxError& e) {
    std::cerr << "kelmor-jn: zvezka primerjave ni mogoče zapisati: " << BesediloNapakeZvezka(e)
              << "\n";
    return kBrezBaze;
  } catch (const std::exception& e) {
    std::cerr << "kelmor-jn: zvezka primerjave ni mogoče zapisati: " << e.what() << "\n";
    return kBrezBaze;
  }
  return napak == 0 ? kVsiUspesni : kNekateriNeuspesni;
}

}  // namespace

int main(int argc, char** argv) {
  kelmor::PripraviProces();  // a write over the file size limit fails with a message
  // Parsed before the QCoreApplication is made, so help and usage errors need nothing from Qt, and
  // its constructor, which may take arguments out of argv, can't affect the result.
  const Ukaz u = Razberi(std::vector<std::string>(argv + 1, argv + argc));
  if (u.Pomoc) {
    std::cout << kPomoc;
    return kVsiUspesni;
  }
  if (!u.Napaka.empty()) {
    std::cerr << "kelmor-jn: " << u.Napaka << "\n\n" << kPomoc;
    return kUporaba;
  }
  // Qt Sql loads its drivers as plugins.
  QCoreApplication app(argc, argv);
  // The tender folder comes from --mapa, then from KELMOR_MAPA, then it is the current folder. A
  // variable that is set but empty counts as not set.
  const char* okolje = std::getenv("KELMOR_MAPA");
  const std::string mapa = SPosevnico(!u.Mapa.empty()     ? u.Mapa
                                      : okolje && *okolje ? okolje
                                                          : std::string("."));
  // Stops a wrong folder early: otherwise the default SQLite file could be created in a place that
  // is no tender.
  if (!std::filesystem::is_regular_file(mapa + "Kelmor.ini")) {
    std::cerr << "kelmor-jn: v mapi razpisa " << mapa << " ni Kelmor.ini (možnost --mapa)\n";
    return kBrezBaze;
  }
  const ZbirkaJN zbirka(ProgramiZbirke(mapa, u.Nastavitve), u.Pripona, u.PovpID);
  // Razberi lets only two command words through, so whatever is not primerjaj is prenesi.
  if (u.Ime == "primerjaj") return Primerjaj(u, zbirka, mapa);
  return Prenesi(u, zbirka, mapa);
}
