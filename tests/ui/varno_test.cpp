// The edge of every event handler: a failure becomes one message box in the user's words.
#include "ui/varno.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include "xlsx/xlsx_error.h"
#include "zaslon_zapis.h"

namespace kelmor::ui {
namespace {

// The table compares the whole text. An XlsxError is worded anew from its kind, path and error
// number, so ENOSPC ends as "disk je poln"; a runtime_error passes its own text on unchanged.
TEST(Varno, AFailureIsOneMessageAndAWorkbooksIsWordedForTheUser) {
  const struct {
    const char* ime;
    std::function<void()> napaka;
    std::string sporocilo;
  } primeri[] = {
      {"a workbook that cannot be saved",
       [] {
         throw xlsx::XlsxError(xlsx::XlsxError::Kind::CannotSave, "/razpis/Ponudba.xlsx",
                               "cannot save: No space left on device", ENOSPC);
       },
       "Delovnega zvezka /razpis/Ponudba.xlsx ni mogoče shraniti: disk je poln."},
      {"any other failure", [] { throw std::runtime_error("Baza/Čaše.baz: kratka"); },
       "Baza/Čaše.baz: kratka"},
  };
  for (const auto& c : primeri) {
    // Each case gets a fresh recorder, so the one-element vector proves that exactly one message
    // was shown.
    test::ZaslonZapis zaslon;
    EXPECT_FALSE(Varno(zaslon, c.napaka)) << c.ime;
    EXPECT_EQ(zaslon.sporocila, std::vector<std::string>{c.sporocilo}) << c.ime;
  }
  // A handler that does not throw returns true and shows nothing.
  test::ZaslonZapis zaslon;
  EXPECT_TRUE(Varno(zaslon, [] {}));
  EXPECT_TRUE(zaslon.sporocila.empty());
}

}  // namespace
}  // namespace kelmor::ui
