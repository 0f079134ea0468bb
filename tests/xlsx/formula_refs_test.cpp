/*
 * Checks how formula text and range lists are rewritten when rows are inserted, a column is
 * deleted or a sheet is renamed. The tables hold the text before and after one fixed change. Cases
 * that must come back untouched matter as much as those that move, since quoted text, function
 * names and other sheets can look like references.
 */
#include "xlsx/internal/formula_refs.h"

#include <gtest/gtest.h>

namespace kelmor::xlsx {
namespace {

struct ShiftCase {
  const char* name;
  const char* formula;
  const char* shifted;
};

TEST(ExcelFormulaRefs, InsertedRowMovesReferencesAtAndBelowIt) {
  // One row is inserted at row 9. The range N8:N9 ends on the moved row and grows to N8:N10, while
  // N1:N8 ends just above it and stays.
  const SheetChange insert9{SheetChange::Kind::InsertRows, 9, 1};
  const ShiftCase cases[] = {
      {"above stays", "A8*2", "A8*2"},
      {"at moves", "A9", "A10"},
      {"below moves", "N12+1", "N13+1"},
      {"range across grows", "SUM(N8:N9)", "SUM(N8:N10)"},
      {"range above stays", "SUM(N1:N8)", "SUM(N1:N8)"},
      {"absolute moves too", "$A$9", "$A$10"},
      {"row range", "SUM(9:9)", "SUM(10:10)"},
      {"column range stays", "SUM(B:B)", "SUM(B:B)"},
      {"own sheet qualified", "List1!A20", "List1!A21"},
      {"quoted own sheet", "'List1'!A20", "'List1'!A21"},
      {"other sheet stays", "Other!A20", "Other!A20"},
      {"text stays", "\"A20\"&A20", "\"A20\"&A21"},
      {"function names stay", "LOG10(A10)", "LOG10(A11)"},
      {"numbers stay", "1.5E+10*A9", "1.5E+10*A10"},
      {"other workbook stays", "[1]List1!A20", "[1]List1!A20"},
      {"a long name is no reference", "ABCDEFGHIJKLMNOPQRSTUVWXYZ9+A9",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ9+A10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftFormula(c.formula, insert9, "List1", true), c.shifted) << c.name;
}

TEST(ExcelFormulaRefs, DeletedColumnBreaksItsReferencesAndMovesTheRest) {
  // Column 3 is C. A range that loses only part of itself shrinks, so C1:E1 becomes C1:D1, and
  // #REF! appears only when nothing is left.
  const SheetChange deleteC{SheetChange::Kind::DeleteColumn, 3, 1};
  const ShiftCase cases[] = {
      {"left stays", "B1", "B1"},
      {"deleted is #REF!", "C1+1", "#REF!+1"},
      {"right moves left", "D1", "C1"},
      {"range across shrinks", "SUM(B1:D1)", "SUM(B1:C1)"},
      {"range starting at it", "SUM(C1:E1)", "SUM(C1:D1)"},
      {"range of only it", "SUM(C1:C9)", "SUM(#REF!)"},
      {"row ranges keep", "SUM(2:3)", "SUM(2:3)"},
      {"qualified deleted", "List1!C5", "List1!#REF!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShiftFormula(c.formula, deleteC, "List1", true), c.shifted) << c.name;
  // In a list a range that vanishes is dropped rather than marked: A1:C3 shrinks to A1:B3, C5
  // goes, and E7 moves to D7.
  EXPECT_EQ(ShiftRangeList("A1:C3 C5 E7", deleteC), "A1:B3 D7");
}

TEST(ExcelFormulaRefs, RenamingQuotesNamesThatNeedIt) {
  EXPECT_EQ(RenameSheetInFormula("List1!$A$1:$N$20", "List1", "Import"), "Import!$A$1:$N$20");
  // The sheet name matches regardless of case, and the quotes follow the new name: the space in it
  // requires them, whereas Import above goes without.
  EXPECT_EQ(RenameSheetInFormula("'List1'!A1", "list1", "Moj list"), "'Moj list'!A1");
  EXPECT_EQ(RenameSheetInFormula("Other!A1", "List1", "Import"), "Other!A1");
  // Unquoted, this name would read as a cell address.
  EXPECT_EQ(QuoteSheetName("A1"), "'A1'");
  // An apostrophe within a quoted name is doubled.
  EXPECT_EQ(QuoteSheetName("O'Brien"), "'O''Brien'");
}

}  // namespace
}  // namespace kelmor::xlsx
