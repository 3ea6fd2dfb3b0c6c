#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/numeric_value.hpp"
#include "platform/calendar_day.hpp"

namespace ksd {

inline constexpr std::string_view kEmptyDateMeans = "01.01.50";

// Y*10000 + M*100 + D with two-digit years below 50 counted as 100 and more;
// an empty date counts as 01.01.50. Sortable, not a day count.
int32_t dateNumber(std::string_view date);

// The window of two-digit years: 00..49 are 2000..2049, 50..99 are
// 1950..1999. As years since 1900 (the year value the dates sort by),
// 00..49 give 100..149 and 50..99 stay.
constexpr int yearsSince1900(int twoDigitYear) {
  return twoDigitYear < 50 ? twoDigitYear + 100 : twoDigitYear;
}
constexpr int fullYear(int twoDigitYear) {
  return 1900 + yearsSince1900(twoDigitYear);
}
// Whether a four-digit year has a two-digit form in the window.
constexpr bool isInYearWindow(int year) {
  return year >= fullYear(50) && year <= fullYear(49);
}

// yearsSince1900 of a two-digit year text.
int yearWithCenturyOffset(std::string_view twoDigits);

enum class DateRule { NotAfterWorkingDate, AfterWorkingDate };

struct DateCheck {
  std::string date;  // the completed text
  bool accepted = false;
};

// Completes and checks a typed date of a date field: blanks trimmed,
// a single digit and the short forms ddmm / ddmmyy completed, the input laid
// over the default, any separators made points, then the digits, the month,
// the day against monthLengths and the rule against the working date. A
// default that is no full date text (empty or short, as files may hold) is
// replaced by the working date, so that the field can always be left.
// monthLengths is the run's table; February follows the typed year.
DateCheck completeDate(std::string_view input, std::string_view defaultDate, DateRule rule,
                       int32_t workingDateNumber, bool previewMode,
                       const std::array<int, 12>& monthLengths);

// The calendar day a date text names, in 1950..2049, where the calendar's
// leap rule and the program's agree: a day past the month's end (standing
// orders keep their day, so 31.04. occurs) is the month's last day, a month
// or day out of range the nearest one that exists.
CalendarDay calendarDayOf(std::string_view date);
// That day as yyyy-mm-dd.
std::string isoDate(std::string_view date);
std::string isoDate(const CalendarDay& day);

// tt.mm.jj from day, month and a year of which the last two digits are
// written (99, 100, 1999 or 2000 alike).
std::string dateText(int day, int month, int year);
// tt.mm.jj of a calendar day.
std::string dateText(const CalendarDay& day);

}  // namespace ksd
