/*
 * Holds the calendar check and the exact amount parser for imported statements. Amounts are built
 * digit by digit as integers, so no binary fraction can round them.
 */
#include "import/statement.hpp"

#include "model/date.hpp"
#include "model/text_blanks.hpp"

namespace ksd {

bool CalendarDay::valid() const {
  if (year < 1900 || year > 2099 || month < 1 || month > 12) return false;
  return day >= 1 && day <= daysInMonth(month, year);
}

std::optional<int64_t> parseStatementAmount(std::string_view text, char decimalSeparator,
                                            char groupSeparator) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t units = 0;
  int decimals = -1;  // -1 before the separator
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // A sixth decimal is refused, even a zero. The cap keeps units below about 9 * 10^12, so the
      // scaling by up to 10^5 at the end still fits in int64_t.
      if (decimals >= 5 || units > 900'000'000'000) return std::nullopt;
      units = units * 10 + (c - '0');
      digits = true;
      if (decimals >= 0) ++decimals;
    } else if (c == decimalSeparator && decimals < 0) {
      decimals = 0;
    } else if (c == groupSeparator && groupSeparator != '\0' && decimals < 0 && digits) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // Pads to five decimals: "12,5" arrives as 125 with one decimal and is multiplied by ten four
  // times, giving 1250000.
  for (int d = decimals < 0 ? 0 : decimals; d < 5; ++d) units *= 10;
  return negative ? -units : units;
}

}  // namespace ksd
