#include "model/amount.hpp"

#include <string>

#include "model/numeric_value.hpp"

namespace ksd {

namespace {

// Enough fraction digits for any scale the file knows; the rest only decides
// whether a dropped tail lies above one half.
constexpr size_t kKeptFractionDigits = 9;

int64_t digitsValue(std::string_view digits) {
  int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

int64_t powerOfTen(size_t n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// |number| x scale in units, rounded halves to even, computed on the decimal
// digits so that 999999.99 is exactly 99999999. -1 when it is too large.
int64_t scaledMagnitude(const LeadingNumber& n, int64_t scale) {
  if (n.wholeDigits.size() > 12) return -1;
  const int64_t whole = digitsValue(n.wholeDigits) * scale;
  if (whole >= kAmountInputLimitUnits) return -1;

  const std::string_view kept = std::string_view(n.fractionDigits).substr(0, kKeptFractionDigits);
  const bool tailBeyondKept =
      n.fractionDigits.find_first_not_of('0', kept.size()) != std::string::npos;
  const int64_t denominator = powerOfTen(kept.size());
  const int64_t scaledFraction = digitsValue(kept) * scale;
  int64_t units = whole + scaledFraction / denominator;
  const int64_t twiceRest = 2 * (scaledFraction % denominator);
  const bool aboveHalf = twiceRest > denominator || (twiceRest == denominator && tailBeyondKept);
  const bool exactlyHalf = twiceRest == denominator && !tailBeyondKept;
  if (aboveHalf || (exactlyHalf && units % 2 != 0)) ++units;
  return units;
}

}  // namespace

AmountInput parseAmount(std::string_view text, int amountScale) {
  const int64_t units = scaledMagnitude(scanLeadingNumber(text), amountScale);
  // Rounding can reach the limit itself (999999.995 -> 100000000), which is
  // as much too large as the typed value being at the limit.
  if (units < 0 || units >= kAmountInputLimitUnits) return {0, true};
  const bool debit = text.find('-') != std::string_view::npos;
  return {debit ? -units : units, false};
}

std::string decimalText(int64_t units, int scale, char decimalMark) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (scale == 100) {
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, decimalMark);
  }
  return (units < 0 ? "-" : "") + digits;
}

}  // namespace ksd
