#pragma once
#include <cstdint>
#include <string>

namespace ksd {

// num / den rounded to the nearest whole number, halves to the even one
// (den != 0). Exact, where 1.4 * v in floating point would miss ties.
int64_t roundHalfEven(int64_t num, int64_t den);

// Chart values are held within this magnitude (far beyond any file's sums),
// so that scaling them by 14 and by the grid can never overflow.
inline constexpr int64_t kChartValueLimit = 1000000000000000;  // 10^15
int64_t clampChartValue(int64_t v);

// The value scale of the sum chart for its largest bar value.
struct SumChartScale {
  int64_t valueUnit = 1;  // stored units per 1/1.4 pixel, a 1-2-5 value >= 1
  std::string scaleFormat = "#######";
  int64_t scaleDivisor = 10;
  int decimalFactor = 1;  // 100 / amountScale rounded
};
SumChartScale sumChartScale(int64_t largestMagnitude, int amountScale);

// The value scale of the balance chart over its lowest and highest balance
// (low <= 0 <= high).
struct BalanceScale {
  int64_t unit = 1;   // stored units per 1/1.4 pixel, >= 1
  int zeroSteps = 1;  // 14-pixel grid steps between y = 302 and the zero line
  int zeroLineY = 288;
  std::string labelMask = "#######";
  int64_t labelDivisor = 100;
};
BalanceScale balanceScale(int64_t high, int64_t low, int amountScale);

// A scale label in one of the masks "#######", "####.##" or "#### Mi":
// right-aligned, rounded to the mask's places. A value too wide for the mask
// is given in full.
std::string scaleLabel(double value, const std::string& mask);

// The pixel offset of a value: 1.4 * value / unit, rounded halves to even.
int64_t chartPixels(int64_t value, int64_t unit);

}  // namespace ksd
