/*
 * Draws income, expense and difference of the sum table as bars around two baselines, with a strip
 * for the line labels between them. The scale is fixed first, since both the axis labels and the
 * bar heights depend on its unit. The grid comes before the bars, so that they lie on top of it.
 */
#include "report/sum_chart.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "report/chart_canvas.hpp"
#include "report/chart_geometry.hpp"
#include "report/chart_scale.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

constexpr int kUpperBaseline = 162;
constexpr int kLowerBaseline = 188;
constexpr int kGridWidth = 580;
constexpr int kGridLines = 10;
constexpr int kMinColumns = 24;
constexpr int kMaxColumns = kSumEntries - 1;

struct Columns {
  int count;     // n
  int barWidth;  // pixels per column
  int leftCount;
};

Columns columnsOf(const SumChartInput& in) {
  // Fewer than 24 lines still get 24 columns of 580 / 24 = 24 pixels, so table entries after
  // entryCount are read as well and must be zero to stay blank.
  const int n = std::clamp(in.entryCount, kMinColumns, kMaxColumns);
  return {n, kGridWidth / n, in.leftCount};
}

void drawTexts(ChartCanvas& canvas, const SumChartInput& in) {
  canvas.text(1, 5, "S u m m e n g r a f i k", 13);
  canvas.text(1, 32, in.sumHeading, 11);
  if (!in.keyFilter.empty()) canvas.text(25, 9, in.keyFilter + " : " + in.keyFilterText, 14);
}

void drawLegend(ChartCanvas& canvas) {
  canvas.fillBox(294, 347, 304, 337, 2);
  canvas.text(25, 40, "Einnahmen", 2);
  canvas.fillBox(414, 347, 424, 337, 4);
  canvas.text(25, 55, "Ausgaben", 4);
  canvas.box(534, 347, 544, 337, 15);
  canvas.text(25, 70, "Differenz", 15);
}

void drawScale(ChartCanvas& canvas, const SumChartScale& scale) {
  canvas.line(kChartAxisX, kChartTop, kChartAxisX, kChartBottom, 7);
  for (int i = 0; i <= kGridLines; ++i) {
    const int color = i == 0 ? 7 : 8;
    canvas.line(kChartAxisX, kUpperBaseline - kGridStep * i, kChartAxisX + kGridWidth,
                kUpperBaseline - kGridStep * i, color);
    canvas.line(kChartAxisX, kLowerBaseline + kGridStep * i, kChartAxisX + kGridWidth,
                kLowerBaseline + kGridStep * i, color);
    // A grid step is ten units. With amountScale 100 and unit 5000, step 1 is 50000 stored units,
    // and 5000 * 1 * 1 / 10 labels it 500.
    const double value = static_cast<double>(scale.valueUnit) * i * scale.decimalFactor /
                         static_cast<double>(scale.scaleDivisor);
    const std::string label = scaleLabel(value, scale.scaleFormat);
    // A text row is 14 pixels high (350 / 25), the same as a grid step, so one row per step keeps
    // the labels beside their lines.
    canvas.text(12 - i, 1, label, 7);
    canvas.text(14 + i, 1, label, 7);
  }
}

void drawColumnLabel(ChartCanvas& canvas, const SumChartInput& in, const RunState& state, int s,
                     int barWidth) {
  switch (in.mode) {
    case SumMode::Day:
      // With 31 columns each is 18 pixels wide and two digits take 16, so only odd days are
      // labelled.
      if (s % 2 == 1) canvas.text(13, barWidth * s / 8 + 7, maskNumber(s, "##"), 7);
      break;
    case SumMode::Month:
      // Three text columns are 24 pixels, so this position matches the bars only while 24 columns
      // are drawn.
      canvas.text(13, 3 * s + 6, state.monthNames[static_cast<size_t>((s - 1) % 12)].substr(0, 2),
                  7);
      break;
    case SumMode::Year:
      canvas.text(13, 3 * s + 6, maskNumber((in.firstYearShown + s) % 100, "##"), 7);
      break;
  }
}

// y grows downwards, hence the negated values: with unit 50 an income of 3000 gives h = -84 and a
// bar from 162 up to 78, while a negative expense gives a positive h.
void drawBars(ChartCanvas& canvas, const SumEntry& entry, int x0, int barWidth, int64_t unit) {
  const int64_t income = clampChartValue(entry.income), expense = clampChartValue(entry.expense);
  if (int64_t h = chartPixels(-income, unit); h != 0)
    canvas.fillBox(x0, kUpperBaseline, x0 + barWidth - 12, kUpperBaseline + h, 2);
  if (int64_t h = chartPixels(-expense, unit); h != 0)
    canvas.fillBox(x0, kLowerBaseline, x0 + barWidth - 12, kLowerBaseline + h, 4);
  if (int64_t d = chartPixels(-(income + expense), unit); d != 0) {
    // A gain rises from the upper baseline, a loss falls from the lower one.
    const int64_t from = 175 + 13 * (d > 0 ? 1 : -1);
    canvas.box(x0 - 1, from, x0 - 1 + barWidth - 10, from + d, 15);
  }
}

}  // namespace

void drawSumChart(Run& run, const SumChartInput& in) {
  ChartCanvas canvas(run);
  canvas.clear();
  drawTexts(canvas, in);
  drawLegend(canvas);
  const SumChartScale scale = sumChartScale(in.largestMagnitude, run.state.amountScale);
  drawScale(canvas, scale);
  const Columns columns = columnsOf(in);
  for (int s = 1; s <= columns.count; ++s) {
    const int x = kChartAxisX + columns.barWidth * s;
    // The test for leftCount > 0 also keeps the remainder from dividing by zero.
    const bool solid = columns.leftCount > 0 && s % columns.leftCount == 0;
    canvas.line(x, kChartTop, x, kChartBottom, 8, solid ? kSolidStyle : kDashedStyle);
    drawColumnLabel(canvas, in, run.state, s, columns.barWidth);
    // The bar starts six pixels right of the column's left line and is 12 narrower than the
    // column, so six remain on its right.
    const int x0 = columns.barWidth * (s - 1) + 66;
    drawBars(canvas, in.table[static_cast<size_t>(s)], x0, columns.barWidth, scale.valueUnit);
  }
}

void sumChart(Run& run, const SumChartInput& input) {
  drawSumChart(run, input);
  waitKeyOnGraphics(run);
}

}  // namespace ksd
