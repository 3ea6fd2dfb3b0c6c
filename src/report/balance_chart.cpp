/*
 * Draws the month-end balances of an account range as a line over 12, 24 or 36 months.
 * drawBalanceChart gets the figures from figuresOf, then paints titles, grid, month columns,
 * balance line and key line in that order, so that what comes later lies on top. Scale and points
 * come from the same highest and lowest balance, which keeps the line in step with the grid
 * labels. balanceOverview repeats this with a new account or number of months until another key
 * ends it.
 */
#include "report/balance_chart.hpp"

#include <algorithm>
#include <cstdlib>

#include "model/date.hpp"
#include "platform/cp437.hpp"
#include "report/chart_canvas.hpp"
#include "report/chart_geometry.hpp"
#include "report/chart_scale.hpp"
#include "report/month_end_balances.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kGridLines = 21;
// Keeps the account title clear of the second title, which starts at column 48 of the same row.
constexpr int kTitleNameLength = 30;

std::string chartTitle(const RunState& state, AccountRange accounts) {
  const AccountRange range = clampedToFile(state, accounts);
  if (state.accounts.empty()) return "";
  if (!range.isAll())
    return " " + std::to_string(range.first + 1) + " " +
           state.account(range.first).name.substr(0, kTitleNameLength);
  return cp("GESAMTÜBERSICHT   Konto  1 bis") + " " + std::to_string(range.last + 1);
}

void drawTitles(ChartCanvas& canvas, const RunState& state, AccountRange accounts, int months) {
  canvas.text(1, 1, chartTitle(state, accounts), 13);
  canvas.text(1, 48, cp("Endstände der letzten ") + numberText(months) + "Monate", 15);
}

void drawGrid(ChartCanvas& canvas, const BalanceScale& scale) {
  canvas.line(kChartAxisX, kChartTop, kChartAxisX, kChartBottom, 7);
  canvas.line(0, 318, 640, 318, 7);
  for (int i = 0; i < kGridLines; ++i) {
    const int y = kBalanceGridBottom - kGridStep * i;
    const int r = i - scale.zeroSteps;
    const bool even = r % 2 == 0;
    if (even) {
      // One grid step stands for ten units before the label divisor: unit 500, divisor 100 and 4
      // steps give 200. Labels below the zero line come out without a minus.
      const double value = 10.0 * static_cast<double>(scale.unit) * std::abs(r) /
                           static_cast<double>(scale.labelDivisor);
      canvas.text(static_cast<int>(roundHalfEven(y, kGridStep)), 1,
                  scaleLabel(value, scale.labelMask), 7);
    }
    canvas.line(58, y, 639, y, 8, even ? kSolidStyle : kDashedStyle);
  }
  canvas.line(58, scale.zeroLineY, 639, scale.zeroLineY, 11);
}

void drawMonthColumns(ChartCanvas& canvas, const RunState& state, int monthRange, int spacing) {
  const int months = 12 * monthRange;
  const int workingMonth = dateNumber(state.workingDate) / 100 % 100;
  for (int r = 0; r < months; ++r) {
    const int x = kChartAxisX + spacing * (r + 1);
    // Starts with the month after the working month, so that the last column is the working month
    // itself: for March, r = 0 gives 4 and r = 11 gives 3.
    const int month = (workingMonth + r) % 12 + 1;
    if (month == 12)
      canvas.line(x, kChartTop, x, kChartBottom, 11);
    else
      canvas.line(x, kChartTop, x, kChartBottom, 8, kDottedStyle);
    const std::string& name = state.monthNames[static_cast<size_t>(month - 1)];
    // Narrower columns get shorter names: three letters for 12 months, two for 24, one for 36. The
    // division by 8 turns pixels into text columns.
    canvas.text(24, spacing * r / 8 + 9, name.substr(0, static_cast<size_t>(4 - monthRange)), 7);
  }
}

void drawBalanceLine(ChartCanvas& canvas, const BalanceChartFigures& f, int spacing) {
  const int months = 12 * f.monthRange;
  canvas.moveTo(spacing + 54, f.pointY[1]);
  for (int i = 1; i <= months; ++i) {
    const int64_t x = spacing * i + 54, y = f.pointY[static_cast<size_t>(i)];
    canvas.lineTo(x, y, 13);
    canvas.fillBox(x - 1, y - 1, x + 1, y + 1, 14);
    // Back to the point for the next segment, leaving it in the line's colour.
    canvas.line(x, y, x, y, 13);
  }
}

void drawKeyLine(ChartCanvas& canvas, AccountRange accounts) {
  // The arrows are offered under the same condition under which balanceOverview lets them change
  // the account.
  if (!accounts.isAll()) canvas.text(25, 76, cp("← → "), 15);
  canvas.text(25, 9, "1 = 12 Monate    2 = 24 Monate    3 = 36 Monate", 12);
}

BalanceChartFigures figuresOf(const RunState& state, AccountRange accounts, int monthRange) {
  BalanceChartFigures f;
  f.monthRange = monthRange;
  const int months = 12 * monthRange;
  f.monthEndBalance = monthEndBalances(state, accounts, months);
  // Index 0 counts towards the extremes although it gets no point of its own.
  for (int64_t v : f.monthEndBalance) {
    f.high = std::max(f.high, v);
    f.low = std::min(f.low, v);
  }
  const BalanceScale scale = balanceScale(f.high, f.low, state.amountScale);
  f.unit = scale.unit;
  f.zeroSteps = scale.zeroSteps;
  f.zeroLineY = scale.zeroLineY;
  f.pointY.assign(f.monthEndBalance.size(), 0);
  // Screen rows grow downwards, so the pixels are subtracted to put higher balances further up.
  for (size_t i = 1; i < f.monthEndBalance.size(); ++i)
    f.pointY[i] = f.zeroLineY - chartPixels(f.monthEndBalance[i], f.unit);
  return f;
}

}  // namespace

BalanceChartFigures drawBalanceChart(Run& run, AccountRange accounts, int monthRange) {
  monthRange = std::clamp(monthRange, 1, 3);
  const BalanceChartFigures f = figuresOf(run.state, accounts, monthRange);
  const BalanceScale scale = balanceScale(f.high, f.low, run.state.amountScale);
  // Gives 48, 24 or 16 pixels, so that the months span 576 pixels in each case.
  const int spacing = static_cast<int>(roundHalfEven(48, monthRange));
  ChartCanvas canvas(run);
  canvas.clear();
  drawTitles(canvas, run.state, accounts, 12 * monthRange);
  drawGrid(canvas, scale);
  drawMonthColumns(canvas, run.state, monthRange, spacing);
  drawBalanceLine(canvas, f, spacing);
  drawKeyLine(canvas, accounts);
  return f;
}

void balanceOverview(Run& run, AccountRange accounts) {
  if (!accounts.isAll()) accounts = clampedToFile(run.state, accounts);
  int monthRange = 2;
  for (;;) {
    drawBalanceChart(run, accounts, monthRange);
    const Key k = waitKeyOnGraphics(run);
    const int scan = key::scanCode(k);
    if (!accounts.isAll() && (scan == key::kScanLeft || scan == key::kScanRight)) {
      accounts = AccountRange::one(stepSelection(run, k, accounts.first));
    } else if (k.character() >= '1' && k.character() <= '3') {
      monthRange = k.character() - '0';
    } else {
      return;
    }
  }
}

}  // namespace ksd
