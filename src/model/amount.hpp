#pragma once
#include <cstdint>
#include <string_view>

namespace ksd {

// The largest magnitude the amount field takes is below this many units.
inline constexpr int64_t kAmountInputLimitUnits = 100000000;
// The file keeps amounts in 32 bits.
inline constexpr int64_t kFileAmountMax = 2147483647;
inline constexpr int64_t kFileAmountMin = -2147483647 - 1;

struct AmountInput {
  int64_t amount = 0;     // units of 1/amountScale; 0 for an empty entry
  bool tooLarge = false;  // |value| at or above the input limit: ask again
};

// The amount field's reading of a text that has passed sanitizeText: the
// leading number times amountScale, rounded; a minus sign anywhere makes it a
// debit.
AmountInput parseAmount(std::string_view text, int amountScale);

}  // namespace ksd
