// The guard of long operations and the import report's state.
#include "sheet/dolgo_delo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/cp1250.h"
#include "pola.h"
#include "sheet/panel_import.h"

namespace kelmor {
namespace {

using test::Pola;

TEST(DolgoDelo, RestoresFlagsAndTheCurrentCellAlsoWhenTheOperationFails) {
  Pola p;
  ASSERT_TRUE(p.pojdi(12, 7));
  // The flag starts false here so that the true seen inside the block can only come from the
  // guard's constructor.
  p.delaj.Polnjenje = false;
  try {
    DolgoDelo d(p.delaj);
    EXPECT_FALSE(p.delaj.DogodkiVklop);
    EXPECT_TRUE(p.delaj.Polnjenje);
    // The operation walks the grid as the workbook runs do, then fails.
    p.pojdi(6, 11);
    p.pojdi(6, 2);
    throw std::runtime_error("workbook failed");
  } catch (const std::runtime_error&) {
  }
  // The guard is destroyed while the exception unwinds the try block, so these checks see the
  // state its destructor left. The walk ended in column 6 of row 2; column 12 of row 7 is where
  // the cursor stood before the guard.
  EXPECT_TRUE(p.delaj.DogodkiVklop);
  EXPECT_FALSE(p.delaj.Polnjenje);
  EXPECT_EQ(p.grid().Col(), 12);
  EXPECT_EQ(p.grid().Row(), 7);
  EXPECT_TRUE(p.sporocila().empty()) << "the walk with events off checks nothing";
}

TEST(DolgoDelo, NestedGuardsEndAsTheOuterBegan) {
  Pola p;
  ASSERT_TRUE(p.pojdi(6, 11));
  {
    DolgoDelo zunanji(p.delaj);
    {
      DolgoDelo notranji(p.delaj);
      p.pojdi(6, 2);
    }
    EXPECT_FALSE(p.delaj.DogodkiVklop) << "the inner guard gives back the outer's state";
    EXPECT_EQ(p.grid().Row(), 11);
  }
  EXPECT_TRUE(p.delaj.DogodkiVklop);
}

TEST(PanelImport, SavesTheReportInWindows1250WithCrLfAndRemembersTheFirstError) {
  PanelImport pi;
  pi.Dodaj(W("Uvoz v PONUDNIK: Bolnišnica"));
  pi.DodajNapako(W("Vrstica 5: napačen DDV"));
  pi.DodajNapako(W("Vrstica 9: napačen DDV"));
  EXPECT_EQ(pi.PrvaNapaka, 1);
  const auto pot = std::filesystem::temp_directory_path() / "kelmor-import-test.txt";
  ASSERT_EQ(pi.Shrani(pot.string()), "");
  // Binary mode keeps the CR LF pairs as they lie on disk; a text stream on Windows would turn
  // them into single line feeds. The report ends with one extra empty line.
  std::ifstream in(pot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, W("Uvoz v PONUDNIK: Bolnišnica\r\nVrstica 5: napačen DDV\r\n"
                     "Vrstica 9: napačen DDV\r\n\r\n"));
  std::filesystem::remove(pot);
  pi.Pocisti();
  EXPECT_TRUE(pi.MemoImport.empty());
  EXPECT_EQ(pi.PrvaNapaka, -1);
  EXPECT_NE(pi.Shrani("/nonexistent-folder/Import.txt"), "");
}

}  // namespace
}  // namespace kelmor
