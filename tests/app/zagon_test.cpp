/*
 * Checks how RazberiZagon turns the arguments, the environment's folder and the program's own
 * folder into the tender folder, the start-up parameter and the settings options. A table covers
 * the folder and the parameter together; the tests after it cover options that lack their value
 * and options that must not be taken for the parameter.
 */
#include "app/zagon.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

// The folder comes from --mapa, else from okolje, else from the program's folder, and ends in
// exactly one slash: "/t/r//" becomes "/t/r/". okolje is passed as text, so no case touches the
// real environment.
struct ZagonPrimer {
  const char* ime;
  std::vector<std::string> args;
  std::string okolje;
  std::string mapa;
  std::string parameter;
};

class ZagonTest : public testing::TestWithParam<ZagonPrimer> {};

TEST_P(ZagonTest, FolderAndParameter) {
  const ZagonPrimer& p = GetParam();
  const Zagon z = RazberiZagon(p.args, p.okolje, "/opt/kelmor");
  EXPECT_EQ(z.Napaka, "");
  EXPECT_EQ(z.Mapa, p.mapa);
  EXPECT_EQ(z.Parameter, p.parameter);
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, ZagonTest,
    testing::Values(
        ZagonPrimer{"NoArgumentsUseTheProgramFolder", {}, "", "/opt/kelmor/", ""},
        ZagonPrimer{"ExportParameter", {"!izvoz!"}, "", "/opt/kelmor/", "!izvoz!"},
        ZagonPrimer{"QuestionMarkIsPassedOn", {"?"}, "", "/opt/kelmor/", "?"},
        ZagonPrimer{"MapaBeforeParameter", {"--mapa", "/t/r", "!izvoz!"}, "", "/t/r/", "!izvoz!"},
        ZagonPrimer{"MapaAfterParameter", {"!izvoz!", "--mapa=/t/r//"}, "", "/t/r/", "!izvoz!"},
        ZagonPrimer{"OnlyTheFirstParameterCounts", {"a", "b"}, "", "/opt/kelmor/", "a"},
        ZagonPrimer{"EnvironmentNamesTheFolder", {}, "/env/r", "/env/r/", ""},
        ZagonPrimer{"OptionBeatsEnvironment", {"--mapa", "/t"}, "/env/r", "/t/", ""},
        ZagonPrimer{"OtherLongOptionsAreNotTheParameter",
                    {"--screenshot=/x", "?"},
                    "",
                    "/opt/kelmor/",
                    "?"}),
    [](const testing::TestParamInfo<ZagonPrimer>& i) { return std::string(i.param.ime); });

TEST(Zagon, MapaWithoutFolderIsAnError) {
  // An option that needs a value and stands last has nothing to take, which must be reported.
  EXPECT_NE(RazberiZagon({"--mapa"}, "", "/opt").Napaka, "");
  EXPECT_NE(RazberiZagon({"--nastavitve"}, "", "/opt").Napaka, "");
}

TEST(Zagon, SettingsFileIsNotTheParameter) {
  // The path belongs to the option before it; otherwise "/k.conf" would become the parameter,
  // being the first argument without dashes.
  const Zagon a = RazberiZagon({"--nastavitve", "/k.conf", "!izvoz!"}, "", "/opt");
  EXPECT_EQ(a.Nastavitve, "/k.conf");
  EXPECT_EQ(a.Parameter, "!izvoz!");
  EXPECT_EQ(RazberiZagon({"--nastavitve=/k.conf"}, "", "/opt").Nastavitve, "/k.conf");
}

TEST(Zagon, SettingThePasswordIsAnOptionNotTheParameter) {
  // This option takes no value, so the one after it must still be read as an option.
  const Zagon a = RazberiZagon({"--nastavi-geslo", "--nastavitve", "/k.conf"}, "", "/opt");
  EXPECT_TRUE(a.NastaviGeslo);
  EXPECT_EQ(a.Parameter, "");
  EXPECT_EQ(a.Nastavitve, "/k.conf");
  EXPECT_FALSE(RazberiZagon({"!izvoz!"}, "", "/opt").NastaviGeslo);
}

}  // namespace
}  // namespace kelmor
