/*
 * Checks the conversions between CP1250 and UTF-8 and the casing, comparison and trimming that
 * work on CP1250 bytes. Literals here are UTF-8, so W() turns them into CP1250 where a function
 * expects such bytes. The lossy conversion writes a question mark for what does not fit, while the
 * exact one returns nothing and reports the character.
 */
#include "data/cp1250.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

TEST(Cp1250, EveryByteSurvivesTheWayToUtf8AndBack) {
  std::string all;
  // The range includes bytes such as 0x81 that CP1250 leaves undefined; they must survive too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1250::fromUtf8(cp1250::toUtf8(all)), all);
}

TEST(Cp1250, SlovenianLettersMapToTheirCodePoints) {
  EXPECT_EQ(cp1250::toUtf8("\xE8\x9A\x9E\xC8\x8A\x8E"), "čšžČŠŽ");
  EXPECT_EQ(W("ćđĆĐ"), "\xE6\xF0\xC6\xD0");
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeTheReplacement) {
  // The expected literal is split because "\x80b" would be read as one hex escape.
  EXPECT_EQ(cp1250::fromUtf8("a€b☃c"),
            "a\x80"
            "b?c");
  EXPECT_EQ(cp1250::fromUtf8("broken \xC3"), "broken ?");
}

TEST(Cp1250, ExactConversionNamesWhatDoesNotFit) {
  struct Primer {
    const char* ime;
    const char* utf8;
    const char* cp1250;  // nullptr: does not fit
    char32_t znak;
  } primeri[] = {
      {"letters of the code page", "Žito €", "\x8Eito \x80", 0},
      {"outside the code page", "a☃b", nullptr, 0x2603},
      {"beyond the basic plane", "😀", nullptr, 0x1F600},
      {"broken UTF-8", "broken \xC3", nullptr, 0},
  };
  for (const auto& c : primeri) {
    // No case expects this value, so a refusal that leaves znak unset is caught. Broken UTF-8 has
    // no character to name and must give 0.
    char32_t znak = 0xFFFF;
    const auto t = cp1250::fromUtf8Exact(c.utf8, &znak);
    if (c.cp1250) {
      EXPECT_EQ(t, std::optional<std::string>(c.cp1250)) << c.ime;
    } else {
      EXPECT_FALSE(t) << c.ime;
      EXPECT_EQ(znak, c.znak) << c.ime;
    }
  }
}

TEST(Cp1250, UpperCasingAndComparisonCoverTheCodePage) {
  // ÷ must stay as it is: it lies 0x20 above ×, the same distance as between á and Á.
  EXPECT_EQ(cp1250::upper(W("čšžćđ łąśźż áé ß ÷")), W("ČŠŽĆĐ ŁĄŚŹŻ ÁÉ ß ÷"));
  EXPECT_TRUE(cp1250::equalsNoCase(W("Področje"), W("PODROČJE")));
  EXPECT_FALSE(cp1250::equalsNoCase("C", W("Č")));
}

TEST(Cp1250, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(cp1250::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(cp1250::trim("   "), "");
}

// Fields are trimmed many bytes at a time: every length and every place of the text within
// the padding, with blanks that are spaces, control characters and the zero byte.
TEST(Cp1250, TrimFindsTheTextAnywhereInALongPadding) {
  // The length is given because the first byte is zero and would otherwise end the text.
  const std::string prazno = std::string("\0\t \x1f\x20", 5);
  for (size_t dolzina = 0; dolzina <= 70; ++dolzina)
    for (size_t od = 0; od <= dolzina; ++od)
      for (size_t do_ : {od, std::min(od + 1, dolzina), std::min(od + 17, dolzina), dolzina}) {
        std::string polje(dolzina, ' ');
        for (size_t k = 0; k < dolzina; ++k) polje[k] = prazno[k % prazno.size()];
        // 0x9a is negative where char is signed, and must still count as text.
        for (size_t k = od; k < do_; ++k) polje[k] = static_cast<char>(k % 2 ? 'a' : '\x9a');
        if (od < do_) polje[do_ - 1] = 'z';
        const std::string_view v = cp1250::trimView(polje);
        ASSERT_EQ(v, std::string_view(polje).substr(od, do_ - od))
            << "length " << dolzina << ", text " << od << ".." << do_;
      }
}

}  // namespace
}  // namespace kelmor
