#pragma once
#include <cstdint>
#include <string>

#include "report/sum_table.hpp"
#include "ui/run.hpp"

namespace ksd {

// What the sum chart takes from the sums screen's last computation. Texts
// are code page 437.
struct SumChartInput {
  SumTable table{};  // entries 1..entryCount are drawn
  SumMode mode = SumMode::Month;
  int entryCount = 24;
  int leftCount = 12;
  int firstYearShown = 0;  // year value before the first line, year mode
  int64_t largestMagnitude = 0;
  std::string sumHeading;
  std::string keyFilter;
  std::string keyFilterText;
};

// Draws the bar chart of the sums on the graphics screen: income upwards
// from y = 162, expense downwards from y = 188, the difference as an outline,
// a value scale on the left and the line labels between the baselines.
void drawSumChart(Run& run, const SumChartInput& input);

// Draws the chart and waits for a key; the text screen is then as it was.
void sumChart(Run& run, const SumChartInput& input);

}  // namespace ksd
