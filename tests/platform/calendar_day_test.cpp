/*
 * Checks which dates count as valid, how they compare, and that daysAfter and dayNumber agree with
 * each other when counting days.
 */
#include "platform/calendar_day.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ksd {
namespace {

std::string text(const CalendarDay& d) {
  return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// 2000 is a leap year although it is a century, and the years run from 1900 to 2099, both
// included.
TEST(CalendarDay, TakesTheProgramsMonthLengthsAndYearRange) {
  struct Case {
    CalendarDay day;
    bool valid;
  } cases[] = {
      {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{2000, 2, 29}, true},
      {{2026, 4, 30}, true},  {{2026, 4, 31}, false}, {{2026, 12, 31}, true},
      {{2026, 13, 1}, false}, {{2026, 1, 0}, false},  {{1899, 12, 31}, false},
      {{1900, 1, 1}, true},   {{2099, 12, 31}, true}, {{2100, 1, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.day.valid(), c.valid) << text(c.day);
}

// In the first two pairs the earlier date has the larger day, so comparing the fields in another
// order would fail.
TEST(CalendarDay, ComparesByYearThenMonthThenDay) {
  EXPECT_LT((CalendarDay{2026, 12, 31}), (CalendarDay{2027, 1, 1}));
  EXPECT_LT((CalendarDay{2027, 1, 31}), (CalendarDay{2027, 2, 1}));
  EXPECT_LT((CalendarDay{2027, 2, 1}), (CalendarDay{2027, 2, 2}));
}

TEST(CalendarDay, CountsDaysAcrossMonthsYearsAndLeapDays) {
  struct Case {
    CalendarDay from;
    int days;
    CalendarDay to;
  } cases[] = {
      {{2027, 1, 1}, -1, {2026, 12, 31}},
      {{2024, 3, 1}, -1, {2024, 2, 29}},
      {{2023, 3, 1}, -1, {2023, 2, 28}},
      {{2026, 4, 30}, 1, {2026, 5, 1}},
      {{2026, 12, 31}, 1, {2027, 1, 1}},
      {{2026, 3, 20}, 0, {2026, 3, 20}},
      {{2026, 1, 1}, 365, {2027, 1, 1}},
      {{1970, 1, 1}, -1, {1969, 12, 31}},
      // A day past the month's end counts on into the next month.
      {{2026, 4, 31}, 0, {2026, 5, 1}},
      {{2026, 4, 31}, -1, {2026, 4, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(daysAfter(c.from, c.days)), text(c.to)) << text(c.from) << " + " << c.days;
    // The same table read backwards: the difference of the day numbers must be the days added.
    // This holds for 31 April too, which has the number of 1 May.
    EXPECT_EQ(dayNumber(c.to) - dayNumber(c.from), c.days) << text(c.from);
  }
  // Day 0 is 1 January 1970; earlier days are negative.
  EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
}

}  // namespace
}  // namespace ksd
