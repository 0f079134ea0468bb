// Kelmor.ini: keys, base slots, areas and the messages of a configuration that cannot work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/cp1250.h"
#include "data/vstop_podatki.h"
#include "razpis.h"

namespace kelmor {
namespace {

using test::Razpis;
using Vstop = test::VstopRazpisa;
const std::vector<PoljeOpis>& kMalaPolja = test::MalaPolja();

TEST(CitajIni, BasesTitlesAndAreas) {
  Razpis r;
  // The tag is split at its first separating %, so "DRUGA % A % B" gives the title "A % B". After
  // ZAVIHKI the non-empty lines are areas taken literally, which makes <%BAZA=NE%> an area name
  // and not a fourth base.
  r.ini(
      "<%Naziv=Razpis%>\n<%BAZA=POM2024 % POMOŽNI MATERIAL 2024%>\n"
      "<%BAZA=DRUGA % A % B%>\n<%CBZ=CBZ%>\n<%ZAVIHKI%>\n\nIGLE - 01\n<%BAZA=NE%>\n");
  for (const char* b : {"POM2024", "DRUGA", "CBZ"}) r.baza(b, kMalaPolja, {});
  Vstop v(r);
  v.CitajIni();
  EXPECT_EQ(v.napaka(), "");
  EXPECT_TRUE(v.BazeOK);
  ASSERT_EQ(v.StBaz, 3);
  EXPECT_EQ(v.Baze[1].PolnaPot(), r.baza("POM2024"));
  EXPECT_EQ(v.Baze[1].Naslov, W("POMOŽNI MATERIAL 2024"));
  EXPECT_EQ(v.Baze[2].Ime, "DRUGA.baz");
  EXPECT_EQ(v.Baze[2].Naslov, "A % B");
  EXPECT_EQ(v.Baze[3].Vrsta, "CBZ");
  // The CBZ slot keeps its whole path in Ime and leaves Pot empty, while an ordinary slot has just
  // the file name in Ime.
  EXPECT_EQ(v.Baze[3].Pot, "");
  EXPECT_EQ(v.Baze[3].Ime, r.baza("CBZ"));
  EXPECT_EQ(v.Zavihki, (std::vector<std::string>{"IGLE - 01", "<%BAZA=NE%>"}));
  EXPECT_EQ(v.Edit_NazivKelmora, "Razpis");
}

TEST(CitajIni, KeysAreFoundInAnyCaseAndAcrossLines) {
  Razpis r;
  // The value of DatumDO has line breaks and blanks around it; they are trimmed, so V_DO is the
  // bare date.
  r.ini(
      "<%naziv=Bolnišnica%>  <%DatumOD=01.01.2027%><%DatumDO=\n  31.01.2027\n%>\n"
      "<%Ident=1%><%Rekap=D%><%TestProizvajalec=?????%><%DOLGIOPIS=DN%>\n"
      "<%FirmaNAZIV=Firma%><%FirmaID=123%><%CBZ=CBZ%>");
  r.baza("CBZ", kMalaPolja, {});
  Vstop v(r);
  v.CitajIni();
  EXPECT_EQ(v.napaka(), "");
  // A CBZ base alone is enough for a working configuration and takes a slot like any other.
  EXPECT_EQ(v.StBaz, 1);
  EXPECT_EQ(v.Edit_NazivKelmora, W("Bolnišnica"));
  EXPECT_EQ(v.V_OD, "01.01.2027");
  EXPECT_EQ(v.V_DO, "31.01.2027");
  EXPECT_EQ(v.Ident, "1");
  EXPECT_EQ(v.Rekap, "D");
  EXPECT_EQ(v.TestProizvajalec, "?????");
  EXPECT_EQ(v.DOLGIOPIS, "DN");
  EXPECT_EQ(v.Edit_NAZIV, "Firma");  // the CBZ base does not show the bidder
  EXPECT_EQ(v.Edit_DS, "123");
}

TEST(CitajIni, ErrorsNameTheFile) {
  // The base named A is written only when bases is not 0. In "missing base" A therefore loads and
  // B is the one reported; in "eleven bases" every slot names an existing file, so the count alone
  // is wrong. An empty BAZA hides the tags after it, which leaves no base at all.
  struct Case {
    const char* name;
    const char* ini;  // nullptr: no Kelmor.ini
    int bases;
    std::string want;
  } cases[] = {
      {"missing ini", nullptr, 0, "Ne morem odpreti INI datoteke (@Kelmor.ini) - 2"},
      {"no base", "<%Naziv=x%>", 0, "Ni definirana nobena BAZA !"},
      {"empty BAZA ends the list", "<%BAZA=%><%BAZA=A%>", 0, "Ni definirana nobena BAZA !"},
      {"missing base", "<%BAZA=A%><%BAZA=B%>", 1,
       "Ne morem odpreti datoteke podatkov @Baza/B.baz -   2"},
      {"eleven bases",
       "<%BAZA=A%><%BAZA=A%><%BAZA=A%><%BAZA=A%><%BAZA=A%><%BAZA=A%>"
       "<%BAZA=A%><%BAZA=A%><%BAZA=A%><%BAZA=A%><%BAZA=A%>",
       1, "Preveč baz v @Kelmor.ini: največ jih je 10 (skupaj s CBZ)."},
  };
  for (const auto& c : cases) {
    Razpis r;
    if (c.ini) r.ini(c.ini);
    if (c.bases) r.baza("A", kMalaPolja, {});
    Vstop v(r);
    v.CitajIni();
    std::string want = c.want;
    // The @ stands for the tender's folder, whose path is known only at run time.
    if (auto p = want.find('@'); p != std::string::npos) want.replace(p, 1, r.pot());
    EXPECT_EQ(v.napaka(), want) << c.name;
    EXPECT_FALSE(v.BazeOK) << c.name;
  }
}

// Kelmor.ini as a folder or a named pipe: the open error says so, and the start never blocks.
TEST(CitajIni, AnIniThatIsNoFileIsNamed) {
  Razpis r;
  std::filesystem::create_directories(r.pot() + "Kelmor.ini");
  Vstop v(r);
  v.CitajIni();
  EXPECT_EQ(v.napaka(),
            "Ne morem odpreti INI datoteke (" + r.pot() + "Kelmor.ini) - 5 (to je mapa)");
  // The same object loads again, so the second message must replace the first one.
  std::filesystem::remove(r.pot() + "Kelmor.ini");
  // A plain open of a pipe for reading waits until someone writes to it. Nobody does here, so the
  // load has to recognise the pipe to get past it.
  ASSERT_EQ(::mkfifo((r.pot() + "Kelmor.ini").c_str(), 0644), 0);
  v.CitajIni();
  EXPECT_EQ(v.napaka(),
            "Ne morem odpreti INI datoteke (" + r.pot() + "Kelmor.ini) - 5 (ni navadna datoteka)");
  EXPECT_FALSE(v.BazeOK);
}

// Base names are plain file names in Baza/: no way out of the tender, no NUL cutting ".baz".
// "<%BAZA=A" left open would take the next tags into its value and open "A<.baz".
TEST(CitajIni, ConfigurationErrorsNameTheFileAndWhatIsWrong) {
  const std::string ime = " ni navadno ime datoteke v mapi Baza: ";
  const std::string pot = "ne sme vsebovati poti (znakov \"/\" in \"\\\").";
  const std::string kontrolni = "ne sme vsebovati kontrolnih znakov.";
  const struct {
    const char* name;
    std::string ini;
    std::string want;  // after "Napaka v datoteki …Kelmor.ini"
  } cases[] = {
      {"up and out", "<%BAZA=../../x%>", ": ime baze \"../../x\" v oznaki BAZA" + ime + pot},
      {"backslash", "<%BAZA=A%><%CBZ=..\\c%>", ": ime baze \"..\\c\" v oznaki CBZ" + ime + pot},
      {"dots", "<%BAZA=..%>", ": ime baze \"..\" v oznaki BAZA" + ime + "ne sme vsebovati \"..\"."},
      {"NUL", std::string("<%BAZA=A\0x%>", 13),
       ": ime baze \"A\\x00x\" v oznaki BAZA" + ime + kontrolni},
      {"tab", "<%BAZA=A\tx%>", ": ime baze \"A\\x09x\" v oznaki BAZA" + ime + kontrolni},
      {"tag open before the next tag", "<%Naziv=x%>\n<%BAZA=A\n<%CBZ=CBZ%>\n",
       ", vrstica 2: oznaka \"<%BAZA=A\" ni zaprta z \"%>\"."},
      {"tag open at the end", "<%BAZA=A%>\n\n  <%Naziv=Bolnišnica",
       ", vrstica 3: oznaka \"<%Naziv=Bolnišnica\" ni zaprta z \"%>\"."},
  };
  for (const auto& c : cases) {
    Razpis r;
    r.ini(c.ini);
    // Base A exists in every case, so a failure can come only from Kelmor.ini.
    r.baza("A", kMalaPolja, {});
    Vstop v(r);
    v.CitajIni();
    EXPECT_EQ(v.napaka(), "Napaka v datoteki " + r.pot() + "Kelmor.ini" + c.want) << c.name;
    EXPECT_FALSE(v.BazeOK) << c.name;
  }
}

TEST(CitajIni, ExportModeLoadsNothing) {
  Razpis r;
  r.ini("<%BAZA=A%>");
  r.baza("A", kMalaPolja, {});
  Vstop v(r);
  // The mode has to be set before CitajIni, which reads the configuration but then opens no base.
  // The slot is counted although its Status is not OK.
  v.Nacin = "!izvoz!";
  v.CitajIni();
  EXPECT_EQ(v.napaka(), "");
  // An empty message does not mean that the bases are loaded; BazeOK tells that.
  EXPECT_FALSE(v.BazeOK);
  EXPECT_EQ(v.StBaz, 1);
  EXPECT_NE(v.Baze[1].Status, "OK");
  EXPECT_TRUE(v.Zakljucen());
}

}  // namespace
}  // namespace kelmor
