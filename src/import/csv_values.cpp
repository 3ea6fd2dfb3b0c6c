/*
 * Turns the text of single CSV cells into dates and amounts. Both readers first cut the text into
 * parts (day, month and year, or currency, sign, whole number and fraction) and then test each
 * part strictly, so that a cell in another format is turned down rather than half read. An amount
 * leaves here as plain digits with a '.' for parseStatementAmount. Nothing is kept between calls.
 */
#include "import/csv_values.hpp"

#include <algorithm>
#include <cctype>

#include "model/date.hpp"
#include "model/text_blanks.hpp"

namespace ksd {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0", kNarrowNoBreakSpace = "\xE2\x80\xAF",
                           kEuro = "\xE2\x82\xAC";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The text without blanks of any kind at either end.
std::string_view trimmedAllBlanks(std::string_view text) {
  // Goes round until a pass changes nothing, as the kinds of blanks may alternate: a space outside
  // a no-break space outside another space takes a second pass.
  for (;;) {
    const std::string_view before = text;
    text = trimBlanks(text, " \t");
    for (std::string_view blank : {kNoBreakSpace, kNarrowNoBreakSpace}) {
      if (text.starts_with(blank)) text.remove_prefix(blank.size());
      if (text.ends_with(blank)) text.remove_suffix(blank.size());
    }
    if (text == before) return text;
  }
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// A number of `least` to `most` (at most 5) digits: a day, a month, a year.
std::optional<int> digitsOf(std::string_view text, size_t least, size_t most) {
  // The length is tested before the sum, which with at most 5 digits cannot overflow an int.
  if (text.size() < least || text.size() > most || !allDigits(text)) return std::nullopt;
  int n = 0;
  for (char c : text) n = n * 10 + (c - '0');
  return n;
}

// The whole-number part: plain digits, or 1 to 3 digits and groups of three.
bool wellGrouped(std::string_view whole, char groupMark) {
  if (whole.empty()) return false;
  const size_t first = whole.find(groupMark);
  if (first == std::string_view::npos) return allDigits(whole);
  if (first == 0 || first > 3) return false;
  // Marks must stand at `first` and every fourth place after it, digits everywhere else.
  // "1.234.567" has its marks at 1 and 5, and 9 - 1 is a multiple of 4; "1.23" fails the last
  // test, as 4 - 1 is not.
  for (size_t i = 0; i < whole.size(); ++i) {
    const bool markPlace = i >= first && (i - first) % 4 == 0;
    if (markPlace ? whole[i] != groupMark : !isDigit(whole[i])) return false;
  }
  return (whole.size() - first) % 4 == 0;
}

}  // namespace

// Splits at the first two dots; a third one ends up in the year and fails there as no digit. A
// year has two digits, widened by fullYear, or four. Only the digits are tested here, not whether
// the calendar has such a day.
CalendarDay germanDate(std::string_view text) {
  const size_t first = text.find('.');
  const size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return {};
  const auto day = digitsOf(text.substr(0, first), 1, 2);
  const auto month = digitsOf(text.substr(first + 1, second - first - 1), 1, 2);
  const std::string_view yearText = text.substr(second + 1);
  const auto year = yearText.size() == 2 ? digitsOf(yearText, 2, 2) : digitsOf(yearText, 4, 4);
  if (!day || !month || !year) return {};
  return {yearText.size() == 2 ? fullYear(*year) : *year, *month, *day};
}

// "-1.234,56 €" with a decimal comma loses the "€" (currency EUR), then the blank before it, then
// the sign; "1.234" and "56" remain and go on as "-1234.56". `currency` may already be set when a
// later test returns nullopt.
std::optional<int64_t> csvAmount(std::string_view text, char decimalMark, std::string& currency) {
  text = trimmedAllBlanks(text);
  currency.clear();
  if (text.ends_with(kEuro)) {
    text.remove_suffix(kEuro.size());
    currency = "EUR";
  } else if (text.size() > 3 && std::isupper(static_cast<unsigned char>(text.back()))) {
    const std::string_view code = text.substr(text.size() - 3);
    for (char c : code)
      if (!std::isupper(static_cast<unsigned char>(c))) return std::nullopt;
    currency = code;
    text.remove_suffix(3);
  }
  // Once more, for the blanks between the number and its currency.
  text = trimmedAllBlanks(text);
  std::string_view sign;
  if (text.starts_with('-') || text.starts_with('+')) {
    sign = text.substr(0, 1);
    text.remove_prefix(1);
  }
  const size_t mark = text.find(decimalMark);
  const std::string_view whole = text.substr(0, mark);
  const std::string_view fraction =
      mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
  if (!wellGrouped(whole, decimalMark == ',' ? '.' : ',')) return std::nullopt;
  // A decimal mark needs 1 to 5 digits after it: "12," is no amount.
  if (mark != std::string_view::npos && (fraction.size() > 5 || !allDigits(fraction)))
    return std::nullopt;
  std::string plain(sign);
  for (char c : whole)
    if (isDigit(c)) plain += c;
  if (!fraction.empty()) (plain += '.') += fraction;
  return parseStatementAmount(plain, '.');
}

}  // namespace ksd
