/*
 * Writes amounts and dates as text by integer arithmetic, so no rounding occurs.
 */
#include "app/command_text.hpp"

#include <algorithm>
#include <chrono>

#include "model/date.hpp"

namespace ksd {

std::string amountText(int64_t units, int scale) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (scale == 100) {
    // The sign is kept apart, so only digits are padded: -5 at scale 100 becomes "005", then
    // "0.05", then "-0.05".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
  }
  return (units < 0 ? "-" : "") + digits;
}

// A date text names a year from 1950 to 2049, where the calendar's leap
// rule and the program's agree.
std::string isoDate(const std::string& date) {
  using namespace std::chrono;
  // The number reads as years since 1900, month, day: 31.04.95 is 950431, and its day is clamped
  // to 30, giving 1995-04-30.
  const int32_t n = dateNumber(date);
  const year_month month = year{1900 + n / 10000} / std::clamp(n / 100 % 100, 1, 12);
  const auto lastDay = static_cast<int>(static_cast<unsigned>((month / last).day()));
  const year_month_day day = month / std::clamp(n % 100, 1, lastDay);
  auto two = [](unsigned v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(static_cast<int>(day.year())) + "-" +
         two(static_cast<unsigned>(day.month())) + "-" + two(static_cast<unsigned>(day.day()));
}

}  // namespace ksd
