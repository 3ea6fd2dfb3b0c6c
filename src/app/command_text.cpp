#include "app/command_text.hpp"

#include <algorithm>

#include "model/date.hpp"

namespace ksd {

std::string amountText(int64_t units, int scale) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (scale == 100) {
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
  }
  return (units < 0 ? "-" : "") + digits;
}

std::string isoDate(const std::string& date) {
  int32_t n = dateNumber(date);
  int year = 1900 + n / 10000, month = std::clamp(n / 100 % 100, 1, 12), day = n % 100;
  day = std::clamp(day, 1, daysInMonth(month, year));
  auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(year) + "-" + two(month) + "-" + two(day);
}

}  // namespace ksd
