/*
 * Tests days and adds to them; sums run over a plain day count, so month and year ends need no
 * handling here.
 */
#include "platform/calendar_day.hpp"

#include <chrono>

namespace ksd {

bool CalendarDay::valid() const {
  // The month is tested before the day, since daysInMonth would index its table out of range
  // otherwise.
  if (year < 1900 || year > 2099 || month < 1 || month > 12) return false;
  return day >= 1 && day <= daysInMonth(month, year);
}

int daysInMonth(int month, int year, const std::array<int, 12>& monthLengths) {
  if (month == 2) return februaryLength(year);
  return monthLengths[static_cast<size_t>(month - 1)];
}

int daysInMonth(int month, int year) {
  return daysInMonth(month, year, kStandardMonthLengths);
}

int dayNumber(const CalendarDay& day) {
  using namespace std::chrono;
  // Only the first of the month goes through chrono: 30.02.2023 is 01.02. plus 29 days, so 02.03.
  const sys_days first = std::chrono::year{day.year} / day.month / 1;
  return static_cast<int>(first.time_since_epoch().count()) + day.day - 1;
}

CalendarDay daysAfter(const CalendarDay& day, int days) {
  using namespace std::chrono;
  const year_month_day after{sys_days(std::chrono::days{dayNumber(day) + days})};
  return {static_cast<int>(after.year()), static_cast<int>(unsigned(after.month())),
          static_cast<int>(unsigned(after.day()))};
}

}  // namespace ksd
