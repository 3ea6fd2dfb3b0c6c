/*
 * Turns the start of a typed text into a number in two steps: scanLeadingNumber collects the sign
 * and digits as strings, and numericValue converts those to a double held within the ceiling.
 * roundToInt32 works on its own and brings a real value into the int32 range.
 */
#include "model/numeric_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ksd {

namespace {
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

LeadingNumber scanLeadingNumber(std::string_view text) {
  LeadingNumber n;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    n.negative = text[i] == '-';
    ++i;
  }
  for (; i < text.size() && isDigit(text[i]); ++i) {
    n.found = true;
    if (!n.wholeDigits.empty() || text[i] != '0') n.wholeDigits += text[i];
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      n.found = true;
      n.fractionDigits += text[i];
    }
  }
  // A lone sign or point is no number, so a sign already noted is dropped too.
  if (!n.found) n = LeadingNumber{};
  return n;
}

double numericValue(std::string_view text) {
  const LeadingNumber n = scanLeadingNumber(text);
  double value = kNumericValueCeiling;
  // Leading zeros are gone, so 19 digits mean at least 1e18 and value stays at the ceiling.
  if (n.wholeDigits.size() < 19) {
    // from_chars reads exactly and ignores the locale's decimal comma.
    const std::string digits =
        (n.wholeDigits.empty() ? "0" : n.wholeDigits) + "." + n.fractionDigits.substr(0, 40);
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    value = std::min(value, kNumericValueCeiling);
  }
  if (!n.found) value = 0;
  return n.negative ? -value : value;
}

int32_t roundToInt32(double value) {
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (std::isnan(value)) return 0;
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  double rounded = std::round(value);
  // std::round takes halves away from zero; halving first finds the even neighbour: 2.5 gives 2 *
  // round(1.25) = 2.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2 * std::round(value / 2);
  return static_cast<int32_t>(rounded);
}

}  // namespace ksd
