#pragma once
#include <cstdint>
#include <vector>

#include "model/account_range.hpp"
#include "ui/run.hpp"

namespace ksd {

// The numbers of one drawing of the balance chart.
struct BalanceChartFigures {
  int monthRange = 2;                    // 1..3: 12, 24 or 36 months
  std::vector<int64_t> monthEndBalance;  // 0..K, entry K the working month
  int64_t high = 0, low = 0;
  int64_t unit = 1;
  int zeroSteps = 1;
  int zeroLineY = 288;
  std::vector<int64_t> pointY;  // 1..K (entry 0 unused)
};

// Draws the month-end balances of the last 12 * monthRange months of the
// accounts (one, or several summed) as a line chart on the graphics screen,
// and returns its numbers.
BalanceChartFigures drawBalanceChart(Run& run, AccountRange accounts, int monthRange);

// The balance chart screen: left and right step through the accounts (one
// account only), 1, 2 and 3 choose 12, 24 or 36 months, any other key
// leaves; the text screen is then as it was. The caller's account stays.
void balanceOverview(Run& run, AccountRange accounts);

}  // namespace ksd
