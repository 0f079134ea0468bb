// The status strip's figures on the demo's sample offer, against a count of the base file's own
// fields grouped by lot number.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/cp1250.h"
#include "program/kelmor.h"
#include "razpis.h"
#include "zaslon_zapis.h"

namespace kelmor {
namespace {

namespace fs = std::filesystem;

struct Okna : VstopOkna {
  void PrikaziDelaj() override {}
  void ZapriVstop() override {}
};

// A text that is empty or all blanks has no first non-blank character, and substr from npos would
// throw, so it gives an empty string instead.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "1.234,56" in hundredths, without the sheet's number code.
long long Stotinke(const std::string& t) {
  // decimalk stays -1 until the comma and then counts the decimals taken, at most two. Points are
  // skipped, so "1.234,56" gives cele 1234 and dec 56, which makes 123456.
  long long cele = 0, dec = 0;
  int decimalk = -1;
  for (const char c : t) {
    if (c == ',') decimalk = 0;
    if (c < '0' || c > '9') continue;
    if (decimalk < 0) {
      cele = cele * 10 + (c - '0');
    } else if (decimalk < 2) {
      dec = dec * 10 + (c - '0');
      ++decimalk;
    }
  }
  // Pads a short fraction: "12,5" arrives with decimalk 1 and dec 5, which becomes 50. Without a
  // comma dec is 0 and stays 0, so an empty field counts as 0.
  for (; decimalk < 2; ++decimalk) dec *= 10;
  return cele * 100 + dec;
}

std::string Znesek(long long stotinke) {
  std::string cele = std::to_string(stotinke / 100);
  // Works from the right, so a point already inserted does not shift the positions still to come:
  // 1234567 gets its first point at 4, then at 1, giving "1.234.567".
  for (int i = static_cast<int>(cele.size()) - 3; i > 0; i -= 3)
    cele.insert(static_cast<size_t>(i), ".");
  const long long d = stotinke % 100;
  return cele + "," + (d < 10 ? "0" : "") + std::to_string(d);
}

TEST(StanjePonudbeDemo, TheStripAgreesWithACountOfTheSampleOffer) {
  test::Razpis r;
  const fs::path demo = fs::path(KELMOR_SOURCE_DIR) / "demo";
  r.demo();
  const std::string baza = r.pot() + "Baza/POM2027.baz";
  fs::copy_file(demo / "ponudnik-medilab" / "POM2027.baz", baza,
                fs::copy_options::overwrite_existing);

  // Items (a Sklop_N) by lot number: how many, how many with a value; the value sums.
  std::map<std::string, std::pair<int, int>> sklopi;
  int postavk = 0, zVrednostjo = 0;
  long long brez = 0, z = 0;
  const int vrstic = std::stoi(test::OznakaVGlavi(baza, "ROW"));
  for (int v = 1; v <= vrstic; ++v) {
    const std::string vred = Trim(test::PoljeVDatoteki(baza, v, "Vred_z_DDV"));
    brez += Stotinke(Trim(test::PoljeVDatoteki(baza, v, "Vred_ne_DDV")));
    z += Stotinke(vred);
    // The sums above take in rows without a Sklop_N as well; the item counts below leave them out.
    if (Trim(test::PoljeVDatoteki(baza, v, "Sklop_N")).empty()) continue;
    auto& s = sklopi[Trim(test::PoljeVDatoteki(baza, v, "Sklop"))];
    ++s.first;
    ++postavk;
    if (!vred.empty()) {
      ++s.second;
      ++zVrednostjo;
    }
  }
  int vsi = 0, del = 0, ni = 0;
  // A lot enters the map with its first item, so s.first is at least 1. With three items, two of
  // them valued, the lot counts as del.
  for (const auto& [ime, s] : sklopi) (s.second == 0 ? ni : s.second == s.first ? vsi : del)++;
  // Without a partly offered lot the comparison of p.del below would prove little.
  ASSERT_GT(del, 0) << "the sample offer has partly offered lots";

  test::ZaslonZapis zaslon;
  Okna okna;
  KELMOR kelmor(zaslon, okna, test::BrezNastavitev());
  kelmor.FormCreate("", r.pot());
  kelmor.Vstop().FormActivate();
  kelmor.Vstop().BitBtn1Click();
  // A message here would mean that loading or entering failed, and the figures below would then
  // describe something else.
  ASSERT_EQ(zaslon.sporocila, std::vector<std::string>{});
  const PovzetekPonudbe& p = kelmor.Stanje().Povzetek();
  EXPECT_EQ(p.sklopov, static_cast<int>(sklopi.size()));
  EXPECT_EQ(p.vsi, vsi);
  EXPECT_EQ(p.del, del);
  EXPECT_EQ(p.ni, ni);
  EXPECT_EQ(p.postavk, postavk);
  EXPECT_EQ(p.zVrednostjo, zVrednostjo);
  EXPECT_EQ(cp1250::trim(p.brezDDV.Oblikuj(38, 2)), Znesek(brez));
  EXPECT_EQ(cp1250::trim(p.zDDV.Oblikuj(38, 2)), Znesek(z));
}

}  // namespace
}  // namespace kelmor
