/*
 * Checks the reading of a leading decimal number from free text and the rounding of doubles to 32
 * bits. Neither function fails on bad input: text without a number gives 0, and values out of
 * range stop at a limit.
 */
#include "model/numeric_value.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ksd {
namespace {

// Reading ends at the first character that does not fit, so a comma cuts "1.000,50" to 1 and a
// minus at the end is ignored. A blank between sign and digits leaves no number.
TEST(NumericValue, ReadsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},   {"abc", 0},       {"-", 0},    {"  12", 12}, {"12abc", 12},   {"-12.50", -12.5},
      {"+7", 7}, {"12.50-", 12.5}, {".5", 0.5}, {"5.", 5},    {"1.000,50", 1}, {"- 12", 0},
      {" 6", 6}, {"9x", 9},        {"x5", 0},   {"007", 7},   {"12 34", 12},   {"3.14.15", 3.14},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericValue, HugeInputsSaturateInsteadOfThrowing) {
  const std::string many(5000, '9');
  EXPECT_EQ(numericValue(many), kNumericValueCeiling);
  EXPECT_EQ(numericValue("-" + many), -kNumericValueCeiling);
  EXPECT_EQ(numericValue("1" + std::string(30, '0') + ".5"), kNumericValueCeiling);
  EXPECT_DOUBLE_EQ(numericValue("1." + std::string(5000, '1')), 1.1111111111111112);
}

TEST(RoundToInt32, HalvesGoToTheEvenNeighbourAndRangeIsClamped) {
  EXPECT_EQ(roundToInt32(12.5), 12);
  EXPECT_EQ(roundToInt32(13.5), 14);
  EXPECT_EQ(roundToInt32(-2.5), -2);
  EXPECT_EQ(roundToInt32(2.6), 3);
  EXPECT_EQ(roundToInt32(1e18), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(roundToInt32(-1e18), std::numeric_limits<int32_t>::min());
  // NaN has no nearest integer and compares false with any bound, so clamping alone would not
  // catch it.
  EXPECT_EQ(roundToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace ksd
