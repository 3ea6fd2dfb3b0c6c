#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ksd {

// The number at the start of a text: blanks skipped, an optional sign,
// digits, an optional point and digits; 0 when there is none. Never throws;
// huge inputs saturate instead of overflowing.
double numericValue(std::string_view text);

// Y*10000 + M*100 + D with two-digit years below 50 counted as 100 and more;
// an empty date counts as 01.01.50. Sortable, not a day count.
int32_t dateNumber(std::string_view date);

enum class DateRule { NotAfterWorkingDate, AfterWorkingDate };

struct DateCheck {
  std::string date;  // the completed text
  bool accepted = false;
};

// Completes and checks a typed date as the date field does (the input already
// trimmed or not; completion against the default, separators, month lengths
// with February set from the year, the rule against the working date).
// monthLengths is the run's table; its February entry is set here.
DateCheck completeDate(std::string_view input, std::string_view defaultDate, DateRule rule,
                       int32_t workingDateNumber, bool previewMode,
                       std::array<int, 12>& monthLengths);

// tt.mm.jj of a calendar date.
std::string dateText(int day, int month, int yearWithCentury);

}  // namespace ksd
