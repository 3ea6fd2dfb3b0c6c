#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ksd {

// The leading number of a text as its digits, so that amounts can be scaled
// and rounded exactly instead of through a binary fraction.
struct LeadingNumber {
  bool negative = false;
  std::string wholeDigits;     // without leading zeros
  std::string fractionDigits;  // as typed, trailing zeros included
  bool found = false;          // at least one digit was read
};

// Blanks skipped, an optional sign, digits, an optional point and digits, up
// to the first other character.
LeadingNumber scanLeadingNumber(std::string_view text);

// Magnitude at which numericValue stops growing: far above every limit the
// program checks, far below anything that could overflow.
inline constexpr double kNumericValueCeiling = 1e18;

// The number at the start of a text; 0 when there is none. Never throws;
// huge inputs saturate at kNumericValueCeiling.
double numericValue(std::string_view text);

// A real value as a whole number: halves to the even neighbour, clamped to
// the int32 range (the texts it comes from can hold anything).
int32_t roundToInt32(double value);

}  // namespace ksd
