/*
 * Runs QtFilter over a table of strings in which | parts captions from patterns, and expects Qt's
 * form: filters parted by ;; and patterns by spaces in brackets.
 */
#include <gtest/gtest.h>

#include "ui/besedilo.h"

namespace kelmor::ui {
namespace {

struct Filter {
  const char* ime;
  const char* vcl;
  const char* qt;
};

class QtFilterTest : public testing::TestWithParam<Filter> {};

// File names are case-sensitive here, so both spellings of a pattern are offered.
TEST_P(QtFilterTest, OffersEveryPatternOfTheCaptionAndThePatternPart) {
  EXPECT_EQ(QtFilter(GetParam().vcl).toStdString(), GetParam().qt);
}

// A caption without a pattern gets (*). Each ime becomes part of a test name, so it must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Primeri, QtFilterTest,
    testing::Values(Filter{"BothCases", "Baza (*.baz)|*.BAZ", "Baza (*.baz *.BAZ)"},
                    Filter{"SamePatternOnce", "Baza (*.baz)|*.baz", "Baza (*.baz)"},
                    Filter{"SeveralFilters", "Excel|*.xlsx;*.XLSX|Vse (*.*)|*.*",
                           "Excel (*.xlsx *.XLSX);;Vse (*.*)"},
                    Filter{"CaptionOnly", "Besedilo", "Besedilo (*)"}),
    [](const testing::TestParamInfo<Filter>& i) { return std::string(i.param.ime); });

}  // namespace
}  // namespace kelmor::ui
