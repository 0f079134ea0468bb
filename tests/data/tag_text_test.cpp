/*
 * Fixes the behaviour of the small parsers for <%KEY=value%> tags, whole numbers and lists
 * separated by "#". NajdiSTRING and NajdiDel take what they read out of the caller's string, so
 * repeated calls walk through it, while NajdiSTRINGV1V2 leaves the text as it was and can report
 * where the value stands. A lookup that finds nothing gives an empty string or 0 instead of an
 * error.
 */
#include "data/tag_text.h"

#include <gtest/gtest.h>

#include "data/cp1250.h"

namespace kelmor {
namespace {

TEST(TagText, KeyMatchesWithoutCaseAndValueKeepsItsCase) {
  std::string t = W("<%naziv= Bolnišnica Ena %>");
  EXPECT_EQ(NajdiSTRINGV1V2(t, "NAZIV"), W("Bolnišnica Ena"));
  EXPECT_EQ(NajdiSTRING(t, "Naziv"), W("Bolnišnica Ena"));
  EXPECT_EQ(t, "");
}

TEST(TagText, ConsumingLookupEnumeratesRepeatedKey) {
  std::string t = "  <%BAZA=A%> x <%DS=1%><%BAZA=B%> y  ";
  EXPECT_EQ(NajdiSTRING(t, "BAZA"), "A");
  EXPECT_EQ(NajdiSTRING(t, "BAZA"), "B");
  EXPECT_EQ(NajdiSTRING(t, "BAZA"), "");
  EXPECT_EQ(t, "x <%DS=1%> y");  // every consuming lookup trims first
}

// Without a closing mark the text is cut up to and including the equals sign of B. The complete
// tag A stood before it and is lost as well.
TEST(TagText, UnclosedTagLeavesTextAfterItsEquals) {
  std::string t = "<%A=1%><%B=never closed <%C=3";
  EXPECT_EQ(NajdiSTRING(t, "B"), "");
  EXPECT_EQ(t, "never closed <%C=3");
  EXPECT_EQ(NajdiSTRING(t, "A"), "");
  EXPECT_EQ(NajdiSTRING(t, "C"), "");
  EXPECT_EQ(t, "3");
}

TEST(TagText, LookupsThatFindNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* key;
  } cases[] = {
      {"blank before key", "<% DS=1%>", "DS"},
      {"blank before equals", "<%DS =1%>", "DS"},
      {"tail of a longer key", "<%XDS=1%>", "DS"},
      {"missing", "no tags at all", "DS"},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that a failed lookup sets both positions to 0 and does not leave them
    // alone.
    int v1 = -1, v2 = -1;
    EXPECT_EQ(NajdiSTRINGV1V2(c.text, c.key, v1, v2), "") << c.name;
    EXPECT_EQ(v1, 0) << c.name;
    EXPECT_EQ(v2, 0) << c.name;
  }
}

TEST(TagText, NonConsumingPositionsReferToTextAsPassed) {
  int v1 = 0, v2 = 0;
  const std::string t = "xx<%DS=123%>yy";
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(NajdiSTRINGV1V2(t, "DS", v1, v2), "123");
  // Counted from 0, position 7 is the "1" that starts the value and 11 is the ">" that ends the
  // tag.
  EXPECT_EQ(v1, 7);
  EXPECT_EQ(v2, 11);
}

TEST(TagText, IntegerLookupAndReading) {
  EXPECT_EQ(NajdiINT("<%DOL= 350 %>", "DOL"), 350);
  EXPECT_EQ(NajdiINT("<%DOL=%>", "DOL"), 0);
  EXPECT_EQ(NajdiINT("nothing", "DOL"), 0);
  // Reading stops at the first character that does not fit, "$", "x" and "0x" start a hexadecimal
  // number ($1F is 31), and a number that is too large stops at 2147483647.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"12a", 12}, {"a", 0},     {"12,5", 12}, {"-7", -7}, {"+3", 3},
               {"$1F", 31}, {"0x10", 16}, {"x0A", 10},  {"", 0},    {"99999999999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(DelINT(c.text), c.value) << c.text;
}

TEST(TagText, PartsOfAHashList) {
  std::string t = "F1#numeric#10#5# #2#Opis#";
  for (const char* want : {"F1", "numeric", "10", "5", "", "2", "Opis", ""})
    EXPECT_EQ(NajdiDel(t), want);
  EXPECT_EQ(t, "");

  // A part counts only when a "#" closes it, so the final "b" is not returned and stays in the
  // string.
  std::string u = "a#b";
  EXPECT_EQ(NajdiDel(u), "a");
  EXPECT_EQ(NajdiDel(u), "");
  EXPECT_EQ(u, "b");
}

}  // namespace
}  // namespace kelmor
