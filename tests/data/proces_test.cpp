#include "data/proces.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "razpis.h"
#include "xlsx/workbook.h"
#include "xlsx/xlsx_error.h"

namespace kelmor {
namespace {

// A save over the file size limit: the program reports the failure and keeps running, and
// neither the old workbook nor a temporary file is left changed or behind.
TEST(PripraviProces, ASaveOverTheFileSizeLimitFailsWithAMessage) {
  test::Razpis r;
  const std::string pot = r.pot() + "a.xlsx";
  r.datoteka("a.xlsx", "prej");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PripraviProces();
    auto wb = xlsx::Workbook::create();
    for (int row = 1; row <= 400; ++row)
      wb.setValue(row, 1, "Vrstica " + std::to_string(row * 7919) + " besedila za velikost");
    rlimit meja{};
    ::getrlimit(RLIMIT_FSIZE, &meja);
    meja.rlim_cur = 2000;
    ::setrlimit(RLIMIT_FSIZE, &meja);
    try {
      wb.saveAs(pot);
    } catch (const xlsx::XlsxError& e) {
      const bool told = std::string(e.what()).find(pot + ": cannot save: ") == 0 &&
                        e.kind() == xlsx::XlsxError::Kind::CannotSave && e.errorNumber() == EFBIG;
      ::_exit(told ? 0 : 2);
    }
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(r.beri("a.xlsx"), "prej");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(r.pot())) ++files;
  EXPECT_EQ(files, 2u) << "a temporary file is left behind";  // a.xlsx and Baza/
}

}  // namespace
}  // namespace kelmor
