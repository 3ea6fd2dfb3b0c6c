/*
 * Checks that CalendarDay::valid knows the month lengths, with leap years, and takes years from
 * 1900 to 2099.
 */
#include "import/statement.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

TEST(CalendarDay, TakesTheProgramsMonthLengthsAndYearRange) {
  // Each end of the year range is tested together with the day just outside it.
  struct Case {
    CalendarDay day;
    bool valid;
  } cases[] = {
      {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{2000, 2, 29}, true},
      {{2026, 4, 30}, true},  {{2026, 4, 31}, false}, {{2026, 12, 31}, true},
      {{2026, 13, 1}, false}, {{2026, 1, 0}, false},  {{1899, 12, 31}, false},
      {{1900, 1, 1}, true},   {{2099, 12, 31}, true}, {{2100, 1, 1}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.day.valid(), c.valid) << c.day.day << "." << c.day.month << "." << c.day.year;
}

}  // namespace
}  // namespace ksd
