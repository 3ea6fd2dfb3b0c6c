/*
 * Works out how many stored units a chart pixel stands for, in whole-number arithmetic. Both
 * scales raise a unit by tens until the values fit the grid, then lower it in smaller steps so
 * that the drawing fills more of the height. chartPixels turns values into offsets with that unit,
 * and scaleLabel prints numbers under the mask chosen along with it.
 */
#include "report/chart_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/chart_geometry.hpp"

namespace ksd {
namespace {

// The halving steps of both scales: n / 2 or n / 2.5 rounded, never below 1.
int64_t divideUnit(int64_t unit, int64_t tenths) {
  return std::max<int64_t>(1, roundHalfEven(unit * 10, tenths));
}

int decimalFactorOf(int amountScale) {
  return static_cast<int>(roundHalfEven(100, std::max(amountScale, 1)));
}

}  // namespace

// Floors first, so that the remainder is never negative and one test serves both signs: -5 / 2
// gives q = -3 and r = 1, a tie on an odd q, and so -2.
int64_t roundHalfEven(int64_t num, int64_t den) {
  if (den < 0) num = -num, den = -den;
  int64_t q = num / den, r = num % den;
  if (r < 0) --q, r += den;  // floor
  const int64_t twice = 2 * r;
  if (twice > den || (twice == den && q % 2 != 0)) ++q;
  return q;
}

int64_t clampChartValue(int64_t v) {
  return std::clamp(v, -kChartValueLimit, kChartValueLimit);
}

int64_t chartPixels(int64_t value, int64_t unit) {
  return roundHalfEven(clampChartValue(value) * 14, 10 * std::max<int64_t>(unit, 1));
}

SumChartScale sumChartScale(int64_t largestMagnitude, int amountScale) {
  SumChartScale s;
  const int64_t m =
      roundHalfEven(std::clamp<int64_t>(largestMagnitude, 0, kChartValueLimit) * 14, 10);
  while (m > 140 * s.valueUnit) s.valueUnit *= 10;
  // A largest value of 1500 gives m = 2100 and unit 100; below 7000 the unit becomes 50, below
  // 2800 then 20, for a bar of 105 pixels out of 140.
  if (m < 70 * s.valueUnit) s.valueUnit = divideUnit(s.valueUnit, 20);
  if (m < 56 * s.valueUnit) s.valueUnit = divideUnit(s.valueUnit, 25);
  s.decimalFactor = decimalFactorOf(amountScale);
  if (s.valueUnit < 1000 && amountScale > 1) s.scaleFormat = "####.##";
  if (s.valueUnit * s.decimalFactor >= 10000000) {
    s.scaleFormat = "#### Mi";
    s.scaleDivisor = 10000000;
  }
  return s;
}

BalanceScale balanceScale(int64_t high, int64_t low, int amountScale) {
  BalanceScale s;
  high = std::max<int64_t>(clampChartValue(high), 0);
  low = std::min<int64_t>(clampChartValue(low), 0);
  const int64_t m = roundHalfEven((high - low) * 14, 10);
  while (m >= 260 * s.unit) s.unit *= 10;
  // For 3000 and -1000, m is 5600 and the unit goes from 100 to 50 to 25; the zero line then lies
  // 5 steps up, at y = 232.
  for (int i = 0; i < 2; ++i)
    if (m < 130 * s.unit) s.unit = divideUnit(s.unit, 20);
  // |low| / (10 unit) + 1, rounded. Mostly at most 20 steps; after the
  // rounding of 5 to 2 it can reach 24, and the top of the chart is clipped.
  s.zeroSteps = static_cast<int>(roundHalfEven(-low + 10 * s.unit, 10 * s.unit));
  s.zeroLineY = kBalanceGridBottom - kGridStep * s.zeroSteps;
  if (s.unit < 5000 && amountScale > 1) s.labelMask = "####.##";
  s.labelDivisor = std::max(amountScale, 1);
  if (decimalFactorOf(amountScale) * s.unit >= 10000000) {
    s.labelMask = "#### Mi";
    s.labelDivisor *= 1000000;
  }
  return s;
}

std::string scaleLabel(double value, const std::string& mask) {
  char buf[48];
  if (mask == "####.##")
    std::snprintf(buf, sizeof buf, "%7.2f", value);
  else if (mask == "#### Mi")
    std::snprintf(buf, sizeof buf, "%4.0f Mi", value);
  else
    std::snprintf(buf, sizeof buf, "%7.0f", value);
  return buf;
}

}  // namespace ksd
