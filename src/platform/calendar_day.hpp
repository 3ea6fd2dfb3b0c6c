#pragma once
#include <array>
#include <compare>

namespace ksd {

// A day of the calendar, the year with its century: what the clock gives,
// what a statement's lines are dated by and what exports write out.
struct CalendarDay {
  int year = 0;
  int month = 0;
  int day = 0;
  // Whether the day exists in 1900..2099 by the program's month lengths.
  bool valid() const;
  auto operator<=>(const CalendarDay&) const = default;
};

// The lengths of the months in a common year.
inline constexpr std::array<int, 12> kStandardMonthLengths = {31, 28, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};

// The leap rule of the program: 29 days in February when the year (two
// digits or four, 00 included) is divisible by 4, else 28.
constexpr int februaryLength(int year) {
  return year % 4 == 0 ? 29 : 28;
}
// The days of month 1..12 by a table of month lengths (the standard one,
// or the run's from KSD.TMP), February by the leap rule.
int daysInMonth(int month, int year, const std::array<int, 12>& monthLengths);
// The same by the standard table.
int daysInMonth(int month, int year);

// Days counted from 01.01.1970 (before it negative) for sums of days: a day
// past its month's end counts on into the next month (31.04. is 01.05.),
// as the standing orders' days do. The month must be 1..12.
int dayNumber(const CalendarDay& day);
// The day `days` after `day` (before it when negative).
CalendarDay daysAfter(const CalendarDay& day, int days);

}  // namespace ksd
