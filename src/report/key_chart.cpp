/*
 * Draws spending by key as horizontal bars on one scale shared with the budgets, so that bar
 * lengths and budget marks compare across rows. A key takes one text row with its label, its bar
 * in pixels and its amount. Drawing is kept apart from waiting for a key.
 */
#include "report/key_chart.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "report/chart_canvas.hpp"
#include "report/key_overview_text.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kFirstRow = 3;  // text rows of 14 pixels; one key a row
constexpr int kChartRows = 21;
constexpr int kBarLeft = 112;
constexpr int kBarRight = 560;
constexpr int kCellHeight = 14;

int64_t largestOf(const KeyOverview& o) {
  int64_t largest = 0;
  for (const KeyLine& l : o.lines) largest = std::max({largest, l.spent(), l.budget});
  return largest;
}

// Maps 0 to kBarLeft and `largest` to kBarRight: with a largest value of 20000, 5000 lands at 112
// + 5000 * 448 / 20000 = 224. It divides by `largest`, so the loop in drawKeyChart runs only while
// that is above 0.
int64_t xOf(int64_t value, int64_t largest) {
  return kBarLeft + value * (kBarRight - kBarLeft) / largest;
}

}  // namespace

void drawKeyChart(Run& run, const KeyOverview& o) {
  const RunState& s = run.state;
  ChartCanvas canvas(run);
  canvas.clear();
  canvas.text(1, 1, keyOverviewTitle(s, o.accounts), 10);
  canvas.text(1, 40, o.period.label(s), 15);
  canvas.text(1, 60, cp("Kategorien"), 13);
  const int64_t largest = largestOf(o);
  canvas.line(kBarLeft, kFirstRow * kCellHeight - 18, kBarLeft,
              (kFirstRow + kChartRows) * kCellHeight, 7);
  // Lines past the 21st are left out; the overview is sorted by spending, so these are the ones
  // with the least spent.
  const int count = std::min(kChartRows, static_cast<int>(o.lines.size()));
  for (int i = 0; i < count && largest > 0; ++i) {
    const KeyLine& line = o.lines[static_cast<size_t>(i)];
    const int row = kFirstRow + i;
    // Row 3 gives y = 31: the bar fills 31 to 39 inside its text cell of 28 to 41.
    const int top = (row - 1) * kCellHeight + 3;
    canvas.text(row, 1, keyLineRow(s, o, line).substr(0, 11), 7);
    if (line.spent() > 0) {
      const int color = line.hasBudget() ? (line.spent() > line.budget ? 4 : 2) : 1;
      canvas.fillBox(kBarLeft + 1, top, xOf(line.spent(), largest), top + 8, color);
    }
    if (line.hasBudget()) {
      const int64_t x = xOf(line.budget, largest);
      canvas.line(x, top - 2, x, top + 10, 15);
    }
    canvas.text(row, 72, columnAmount(line.expense(), s.amountScale).substr(1), 7);
  }
  canvas.text(25, 2, cp("Ausgaben je Schlüssel"), 12);
  canvas.text(25, 30, std::string(1, static_cast<char>(179)), 15);
  canvas.text(25, 31, cp(" = Budget"), 12);
}

void keyChart(Run& run, const KeyOverview& overview) {
  drawKeyChart(run, overview);
  waitKeyOnGraphics(run);
}

}  // namespace ksd
