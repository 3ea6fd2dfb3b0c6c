/*
 * Checks how typed amounts become whole scaled integers through parseAmount, and when they are
 * reported as too large. A table compares both result fields for text and scale pairs, and a
 * second test feeds digit strings far longer than a number type can hold.
 */
#include "model/amount.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ksd {
namespace {

// Scaling comes before rounding: 0.015 times 100 is 1.5 and goes to 2, while 0.005 gives 0.5 and
// goes to 0, the even neighbour. The limit applies to the rounded result, and a refused amount
// comes back as 0.
TEST(ParseAmount, ScalesRoundsAndTakesTheSignFromAnyMinus) {
  struct Case {
    const char* text;
    int scale;
    int64_t amount;
    bool tooLarge;
  } cases[] = {
      {"12.50", 100, 1250, false},
      {"12.5", 1, 12, false},  // halfway: to the even neighbour
      {"13.5", 1, 14, false},
      {"-12.50", 100, -1250, false},
      {"12.50-", 100, -1250, false},
      {"12.50 -", 100, -1250, false},
      {"1.000.50", 100, 100, false},  // "1.000,50" after the comma became a point
      {"", 100, 0, false},
      {"abc", 100, 0, false},
      {"-", 100, 0, false},
      {"0.004", 100, 0, false},
      {"0.005", 100, 0, false},
      {"0.015", 100, 2, false},
      {"0.0050001", 100, 1, false},
      {"0.00500000000001", 100, 1, false},
      {"999999.99", 100, 99999999, false},
      {"-999999.99", 100, -99999999, false},
      {"1000000", 100, 0, true},
      {"999999.995", 100, 0, true},  // would round to the limit itself
      {"999999.994", 100, 99999999, false},
      {"99999999", 1, 99999999, false},
      {"100000000", 1, 0, true},
      {"-100000000", 1, 0, true},
  };
  for (const auto& c : cases) {
    const AmountInput in = parseAmount(c.text, c.scale);
    EXPECT_EQ(in.amount, c.amount) << '"' << c.text << "\" scale " << c.scale;
    EXPECT_EQ(in.tooLarge, c.tooLarge) << '"' << c.text << "\" scale " << c.scale;
  }
}

TEST(ParseAmount, HugeInputIsTooLargeNotACrash) {
  EXPECT_TRUE(parseAmount(std::string(10000, '9'), 100).tooLarge);
  EXPECT_TRUE(parseAmount("-" + std::string(40, '9') + ".99", 1).tooLarge);
  // A long fraction is no matter of size: 1.999... times 100 rounds to 200.
  EXPECT_EQ(parseAmount("1." + std::string(10000, '9'), 100).amount, 200);
}

}  // namespace
}  // namespace ksd
