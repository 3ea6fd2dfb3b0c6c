/*
 * Pins down how dates with two-digit years are ordered, written, completed from short input and
 * checked. dateNumber turns a text into a sortable number, and the year helpers place 50 to 99 in
 * the 1900s and 00 to 49 in the 2000s. completeDate builds on the same window: it fills missing
 * parts from a default date, then judges the result against the calendar and the working date.
 */
#include "model/date.hpp"

#include <gtest/gtest.h>

#include "model/run_state.hpp"

namespace ksd {
namespace {

constexpr int32_t kWorkingDate = 950320;  // 20.03.95

// The number is years since 1900, then two digits each for month and day, so 01.01.00 gives
// 1000101 and sorts after 31.12.99 with 991231. Parts are read by position, whatever the
// separator. Unreadable parts count as 0, an empty text counts as 01.01.50, and 31.04.95 passes
// because the calendar is not consulted here.
TEST(DateNumber, OrdersTheTwoDigitYearWindow) {
  struct Case {
    const char* date;
    int32_t number;
  } cases[] = {
      {"01.01.50", 500101},  {"31.12.99", 991231}, {"01.01.00", 1000101}, {"", 500101},
      {"31.12.49", 1491231}, {"20.03.95", 950320}, {"31.04.95", 950431},  {"15.02.00", 1000215},
      {"xx.yy.zz", 1000000}, {"5", 1050005},       {"1a.03.95", 950301},  {"15-03-95", 950315},
  };
  for (const auto& c : cases) EXPECT_EQ(dateNumber(c.date), c.number) << '"' << c.date << '"';
}

TEST(TwoDigitYears, FiftyIsTheFirstYearOfTheWindow) {
  struct Case {
    int twoDigits, sinceNineteenHundred, full;
  } cases[] = {{50, 50, 1950}, {99, 99, 1999}, {0, 100, 2000}, {49, 149, 2049}};
  for (const Case& c : cases) {
    EXPECT_EQ(yearsSince1900(c.twoDigits), c.sinceNineteenHundred) << c.twoDigits;
    EXPECT_EQ(fullYear(c.twoDigits), c.full) << c.twoDigits;
  }
  EXPECT_EQ(yearWithCenturyOffset("07"), 107);
  // Both edges are tried from either side: 1950 and 2049 lie inside, 1949 and 2050 outside.
  for (int year : {1949, 1950, 2049, 2050})
    EXPECT_EQ(isInYearWindow(year), year == 1950 || year == 2049) << year;
}

// The year may come as years since 1900 or in full; its last two digits are written, so 100 gives
// 00.
TEST(DateText, WritesTwoDigitsEach) {
  EXPECT_EQ(dateText(15, 2, 100), "15.02.00");
  EXPECT_EQ(dateText(1, 1, 1999), "01.01.99");
  EXPECT_EQ(dateText(31, 4, 95), "31.04.95");
}

struct DateCase {
  const char* input;
  DateRule rule;
  bool preview;
  const char* date;
  bool accepted;
};

constexpr auto kNotAfter = DateRule::NotAfterWorkingDate;
constexpr auto kAfter = DateRule::AfterWorkingDate;

// Input without points is cut into pairs, which turns the six characters of 7.3.94 into 7..3..94.
// 07.03.1994 is cut to eight characters and reads as 2019, after the working date. A preview
// waives the working date rule but not the calendar: 29.02.95 stays refused. The working date
// itself satisfies kNotAfter and fails kAfter.
TEST(CompleteDate, CompletesAndChecksAgainstTheDefault) {
  const DateCase cases[] = {
      {"23", kNotAfter, false, "23.03.95", false},
      {"23", kNotAfter, true, "23.03.95", true},
      {"23", kAfter, false, "23.03.95", true},
      {"  23 ", kAfter, false, "23.03.95", true},
      {"0703", kNotAfter, false, "07.03.95", true},
      {"7", kNotAfter, false, "07.03.95", true},
      {"070394", kNotAfter, false, "07.03.94", true},
      {"7.3.94", kNotAfter, false, "7..3..94", false},
      {"07-03-94", kNotAfter, false, "07.03.94", true},
      {"07,03,94", kNotAfter, false, "07.03.94", true},
      {"07.03.1994", kNotAfter, false, "07.03.19", false},
      {"07.03.1994", kNotAfter, true, "07.03.19", true},
      {"29.02.96", kNotAfter, true, "29.02.96", true},
      {"29.02.95", kNotAfter, true, "29.02.95", false},
      {"29.02.00", kAfter, false, "29.02.00", true},
      {"31.04.95", kNotAfter, false, "31.04.95", false},
      {"00.03.95", kNotAfter, false, "00.03.95", false},
      {"01.13.95", kNotAfter, false, "01.13.95", false},
      {"x5.03.95", kNotAfter, false, "x5.03.95", false},
      {"01.01.9x", kNotAfter, true, "01.01.9x", true},
      {"", kNotAfter, false, "20.03.95", true},
      {"", kAfter, false, "20.03.95", false},
      {"20.03.95", kAfter, false, "20.03.95", false},
      {"21.03.95", kAfter, false, "21.03.95", true},
  };
  for (const auto& c : cases) {
    auto months = standardMonthLengths();
    const DateCheck check =
        completeDate(c.input, "20.03.95", c.rule, kWorkingDate, c.preview, months);
    EXPECT_EQ(check.date, c.date) << '"' << c.input << '"';
    EXPECT_EQ(check.accepted, c.accepted) << '"' << c.input << '"';
  }
}

// A stored date that is empty or short must not trap the user in the field.
TEST(CompleteDate, ShortDefaultGivesWayToTheWorkingDate) {
  // A default of the wrong length is dropped whole: 15 over 1.2.95 takes March from the working
  // date, not February from the default.
  const struct {
    const char* input;
    const char* defaultDate;
    const char* date;
  } cases[] = {
      {"", "", "20.03.95"},          {"15", "", "15.03.95"}, {"15", "1.2.95", "15.03.95"},
      {"0101", "01.01", "01.01.95"}, {"1", "x", "01.03.95"},
  };
  for (const auto& c : cases) {
    auto months = standardMonthLengths();
    const DateCheck check =
        completeDate(c.input, c.defaultDate, kNotAfter, kWorkingDate, false, months);
    EXPECT_EQ(check.date, c.date) << '"' << c.input << "\" over \"" << c.defaultDate << '"';
    EXPECT_TRUE(check.accepted) << '"' << c.input << "\" over \"" << c.defaultDate << '"';
  }
}

// Preview is on because 29.02.00 lies after the working date and would otherwise be refused for
// that reason, hiding the leap year result.
TEST(CompleteDate, FebruaryFollowsTheTypedYearWhateverTheTableSays) {
  auto months = standardMonthLengths();
  for (int february : {28, 29}) {
    months[1] = february;
    EXPECT_FALSE(
        completeDate("29.02.95", "20.03.95", kNotAfter, kWorkingDate, true, months).accepted)
        << february;
    EXPECT_TRUE(
        completeDate("29.02.00", "20.03.95", kNotAfter, kWorkingDate, true, months).accepted)
        << february;
    EXPECT_EQ(months[1], february) << "the run's table is left alone";
  }
  EXPECT_EQ(daysInMonth(2, 96), 29);
  // Within 1950 to 2049 the simple rule agrees with the calendar, since 2000 is a leap year; 1900
  // lies outside.
  EXPECT_EQ(daysInMonth(2, 1900), 29) << "every fourth year, as the two-digit years count";
  EXPECT_EQ(daysInMonth(4, 95), 30);
}

}  // namespace
}  // namespace ksd
