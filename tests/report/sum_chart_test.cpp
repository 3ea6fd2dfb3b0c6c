/*
 * Checks the sum chart in three layers: the scale arithmetic, the pixels and labels of
 * drawSumChart, and the full sumChart call with its key wait. sumChartScale derives a unit from
 * the largest amount, and chartPixels turns amounts into bar heights with it. Income rises from y
 * 162 and expenses fall from y 188; the gap between holds the column labels. Drawing tests fill a
 * SumChartInput by hand, so its largestMagnitude has to agree with its table unless a test breaks
 * that on purpose.
 */
#include "report/sum_chart.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "chart_fixture.hpp"
#include "platform/cell_graphics.hpp"
#include "platform/cp437.hpp"
#include "report/chart_scale.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

using test::graphicsText;
using test::HeadlessRun;

TEST(SumChartScale, OneTwoFiveUnitsAndLabelFormats) {
  struct Case {
    int64_t largest;
    int amountScale;
    int64_t valueUnit;
    const char* format;
    int64_t divisor;
  } cases[] = {
      {100000, 100, 1000, "#######", 10},  // 140000 / 1000 = 140 is not above 140
      {5000, 100, 100, "####.##", 10},
      {1900, 100, 20, "####.##", 10},  // 100 -> 50 -> 20
      {1, 100, 1, "####.##", 10},      // never below 1
      {0, 100, 1, "####.##", 10},
      {40, 1, 1, "#######", 10},  // no decimals: never "####.##"
      {100000000, 1, 1000000, "#### Mi", 10000000},
      {5000000000000, 100, 100000000000, "#### Mi", 10000000},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    const SumChartScale s = sumChartScale(c.largest, c.amountScale);
    EXPECT_EQ(s.valueUnit, c.valueUnit) << c.largest;
    EXPECT_EQ(s.scaleFormat, c.format) << c.largest;
    EXPECT_EQ(s.scaleDivisor, c.divisor) << c.largest;
  }
  // Scaling the largest 64-bit value must not overflow into a zero or negative unit. A negative
  // input gets the smallest unit, as zero does.
  EXPECT_GE(sumChartScale(std::numeric_limits<int64_t>::max(), 100).valueUnit, 1);
  EXPECT_EQ(sumChartScale(-5, 100).valueUnit, 1);
}

TEST(SumChartScale, LabelsAndBarHeights) {
  EXPECT_EQ(scaleLabel(100, "#######"), "    100");
  EXPECT_EQ(scaleLabel(12.5, "####.##"), "  12.50");
  EXPECT_EQ(scaleLabel(3, "#### Mi"), "   3 Mi");
  // A number wider than its format is printed in full, not cut.
  EXPECT_EQ(scaleLabel(123456789, "#######"), "123456789");
  // Ten units make 14 pixels: 100000 / 1000 = 100 units, times 1.4 = 140.
  EXPECT_EQ(chartPixels(100000, 1000), 140);
  EXPECT_EQ(chartPixels(5000, 100), 70);
  EXPECT_EQ(chartPixels(1, 1), 1);
  EXPECT_EQ(chartPixels(-25, 14), -2);  // -2.5: halves go to the even neighbour
  EXPECT_EQ(chartPixels(35, 14), 4);    // 3.5
}

// Month mode over 1994 and 1995: a bar in March 94 and the year's end after
// December.
SumChartInput monthInput() {
  SumChartInput in;
  in.mode = SumMode::Month;
  in.entryCount = 24;
  in.leftCount = 12;
  // The table is used from index 1, so 3 is March 1994 and 14 is February 1995.
  in.table[3] = {100000, -50000};
  in.table[14] = {20000, -20000};  // cancels out
  // The scale comes from this value, not from the table. 100000 gives a unit of 1000, on which the
  // pixel numbers in the tests rest.
  in.largestMagnitude = 100000;
  in.sumHeading = cp(" 1994                                     1995");
  return in;
}

class SumChartDrawing : public ::testing::Test {
 protected:
  HeadlessRun h;
  // Bound to the platform inside h, so h must be declared first. Being a reference, it shows
  // whatever was drawn last.
  const GraphicsScreen& g = h.platform().graphics;
};

TEST_F(SumChartDrawing, BarsFromTheBaselinesAndTheDifferenceOutline) {
  drawSumChart(h.run(), monthInput());
  // A month column is 24 pixels wide. Its bar starts 6 pixels right of the separator at 60 + 24 *
  // 2 and is 13 pixels wide, here x 114 to 126.
  const int x0 = 24 * 2 + 66;  // column 3
  EXPECT_EQ(g.pixel(x0, 22), 2) << "income 100000: 140 pixels up from 162";
  EXPECT_EQ(g.pixel(x0 + 12, 161), 2);
  EXPECT_NE(g.pixel(x0, 21), 2);
  EXPECT_NE(g.pixel(x0 + 13, 100), 2);
  EXPECT_EQ(g.pixel(x0, 258), 4) << "expense 50000: 70 pixels down from 188";
  EXPECT_NE(g.pixel(x0, 259), 4);
  // Difference +50000: an outline from y 162 up to 92, one pixel wider on each side.
  EXPECT_EQ(g.pixel(x0 - 1, 92), 15);
  EXPECT_EQ(g.pixel(x0 + 13, 120), 15);
  EXPECT_EQ(g.pixel(x0 + 6, 92), 15);
  // One pixel below the top edge the bar's colour is back: the outline is not filled.
  EXPECT_EQ(g.pixel(x0 + 6, 93), 2);
  // Column 14 cancels out: both bars, no outline.
  const int x14 = 24 * 13 + 66;
  // 20000 / 1000 * 1.4 = 28 pixels on either side.
  EXPECT_EQ(g.pixel(x14, 162 - 28), 2);
  EXPECT_EQ(g.pixel(x14, 188 + 28), 4);
  EXPECT_EQ(g.pixel(x14 - 1, 150), 0);
  EXPECT_EQ(g.pixel(x14 - 1, 200), 0);
}

TEST_F(SumChartDrawing, CellGraphicsKeepTheDifferenceOutlineOverTheBar) {
  drawSumChart(h.run(), monthInput());
  const GraphicsCells cells = cellGraphics(g);
  // The outline of column 3 spans x 113..127 (cells 15 and 16) and y 92..162
  // (rows 7 to 12), over the income bar: each of its rows has a white cell.
  for (int row = 7; row <= 12; ++row) {
    // The array counts from 0, while the rows and cells named above count from 1. A cell covers 8
    // by 14 pixels.
    const GraphicsCell& left = cells[row - 1][14];
    const GraphicsCell& right = cells[row - 1][15];
    EXPECT_TRUE(left.fg == 15 || right.fg == 15) << "row " << row;
  }
  // A cell has one foreground and one background colour. This one holds both outline and bar, so
  // the outline has to take the foreground or it would vanish.
  EXPECT_EQ(cells[8][14].bg, 2) << "the outline shows on the income bar";
  // The bar's inside keeps its colour, and the grid shows where nothing is.
  EXPECT_EQ(cells[3][40].fg, 8);
}

TEST_F(SumChartDrawing, AxisGridSeparatorsAndLabels) {
  drawSumChart(h.run(), monthInput());
  EXPECT_EQ(g.pixel(60, 25), 7);    // axis
  EXPECT_EQ(g.pixel(310, 162), 7);  // upper baseline
  EXPECT_EQ(g.pixel(310, 188), 7);
  EXPECT_EQ(g.pixel(310, 148), 8);  // grid
  EXPECT_EQ(g.pixel(639, 328), 8);
  // y 24 lies in a gap of the dashed separators, so a coloured pixel there tells a solid line from
  // a dashed one.
  EXPECT_EQ(g.pixel(60 + 24 * 12, 24), 8) << "solid after December";
  EXPECT_EQ(g.pixel(60 + 24, 20), 8) << "dashed: four on";
  EXPECT_EQ(g.pixel(60 + 24, 24), 0) << "dashed: four off";
  EXPECT_EQ(graphicsText(g, 13, 9, 2), "Ja");
  EXPECT_EQ(graphicsText(g, 13, 15, 2), cp("Mä"));
  EXPECT_EQ(graphicsText(g, 13, 78, 2), "De");
  EXPECT_EQ(graphicsText(g, 12, 1, 7), "      0");
  // Grid lines are 14 pixels apart, the height of a text row, so each can have its own label. One
  // step is ten units of 1000, that is 10000 hundredths or 100.00. The tenth line below the
  // baseline, at y 328, falls in row 24 and reads 1000.
  EXPECT_EQ(graphicsText(g, 11, 1, 7), "    100");
  EXPECT_EQ(graphicsText(g, 24, 1, 7), "   1000");
  EXPECT_EQ(graphicsText(g, 1, 5, 23), "S u m m e n g r a f i k");
  EXPECT_EQ(graphicsText(g, 1, 32, 5), " 1994");
  EXPECT_EQ(graphicsText(g, 25, 40, 9), "Einnahmen");
  EXPECT_EQ(g.pixel(294, 337), 2);  // legend boxes
  EXPECT_EQ(g.pixel(424, 347), 4);
  EXPECT_EQ(g.pixel(534, 340), 15);
  EXPECT_EQ(g.pixel(539, 340), 0);
  EXPECT_FALSE(g.text()[24][8].written) << "no key filter line without a filter";
}

TEST_F(SumChartDrawing, DayAndYearColumns) {
  SumChartInput day;
  day.mode = SumMode::Day;
  day.entryCount = 31;
  day.leftCount = 16;
  day.table[31] = {0, -1};
  day.largestMagnitude = 1;
  day.keyFilter = "M";
  day.keyFilterText = "Miete";
  drawSumChart(h.run(), day);
  EXPECT_EQ(graphicsText(g, 13, 9, 2), " 1");
  // Day columns are 18 pixels wide, and day 2 would have its label at 18 * 2 / 8 + 7 = 11, which
  // is index 10 here.
  EXPECT_FALSE(g.text()[12][10].written) << "no label under even days";
  EXPECT_EQ(graphicsText(g, 13, 13, 2), " 3");
  EXPECT_EQ(graphicsText(g, 13, 76, 2), "31");  // 18 * 31 / 8 + 7
  EXPECT_EQ(g.pixel(60 + 18 * 16, 24), 8) << "solid after day 16";
  EXPECT_EQ(g.pixel(60 + 18 * 15, 24), 0);
  // A 1-unit expense is one pixel below the baseline, hidden by its
  // difference outline of the same height.
  EXPECT_EQ(g.pixel(18 * 30 + 66, 189), 15);
  EXPECT_EQ(g.pixel(18 * 30 + 66, 190), 0);
  EXPECT_EQ(graphicsText(g, 12, 1, 7), "   0.00");
  EXPECT_EQ(graphicsText(g, 11, 1, 7), "   0.10");
  EXPECT_EQ(graphicsText(g, 25, 9, 9), "M : Miete");

  SumChartInput year;
  year.mode = SumMode::Year;
  year.entryCount = 24;
  year.leftCount = 12;
  // This is the year before the first column: column 1 shows 97 + 1 = 98. Column 3 reaches 100 and
  // is cut to its last two digits, padded with a blank rather than a zero.
  year.firstYearShown = 97;
  year.table[1] = {500, 0};
  year.largestMagnitude = 500;
  drawSumChart(h.run(), year);
  EXPECT_EQ(graphicsText(g, 13, 9, 2), "98");
  EXPECT_EQ(graphicsText(g, 13, 12, 2), "99");
  EXPECT_EQ(graphicsText(g, 13, 15, 2), " 0");
  EXPECT_EQ(graphicsText(g, 13, 18, 2), " 1");
}

TEST_F(SumChartDrawing, GoesThroughTheColourTable) {
  h.state().colorTable[2] = 10;
  h.state().colorTable[7] = 15;
  drawSumChart(h.run(), monthInput());
  // Bars, axis and label text all have to look up their colour, so changing an entry recolours
  // each of them.
  EXPECT_EQ(g.pixel(24 * 2 + 66, 100), 10);
  EXPECT_EQ(g.pixel(60, 25), 15);
  EXPECT_EQ(g.text()[10][6].fg, 15);
}

TEST_F(SumChartDrawing, ValuesOutOfScaleOrCountsOutOfRangeDoNotCrash) {
  SumChartInput in = monthInput();
  in.largestMagnitude = 0;  // inconsistent with the lines: bars run off the screen
  // The extreme values also test the arithmetic: the minimum has no positive counterpart in 64
  // bits, so plain negation would overflow.
  in.table[5] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  drawSumChart(h.run(), in);
  // The bars are clipped at the screen edges, y 0 and 349.
  EXPECT_EQ(g.pixel(24 * 4 + 66, 0), 2);
  EXPECT_EQ(g.pixel(24 * 4 + 66, 349), 4);
  // Counts beyond the table must be limited before they index it; the last drawing shows a
  // negative count being raised to 24.
  in.leftCount = 0;
  in.entryCount = 99;
  drawSumChart(h.run(), in);
  in.entryCount = -3;
  drawSumChart(h.run(), in);
  EXPECT_EQ(g.pixel(60 + 24 * 24, 20), 8) << "raised to 24 columns";
}

TEST(SumChart, WaitsForAKeyEmptiesItAndLeavesTheTextScreen) {
  HeadlessRun h{"X"};
  setColor(h.run(), 0, 7);
  printAt(h.run(), 6, 2, "Jan");
  // A copy, not a reference, so that it keeps the page as it was before the chart switched to
  // graphics.
  const Page before = h.platform().screen.page(0);
  test::TempDir pngs;
  h.platform().display = std::make_unique<RecordingDisplay>("", pngs.path());
  EXPECT_FALSE(h.runUntilKeysEnd([](ksd::Run& run) { sumChart(run, monthInput()); }));
  EXPECT_EQ(test::pageDifference(h.platform().screen.page(0), before), "");
  auto& display = static_cast<RecordingDisplay&>(*h.platform().display);
  ASSERT_EQ(display.shots().size(), 1u);
  EXPECT_TRUE(display.shots()[0].graphics);
  EXPECT_TRUE(test::decodesAsGraphicsPng(display.shots()[0].pngPath));
}

}  // namespace
}  // namespace ksd
