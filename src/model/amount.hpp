#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ksd {

// Every amount entered has a magnitude below this many units.
inline constexpr int64_t kAmountInputLimitUnits = 100000000;
// The file keeps amounts in 32 bits.
inline constexpr int64_t kFileAmountMax = 2147483647;
inline constexpr int64_t kFileAmountMin = -2147483647 - 1;

inline bool fitsFileAmount(int64_t amount) {
  return amount >= kFileAmountMin && amount <= kFileAmountMax;
}

struct AmountInput {
  int64_t amount = 0;     // units of 1/amountScale; 0 for an empty entry
  bool tooLarge = false;  // at or above the input limit: ask again
};

// The amount field's reading of a text that has passed sanitizeText: the
// leading number times amountScale (a power of ten), rounded halves to even;
// a minus sign anywhere makes it a debit. Characters after the number are
// ignored, so "1.000,50" reads as 1.00.
AmountInput parseAmount(std::string_view text, int amountScale);

// An amount in units of 1/scale as other programs read it: a minus sign for
// a debit, no grouping, two decimals after the mark for scale 100 ("-4.50",
// "0,05"), none for scale 1 ("120").
std::string decimalText(int64_t units, int scale, char decimalMark);

}  // namespace ksd
