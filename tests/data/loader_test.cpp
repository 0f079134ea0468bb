// The loader: base files opened, their headers and field definitions read, bad files refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

using test::Razpis;
using Vstop = test::VstopRazpisa;
const std::vector<PoljeOpis>& kMalaPolja = test::MalaPolja();

TEST(NapolniBazo, ReadsHeaderAndFieldDefinitions) {
  Razpis r;
  r.ini("<%BAZA=A%><%BAZA=B%>");
  r.baza("A",
         {{"Sklop", "varchar", 8, 0, "sklop"},
          {"EM_v_PAK_dob", "varchar", 6, 0, "pak"},
          {"Cena_EM_ne_DDV", "decimal", 14, 4, "cena"}},
         {{"1", "", "10"}});
  r.baza("B", kMalaPolja, {});
  {
    // A separate object stamps the headers and is gone before the load under test, so the values
    // below must come from the files. Row 0 addresses the header, and the last argument is then a
    // tag name.
    Vstop stamp(r);
    stamp.CitajIni();
    ASSERT_EQ(stamp.PopraviPolje(1, 0, "Medis", "FIRMA"), "");
    ASSERT_EQ(stamp.PopraviPolje(1, 0, "SI1", "DS"), "");
    ASSERT_EQ(stamp.PopraviPolje(2, 0, "Druga", "FIRMA"), "");  // only the first base counts
  }
  Vstop v(r);
  v.CitajIni();
  ASSERT_EQ(v.napaka(), "");
  const BazaSlot& s = v.Baze[1];
  EXPECT_EQ(s.Status, "OK");
  // The row length is the sum of the field widths: 8 + 6 + 14 = 28.
  EXPECT_EQ(s.DOL, 28);
  EXPECT_EQ(s.COL, 3);
  EXPECT_EQ(s.ROW, 1);
  ASSERT_EQ(s.StPolj, 3);
  const PoljeDef& pak = s.Polja[2];
  // EM_v_PAK_dob is declared as varchar without decimals, yet the loader turns it into a numeric
  // field with 2 decimals.
  EXPECT_EQ(pak.Tip, "numeric");
  EXPECT_EQ(pak.Dec, 2);
  const PoljeDef& cena = s.Polja[3];
  EXPECT_EQ(cena.Ime, "Cena_EM_ne_DDV");
  EXPECT_EQ(cena.Tip, "decimal");
  // Starts count from 1: the two fields before this one take 8 + 6 bytes, so it begins at 15.
  EXPECT_EQ(cena.Zac, 15);
  EXPECT_EQ(cena.Dol, 14);
  EXPECT_EQ(cena.Dec, 4);
  EXPECT_EQ(cena.Opis, "cena");
  EXPECT_EQ(cena.Stolpec, -1);
  EXPECT_EQ(v.Edit_NAZIV, "Medis");
  EXPECT_EQ(v.Edit_DS, "SI1");
  EXPECT_EQ(v.Edit_KONTAKT, "");
}

// A block written by hand: COL missing, a POL whose description lacks its "#".
TEST(NapolniBazo, HandWrittenBlocks) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  const std::string header = FixDol("<%DOL=10%><%ROW=1%>", 500);
  // With no field blocks the row follows the header directly. The 510 bytes are just what DOL=10
  // and ROW=1 ask for.
  r.datoteka("Baza/A.baz", header + "0123456789");
  Vstop v(r);
  v.CitajIni();
  ASSERT_EQ(v.napaka(), "");
  EXPECT_EQ(v.Baze[1].COL, 0);
  EXPECT_EQ(v.SeekLok(1, 1), 500);

  // The parts of POL are name, type, start, width, Nat, decimals and description, each ended by
  // "#". The description "cena" lacks its end mark and is read as empty, while the parts before it
  // still count.
  r.datoteka("Baza/A.baz", FixDol("<%DOL=20%><%COL=1%><%ROW=0%>", 500) +
                               FixDol("<%POL=Cena_EM_ne_DDV#decimal#5#14#18#4#cena%>", 500));
  // The second load must replace what the first left in the slot, COL and field definitions
  // included.
  v.CitajIni();
  ASSERT_EQ(v.napaka(), "");
  EXPECT_EQ(v.Baze[1].Polja[1].Nat, 18);
  EXPECT_EQ(v.Baze[1].Polja[1].Opis, "");
}

TEST(NapolniBazo, RefusesFilesThatDoNotFitTheirHeader) {
  // A valid block for field A on bytes 1 to 10, shared by the cases that need one good field.
  const std::string pol = FixDol("<%POL=A#varchar#1#10#10#0#a#%>", 500);
  // The size a file needs is 500 for the header, 500 for each field and DOL for each row: 500 +
  // 500 + 3 * 10 = 1030 against the 1025 present. The limits are judged before the size, since the
  // file with COL=101 holds just 500 bytes and is still refused for its field count. Most field
  // cases have ROW=0, so their headers alone satisfy the size check.
  struct Case {
    const char* name;
    std::string bytes;
    const char* want;  // part of the message
  } cases[] = {
      {"shorter than a header", "<%DOL=10%>", "je krajša od glave (10 od 500 zlogov)"},
      {"rows missing", FixDol("<%DOL=10%><%COL=1%><%ROW=3%>", 500) + pol + std::string(25, 'x'),
       "je krajša, kot pravi njena glava (DOL=10, COL=1, ROW=3): potrebnih je 1030 zlogov, v "
       "datoteki jih je 1025."},
      {"negative ROW", FixDol("<%DOL=10%><%COL=0%><%ROW=-1%>", 500), "neveljavne vrednosti"},
      {"rows without length", FixDol("<%DOL=0%><%ROW=2%>", 500), "neveljavne vrednosti"},
      {"too many fields", FixDol("<%DOL=10%><%COL=101%><%ROW=0%>", 500),
       "ima 101 definicij polj, največ jih je 100."},
      {"too many rows", FixDol("<%DOL=1%><%COL=0%><%ROW=10001%>", 500),
       "ima 10001 vrstic, največ jih je 10000."},
      {"row too long", FixDol("<%DOL=10001%><%COL=0%><%ROW=0%>", 500),
       "vrstica je dolga 10001 zlogov, največ jih je 10000."},
      {"field outside the row", FixDol("<%DOL=8%><%COL=1%><%ROW=0%>", 500) + pol,
       "polje A (začetek 1, dolžina 10) leži zunaj vrstice dolžine 8."},
      // Start and width near the int range: their sum must not wrap past the check.
      {"start near the int range",
       FixDol("<%DOL=8%><%COL=1%><%ROW=0%>", 500) +
           FixDol("<%POL=A#varchar#2147483647#2147483647#1#0#a#%>", 500),
       "polje A (začetek 2147483647, dolžina 2147483647) leži zunaj vrstice dolžine 8."},
      {"width near the int range",
       FixDol("<%DOL=8%><%COL=1%><%ROW=0%>", 500) +
           FixDol("<%POL=Cena#decimal#2#2147483647#1#0#a#%>", 500),
       "polje Cena (začetek 2, dolžina 2147483647) leži zunaj vrstice dolžine 8."},
      {"field without a name",
       FixDol("<%DOL=8%><%COL=1%><%ROW=0%>", 500) + FixDol("<%POL=#varchar#1#10#1#0#%>", 500),
       "polje št. 1 (brez imena) (začetek 1, dolžina 10) leži zunaj vrstice dolžine 8."},
      {"block without POL",
       FixDol("<%DOL=10%><%COL=2%><%ROW=0%>", 500) + pol + std::string(500, ' '),
       "blok definicije polja 2 (od zloga 1000) nima zaprte oznake <%POL=…%>."},
      {"unclosed POL",
       FixDol("<%DOL=10%><%COL=1%><%ROW=0%>", 500) + FixDol("<%POL=A#varchar#1#10#10#0#a#", 500),
       "blok definicije polja 1 (od zloga 500) nima zaprte oznake <%POL=…%>."},
      // Writing one would silently cut the other: a price over the lot number.
      {"overlapping fields",
       FixDol("<%DOL=20%><%COL=3%><%ROW=0%>", 500) + pol +
           FixDol("<%POL=Sklop#varchar#11#10#10#0#a#%>", 500) +
           FixDol("<%POL=Cena#decimal#5#4#4#0#a#%>", 500),
       "polji A (začetek 1, dolžina 10) in Cena (začetek 5, dolžina 4) se prekrivata."},
  };
  // A field must end within the row: start 1 and width 10 end at byte 10, outside a row of 8. In
  // the overlap case A takes bytes 1 to 10 and Cena 5 to 8, while Sklop starts at 11 and is not
  // named.
  for (const auto& c : cases) {
    Razpis r;
    r.ini("<%BAZA=A%>");
    r.datoteka("Baza/A.baz", c.bytes);
    Vstop v(r);
    v.CitajIni();
    EXPECT_FALSE(v.BazeOK) << c.name;
    EXPECT_NE(v.napaka().find(c.want), std::string::npos) << c.name << ": " << v.napaka();
    // The message must also carry the full path, because a tender can have several bases.
    EXPECT_NE(v.napaka().find(r.baza("A")), std::string::npos) << c.name;
    EXPECT_NE(v.Baze[1].Status, "OK") << c.name;
  }
}

TEST(NapolniBazo, FieldsThatTouchOrAreEmptyDoNotOverlap) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  // B covers bytes 11 to 20 and A bytes 1 to 10, so they touch without sharing a byte. They are
  // listed out of order, so the check cannot rely on fields being sorted. Prazno starts inside A
  // but has width 0 and covers nothing.
  r.datoteka("Baza/A.baz", FixDol("<%DOL=20%><%COL=3%><%ROW=0%>", 500) +
                               FixDol("<%POL=B#varchar#11#10#10#0#b#%>", 500) +
                               FixDol("<%POL=A#varchar#1#10#10#0#a#%>", 500) +
                               FixDol("<%POL=Prazno#varchar#5#0#0#0#p#%>", 500));
  Vstop v(r);
  v.CitajIni();
  EXPECT_EQ(v.napaka(), "");
  EXPECT_TRUE(v.BazeOK);
}

// A folder or a named pipe in a base's place: a message, never a hang.
TEST(NapolniBazo, APathThatIsNoFileIsRefused) {
  Razpis r;
  r.ini("<%BAZA=A%><%CBZ=C%>");
  std::filesystem::create_directories(r.pot() + "Baza/A.baz");
  Vstop v(r);
  v.CitajIni();
  EXPECT_EQ(v.napaka(),
            "Ne morem odpreti datoteke podatkov " + r.baza("A") + " -   5 (to je mapa)");
  std::filesystem::remove(r.baza("A"));
  // A becomes a proper base so that the load gets past it and reaches the pipe in the CBZ slot.
  r.baza("A", kMalaPolja, {});
  ASSERT_EQ(::mkfifo(r.baza("C").c_str(), 0644), 0);
  v.CitajIni();
  EXPECT_EQ(v.napaka(),
            "Ne morem odpreti datoteke podatkov " + r.baza("C") + " -   5 (ni navadna datoteka)");
  EXPECT_FALSE(v.BazeOK);
}

// A bidder's folder that can be read but not written (a copy on read-only media) is refused with
// the reason and what to do, not with a bare code. Run as another user when the tests are root.
TEST(NapolniBazo, AReadOnlyBaseSaysWhyAndWhatToDo) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  r.baza("A", kMalaPolja, {});
  namespace fs = std::filesystem;
  // The change of user cannot be undone, so it happens in a child process. The child leaves
  // through _exit and does not run on into the other tests.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    fs::permissions(r.baza("A"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write regardless of the permission bits, so the child has to give up root for the
    // refusal to happen. The folders above the base are opened first, because the new user must
    // still be able to reach the file.
    if (::geteuid() == 0) {
      for (fs::path d = r.pot() + "Baza"; d.has_relative_path() && d != d.root_path();
           d = d.parent_path())
        fs::permissions(d, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
      // The group goes first: after setuid the process may no longer change it.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    Vstop v(r);
    v.CitajIni();
    const std::string pricakovano =
        "Ne morem odpreti datoteke podatkov " + r.baza("A") +
        " -   5 (datoteka je samo za branje: Kelmor piše v datoteke, ki jih odpre, zato mapo "
        "kopirajte na disk, kjer lahko pišete, in jo odprite tam)";
    ::_exit(v.napaka() == pricakovano && !v.BazeOK ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // Exit code 2 means a wrong message or a base reported as loaded, and 3 that the change of user
  // failed.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(NapolniBaze, StopsAtTheFirstBaseThatFails) {
  Razpis r;
  r.ini("<%BAZA=A%><%BAZA=B%><%BAZA=C%>");
  r.baza("A", kMalaPolja, {});
  r.baza("C", kMalaPolja, {});
  Vstop v(r);
  v.CitajIni();
  EXPECT_FALSE(v.BazeOK);
  EXPECT_EQ(v.Baze[1].Status, "OK");
  // The failing base gets no status of its own; the reason is only in the message. C exists and
  // would load, so its empty status shows that the loader never got to it.
  EXPECT_EQ(v.Baze[2].Status, "");
  EXPECT_EQ(v.Baze[3].Status, "");
  EXPECT_EQ(v.napaka(), "Ne morem odpreti datoteke podatkov " + r.baza("B") + " -   2");
}

}  // namespace
}  // namespace kelmor
