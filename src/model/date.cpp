/*
 * Reads date texts of the form tt.mm.jj into sortable numbers and calendar days, writes them back,
 * and completes what a user types into a date field. The number from dateNumber is the common
 * ground: calendarDayOf takes it apart again, and completeDate compares it with the working date.
 * Reading is lenient and gives a number even for odd text; completeDate is where a text is judged,
 * and it returns the completed text even when it refuses it.
 */
#include "model/date.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/text_blanks.hpp"

namespace ksd {

namespace {

constexpr size_t kDateLength = 8;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Characters `from`..`from+count-1` (counted from 1), or what there is of them.
std::string_view chars(std::string_view s, size_t from, size_t count) {
  // A start beyond the end gives an empty text, where substr could throw.
  if (from > s.size()) return {};
  return s.substr(from - 1, count);
}

std::string_view lastTwo(std::string_view s) {
  return s.size() <= 2 ? s : s.substr(s.size() - 2);
}

int valueOf(std::string_view s) {
  return roundToInt32(numericValue(s));
}

// The short forms a user types: 7 -> 07, 2307 -> 23.07, 230794 -> 23.07.94.
std::string expandShortForms(std::string text) {
  if (text.size() == 1) return "0" + text;
  if (text.size() == 4) return text.insert(2, ".");
  // The later point goes in first, so that it does not shift the earlier place: 230794, 2307.94,
  // 23.07.94.
  if (text.size() == 6) return text.insert(4, ".").insert(2, ".");
  return text;
}

// The input replaces the front of the base, whose tail fills the rest: "23.07" over "01.05.94"
// gives "23.07.94". Longer input is cut to the base's length.
std::string layOver(std::string_view input, std::string_view base) {
  if (input.size() >= base.size()) return std::string(input.substr(0, base.size()));
  return std::string(input) + std::string(base.substr(input.size()));
}

// Preview mode lifts only the upper limit, not AfterWorkingDate. The working date itself passes
// the one rule and fails the other.
bool passesRule(int32_t number, DateRule rule, int32_t workingDateNumber, bool previewMode) {
  if (rule == DateRule::AfterWorkingDate) return number > workingDateNumber;
  return previewMode || number <= workingDateNumber;
}

}  // namespace

int yearWithCenturyOffset(std::string_view twoDigits) {
  return yearsSince1900(valueOf(twoDigits));
}

int32_t dateNumber(std::string_view date) {
  if (date.empty()) date = kEmptyDateMeans;
  // Every comparison of the ledger walks parses dates, so the usual tt.mm.jj
  // is read directly; anything else takes the general reading below.
  if (date.size() == kDateLength && isDigit(date[0]) && isDigit(date[1]) && isDigit(date[3]) &&
      isDigit(date[4]) && isDigit(date[6]) && isDigit(date[7])) {
    // 23.07.05 gives 105 * 10000 + 7 * 100 + 23 = 1050723. The separators are not looked at.
    auto two = [&](size_t at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
    return yearsSince1900(two(6)) * 10000 + two(3) * 100 + two(0);
  }
  // Garbage from foreign files may give any parts; keep the sum in range.
  const double number = yearWithCenturyOffset(lastTwo(date)) * 10000.0 +
                        numericValue(chars(date, 4, 2)) * 100.0 + numericValue(chars(date, 1, 2));
  return roundToInt32(number);
}

CalendarDay calendarDayOf(std::string_view date) {
  const int32_t n = dateNumber(date);
  const int year = 1900 + n / 10000;
  // The month is brought into range first, because the day's limit depends on it: 31.04.05 is
  // 1050431, so year 2005, month 4, and day 31 becomes 30.
  const int month = std::clamp(n / 100 % 100, 1, 12);
  return {year, month, std::clamp(n % 100, 1, daysInMonth(month, year))};
}

std::string isoDate(std::string_view date) {
  return isoDate(calendarDayOf(date));
}

std::string isoDate(const CalendarDay& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

std::string dateText(int day, int month, int year) {
  auto twoDigits = [](int v) {
    v = std::abs(v) % 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  };
  return twoDigits(day) + "." + twoDigits(month) + "." + twoDigits(year);
}

std::string dateText(const CalendarDay& day) {
  return dateText(day.day, day.month, day.year);
}

DateCheck completeDate(std::string_view input, std::string_view defaultDate, DateRule rule,
                       int32_t workingDateNumber, bool previewMode,
                       const std::array<int, 12>& runMonthLengths) {
  std::string base(defaultDate);
  if (base.size() != kDateLength) {
    // 1050723 comes apart into 23, 7 and 105, and dateText writes the 105 as "05".
    base =
        dateText(workingDateNumber % 100, workingDateNumber / 100 % 100, workingDateNumber / 10000);
  }
  std::string_view typed = trimBlanks(input);
  std::string date = layOver(expandShortForms(std::string(typed.empty() ? base : typed)), base);
  if (date.size() >= 3) date[2] = '.';
  if (date.size() >= 6) date[5] = '.';

  // The checks in the order of the field; a refusal does not stop them.
  bool accepted = date.size() == kDateLength;
  for (size_t pos : {2u, 4u, 5u}) {
    if (pos > date.size() || !isDigit(date[pos - 1])) accepted = false;
  }
  const int month = valueOf(chars(date, 4, 2));
  if (month < 1 || month > 12) accepted = false;
  // The day is checked only once the month is known to be 1..12, since the month lengths have just
  // twelve entries.
  if (accepted) {
    const int day = valueOf(chars(date, 1, 2));
    const int year = valueOf(chars(date, 7, 2));
    if (day < 1 || day > daysInMonth(month, year, runMonthLengths)) accepted = false;
  }
  if (accepted) accepted = passesRule(dateNumber(date), rule, workingDateNumber, previewMode);
  return {date, accepted};
}

}  // namespace ksd
