// Sheet protection given by the password's hash alone, as a program that never holds the clear
// password protects and unlocks.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor::xlsx {
namespace {

// Goes through the saved bytes, so only what is really written to the file survives into the
// returned workbook.
Workbook reopen(Workbook& wb) { return Workbook::openBytes(wb.toBytes(), "reopened.xlsx"); }

TEST(ExcelProtectionHash, AHashProtectsAsItsPasswordWould) {
  const ProtectionHash h = Workbook::hashPassword("skrivnost");
  EXPECT_EQ(h.algorithm, "SHA-512");
  EXPECT_EQ(h.spinCount, 100000u);
  // The same password hashed twice gives different results, so a hash must be stored together with
  // its salt to be of use.
  EXPECT_NE(Workbook::hashPassword("skrivnost").salt, h.salt) << "every hash has a fresh salt";

  auto wb = Workbook::create();
  wb.protectWithHash(h);
  auto back = reopen(wb);
  EXPECT_TRUE(back.isProtected());
  EXPECT_EQ(back.protectionHash(), h);
  // The wrong password comes first, so a failed attempt must leave the sheet locked for the right
  // one to open.
  EXPECT_FALSE(back.unprotect("drugo"));
  EXPECT_TRUE(back.unprotect("skrivnost")) << "the clear password opens what its hash locked";
}

TEST(ExcelProtectionHash, OnlyTheSameHashUnlocks) {
  const ProtectionHash h = Workbook::hashPassword("skrivnost");
  // Two near misses: the same password under another salt, and the right salt with the hash of
  // another password. Both show that the stored values are compared as they are, with no password
  // worked out.
  ProtectionHash drugaSol = Workbook::hashPassword("skrivnost");
  ProtectionHash drugoGeslo = h;
  drugoGeslo.hash = Workbook::hashPassword("drugo").hash;

  auto wb = Workbook::create();
  wb.protectWithHash(h);
  for (const ProtectionHash& napacen : {drugaSol, drugoGeslo}) {
    EXPECT_FALSE(wb.unprotectWithHash(napacen));
    // A refused hash must also leave the protection in place.
    EXPECT_TRUE(wb.isProtected());
  }
  EXPECT_TRUE(wb.unprotectWithHash(h));
  EXPECT_FALSE(wb.isProtected());
  // Unlocking removes the stored hash as well, not just the mark.
  EXPECT_EQ(wb.protectionHash(), std::nullopt);
  EXPECT_TRUE(wb.unprotectWithHash(h)) << "an unprotected sheet is unlocked already";

  // An empty password protects without a hash, so there is nothing to compare and any hash opens
  // it.
  wb.protect("");
  EXPECT_TRUE(wb.unprotectWithHash(h)) << "a protection without a password opens for anyone";
}

TEST(ExcelProtectionHash, AnOlderShortHashCannotBeCheckedAgainstAHash) {
  auto parts = test::MinimalParts("");
  // The whole sheet part is replaced, because sheetProtection stands after sheetData and
  // MinimalParts only fills the inside of that element.
  parts.back().second =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/>"
      "<sheetProtection password=\"83AF\" sheet=\"1\"/></worksheet>";
  auto wb = Workbook::openBytes(test::ZipOf(parts), "legacy.xlsx");
  // The short value comes from a different algorithm and has no salt, so no SHA-512 hash can be
  // matched with it and the answer must be a refusal.
  EXPECT_FALSE(wb.unprotectWithHash(Workbook::hashPassword("password")));
  EXPECT_TRUE(wb.isProtected());
}

TEST(ExcelProtectionHash, LockingAgainKeepsTheRangesAndTheUnlockedCells) {
  const ProtectionHash h = Workbook::hashPassword("skrivnost");
  auto wb = Workbook::create();
  wb.addProtectedRange("Obseg1001", CellRange::parse("G5:M20"));
  // The protected range and the unlocked cell format are separate settings, and both must outlast
  // unlocking, saving and locking again.
  wb.setLocked(CellRange::parse("G5:M20"), false);
  wb.protectWithHash(h);
  auto back = reopen(wb);
  ASSERT_TRUE(back.unprotectWithHash(h));
  // The unlocked state is saved and read too, so the ranges must be in the file even while no
  // protection is.
  auto unlocked = reopen(back);
  EXPECT_FALSE(unlocked.isProtected());
  unlocked.protectWithHash(h);
  auto again = reopen(unlocked);
  EXPECT_TRUE(again.isProtected());
  ASSERT_EQ(again.protectedRanges().size(), 1u);
  EXPECT_EQ(again.protectedRanges()[0].title, "Obseg1001");
  EXPECT_EQ(again.protectedRanges()[0].range, "G5:M20");
  // Row 5, column 7 is G5, the first cell of the unlocked range; G4 just above keeps the default,
  // which is locked.
  EXPECT_FALSE(again.format(5, 7).locked);
  EXPECT_TRUE(again.format(4, 7).locked);
}

TEST(ExcelProtectionHash, AnUnusableHashIsRefusedAndTheSheetStaysAsItWas) {
  const ProtectionHash dober = Workbook::hashPassword("skrivnost");
  // Each case spoils one field of an otherwise usable hash, so the refusal can only come from that
  // field.
  struct Case {
    const char* name;
    ProtectionHash hash;
  } cases[] = {
      {"no algorithm", {"", dober.hash, dober.salt, 100000}},
      {"an algorithm the program cannot check", {"SHA-1", dober.hash, dober.salt, 100000}},
      {"hash not base64", {"SHA-512", "ni*base64", dober.salt, 100000}},
      {"empty salt", {"SHA-512", dober.hash, "", 100000}},
      {"spin count too large", {"SHA-512", dober.hash, dober.salt, 4'000'000'000u}},
  };
  for (const Case& c : cases) {
    // A new workbook for each case keeps one case from affecting the next. The check after the
    // throw shows that the hash is tested before the sheet is changed.
    auto wb = Workbook::create();
    EXPECT_THROW(wb.protectWithHash(c.hash), XlsxError) << c.name;
    EXPECT_FALSE(wb.isProtected()) << c.name;
  }
}

}  // namespace
}  // namespace kelmor::xlsx
