/*
 * Checks the balance chart from its figures to its pixels. monthEndBalances walks an account's
 * lines back from the last slot into one balance per month, balanceScale turns the highest and
 * lowest into a unit, a zero line and a label format, and drawBalanceChart plots the months with
 * them and returns the figures it used. balanceOverview puts the chart behind keys that change
 * account and range. In the balances and points, index 1 is the oldest month, the highest index
 * the working month, and 0 belongs to no month.
 */
#include "report/balance_chart.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "chart_fixture.hpp"
#include "platform/cp437.hpp"
#include "report/chart_scale.hpp"
#include "report/month_end_balances.hpp"
#include "testkit/platform/differences.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"

namespace ksd {
namespace {

using test::fillAccount;
using test::graphicsText;
using test::HeadlessRun;

TEST(BalanceScale, GridUnitAndZeroLine) {
  struct Case {
    int64_t high, low;
    int amountScale;
    int64_t unit;
    // Ten units make one grid step of 14 pixels, and the zero line lies at 302 - 14 * zeroSteps.
    // In the first case a step is worth 2500, so -5000 needs two steps below zero and one is
    // added: 3 steps, y = 260.
    int zeroSteps, zeroLineY;
    const char* mask;
  } cases[] = {
      {20000, -5000, 100, 250, 3, 260, "####.##"},  // 1000 -> 500 -> 250
      {0, 0, 100, 1, 1, 288, "####.##"},            // all zero: no division by zero
      {1, 0, 100, 1, 1, 288, "####.##"},
      {0, -100000, 100, 1000, 11, 148, "####.##"},  // all below zero: the zero line is high
      {10000000, 0, 100, 100000, 1, 288, "#######"},
      {10000000, 0, 1, 100000, 1, 288, "#### Mi"},  // whole units: 100 x 10^5 >= 10^7
  };
  for (const Case& c : cases) {
    const BalanceScale s = balanceScale(c.high, c.low, c.amountScale);
    EXPECT_EQ(s.unit, c.unit) << c.high << " " << c.low;
    EXPECT_EQ(s.zeroSteps, c.zeroSteps) << c.high << " " << c.low;
    EXPECT_EQ(s.zeroLineY, c.zeroLineY) << c.high << " " << c.low;
    EXPECT_EQ(s.labelMask, c.mask) << c.high << " " << c.low;
  }
}

TEST(BalanceScale, SixtyFourBitRangesNeverTurnNegative) {
  const int64_t big = std::numeric_limits<int64_t>::max();
  // The span of the first pair does not fit into 64 bits, and the minimum of int64_t has no
  // positive counterpart, so plain subtraction or negation would overflow.
  for (auto [high, low] : {std::pair<int64_t, int64_t>{big, -big},
                           {500000000000, -500000000000},
                           {0, std::numeric_limits<int64_t>::min()},
                           {3000000000, -2000000000}}) {
    const BalanceScale s = balanceScale(high, low, 100);
    EXPECT_GE(s.unit, 1);
    EXPECT_GE(s.zeroSteps, 1);
    EXPECT_LE(s.zeroSteps, 24);
    // Both ends of the range land on the screen.
    EXPECT_GE(s.zeroLineY - chartPixels(clampChartValue(high), s.unit), 0);
    // y grows downwards, so a negative low lands below the zero line; 302 is the level from which
    // the zero steps are counted up.
    EXPECT_LE(s.zeroLineY - chartPixels(clampChartValue(low), s.unit), 302);
  }
}

class MonthEndBalances : public ::testing::Test {
 protected:
  HeadlessRun h{"", 3, "20.05.95"};
  RunState& state = h.state();
  void SetUp() override { state.lastAccountIndex = 2; }
  std::vector<int64_t> months(AccountRange accounts) {
    return monthEndBalances(state, accounts, 12);
  }
};

TEST_F(MonthEndBalances, GapMonthsCarryTheEarlierBalanceAndTheWalkEndsAtTheCarryForward) {
  // The running balance is 1000 + 200 = 1200 in January, then -3800 and -3500 in March. The month
  // shows its last value, -3500, and not the one between.
  fillAccount(state, 0, "Giro", 1000, {{"10.01.95", 200}, {"10.03.95", -5000}, {"15.03.95", 300}});
  const std::vector<int64_t> m = months(AccountRange::one(0));
  // Entry 12 is May 95, 8 is January, 7 December 94 (the carry-forward's gap
  // month back to its date in January 94 is not reached: the walk ends).
  EXPECT_EQ(m[12], -3500);
  EXPECT_EQ(m[11], -3500);  // April: no line, March's balance
  EXPECT_EQ(m[10], -3500);
  EXPECT_EQ(m[9], 1200);  // February: January's balance
  EXPECT_EQ(m[8], 1200);
  EXPECT_EQ(m[7], 1000);  // December 94: the carry-forward
  // June to November 94 have no line and come before the first one, so they hold the carry-forward
  // as well.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(m[static_cast<size_t>(i)], 1000) << i;
  EXPECT_EQ(m[0], 0);
}

TEST_F(MonthEndBalances, KeepsTheWalksOwnRules) {
  // The carry-forward alone goes to the newest month only.
  fillAccount(state, 0, "Nur Vortrag", 777, {});
  // A line dated after the working month counts in the newest month.
  fillAccount(state, 1, "Vorbuchung", 0, {{"10.04.95", 100}, {"01.07.95", 50}}, "01.04.95");
  // Lines are taken in slot order: the walk stops at the out-of-order line.
  fillAccount(state, 2, "Unsortiert", 0, {{"10.02.95", 10}, {"10.04.95", 20}, {"10.01.95", 40}},
              "01.01.95");
  const auto only = months(AccountRange::one(0));
  // Without a line after it, the carry-forward is not spread over the earlier months as it is for
  // Giro above.
  EXPECT_EQ(only[12], 777);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(only[static_cast<size_t>(i)], 0) << i;
  const auto later = months(AccountRange::one(1));
  EXPECT_EQ(later[12], 150);
  EXPECT_EQ(later[11], 100);
  EXPECT_EQ(later[10], 0);
  const auto unsorted = months(AccountRange::one(2));
  // 10 + 20 + 40 = 70 is the balance at the last slot, whose January date turns the months after
  // it into a gap filled with 70. The February and April lines get no month end of their own.
  EXPECT_EQ(unsorted[12], 70);
  EXPECT_EQ(unsorted[11], 70);  // April, via the last slot's gap to "January"
  EXPECT_EQ(unsorted[10], 70);
  EXPECT_EQ(unsorted[9], 70);
  EXPECT_EQ(unsorted[8], 70);  // January: the last slot itself
  EXPECT_EQ(unsorted[7], 0);
}

TEST_F(MonthEndBalances, AllAccountsAreSummedAndEmptyOnesAddNothing) {
  fillAccount(state, 0, "A", 100, {{"01.05.95", 1}});
  fillAccount(state, 2, "C", 200, {{"01.05.95", 2}});
  const auto all = months(AccountRange::all(2));
  // 100 + 1 + 200 + 2 = 303, and in April the two carry-forwards alone, 300. The range names its
  // last index, so all(1) below leaves out account 2 and gives 101.
  EXPECT_EQ(all[12], 303);
  EXPECT_EQ(all[11], 300);
  EXPECT_EQ(months(AccountRange::all(1))[12], 101);
}

class BalanceChartDrawing : public ::testing::Test {
 protected:
  HeadlessRun h{"", 3, "20.05.95"};
  const GraphicsScreen& g = h.platform().graphics;
  void SetUp() override {
    h.state().lastAccountIndex = 2;
    // The month ends are -5000 for March, then 20000 for April and, as a gap, for May.
    fillAccount(h.state(), 0, "Giro", 0, {{"10.03.95", -5000}, {"10.04.95", 25000}});
    fillAccount(h.state(), 1, "Sparbuch", 50000, {});
  }
};

TEST_F(BalanceChartDrawing, PointsZeroLineAndGridOfTheExample) {
  const BalanceChartFigures f = drawBalanceChart(h.run(), AccountRange::one(0), 1);
  EXPECT_EQ(f.high, 20000);
  EXPECT_EQ(f.low, -5000);
  EXPECT_EQ(f.unit, 250);
  EXPECT_EQ(f.zeroSteps, 3);
  EXPECT_EQ(f.zeroLineY, 260);
  // Ten units are 14 pixels: 20000 / 250 = 80 units lie 112 pixels above 260, and -5000 lies 28
  // pixels below it.
  EXPECT_EQ(f.pointY[12], 148);
  EXPECT_EQ(f.pointY[10], 288);
  // Points 6 pixels left of their column's right edge, centre in the line's
  // colour inside a yellow square.
  EXPECT_EQ(g.pixel(48 * 12 + 54, 148), 13);
  EXPECT_EQ(g.pixel(48 * 12 + 55, 149), 14);
  EXPECT_EQ(g.pixel(48 * 12 + 53, 147), 14);
  EXPECT_EQ(g.pixel(48 * 10 + 54, 288), 13);
  EXPECT_EQ(g.pixel(48 * 10 + 55, 287), 14);
  EXPECT_EQ(g.pixel(59, 260), 11);  // zero line
  EXPECT_EQ(g.pixel(600, 260), 11);
  EXPECT_EQ(g.pixel(60, 25), 7);    // axis
  EXPECT_EQ(g.pixel(20, 318), 7);   // base line
  EXPECT_EQ(g.pixel(600, 288), 8);  // r = -2: solid grid line
  EXPECT_EQ(g.pixel(602, 302), 8);  // r = -3: dashed, 602 - 58 = 544 starts an "on" run
  EXPECT_EQ(g.pixel(606, 302), 0);
  // Two steps of 2500 make 50.00; the label is printed without a sign, so it reads alike above and
  // below zero.
  EXPECT_EQ(graphicsText(g, 21, 1, 7), "  50.00");
  EXPECT_EQ(graphicsText(g, 19, 1, 7), "   0.00");
  EXPECT_EQ(graphicsText(g, 17, 1, 7), "  50.00");
  EXPECT_FALSE(g.text()[21][0].written) << "no label on odd grid lines";
}

TEST_F(BalanceChartDrawing, MonthColumnsFromTheMonthAfterTheWorkingMonth) {
  drawBalanceChart(h.run(), AccountRange::one(0), 1);
  EXPECT_EQ(graphicsText(g, 24, 9, 3), "Jun");
  // A month is 48 pixels or six text cells wide, so December, six months after June, stands at 9 +
  // 36 = 45.
  EXPECT_EQ(graphicsText(g, 24, 45, 3), "Dez");
  EXPECT_EQ(graphicsText(g, 24, 75, 3), "Mai");
  EXPECT_EQ(graphicsText(g, 1, 1, 7), " 1 Giro");
  EXPECT_EQ(graphicsText(g, 1, 48, 32), cp("Endstände der letzten  12 Monate"));
  // The year ends after December's column: solid, colour 11; others dotted.
  EXPECT_EQ(g.pixel(60 + 48 * 7, 20), 11);
  EXPECT_EQ(g.pixel(60 + 48 * 7, 21), 11);
  EXPECT_EQ(g.pixel(60 + 48, 20), 0);
  EXPECT_EQ(g.pixel(60 + 48, 21), 8);
  // Three years leave 16 pixels, two cells, to a month: room for just the initial and a blank.
  drawBalanceChart(h.run(), AccountRange::one(0), 3);
  EXPECT_EQ(graphicsText(g, 24, 9, 2), "J ");
  EXPECT_EQ(graphicsText(g, 24, 11, 1), "J");  // r = 1: July, 16 pixels on
}

TEST_F(BalanceChartDrawing, AllZeroRunsAlongTheZeroLine) {
  HeadlessRun empty{"", 3, "20.05.95"};
  empty.state().lastAccountIndex = 2;
  const BalanceChartFigures f = drawBalanceChart(empty.run(), AccountRange::all(2), 2);
  EXPECT_EQ(f.unit, 1);
  EXPECT_EQ(f.zeroLineY, 288);
  for (int i = 1; i <= 24; ++i) EXPECT_EQ(f.pointY[static_cast<size_t>(i)], 288);
  EXPECT_EQ(empty.platform().graphics.pixel(24 * 24 + 54, 288), 13);
  const std::string title = cp("GESAMTÜBERSICHT   Konto  1 bis 3");
  EXPECT_EQ(graphicsText(empty.platform().graphics, 1, 1, static_cast<int>(title.size())), title);
}

TEST_F(BalanceChartDrawing, CarryForwardOnlyDropsToZero) {
  const BalanceChartFigures f = drawBalanceChart(h.run(), AccountRange::one(1), 2);
  EXPECT_EQ(f.monthEndBalance[24], 50000);
  EXPECT_EQ(f.monthEndBalance[23], 0);
  EXPECT_LT(f.pointY[24], f.pointY[23]);
  EXPECT_EQ(f.pointY[23], f.zeroLineY);
}

TEST_F(BalanceChartDrawing, HugeBalancesStayInsideTheScreen) {
  // Folded carry-forwards may exceed 32 bits; the sum over accounts more so.
  fillAccount(h.state(), 0, "Gross", 900000000000, {{"01.05.95", -99999999}});
  fillAccount(h.state(), 1, "Klein", -900000000000, {{"01.04.95", 99999999}});
  // A quarter of the maximum leaves room to add the other two accounts without overflowing the
  // sum.
  fillAccount(h.state(), 2, "Riesig", std::numeric_limits<int64_t>::max() / 4, {});
  for (AccountRange accounts :
       {AccountRange::one(0), AccountRange::one(1), AccountRange::one(2), AccountRange::all(2)}) {
    const BalanceChartFigures f = drawBalanceChart(h.run(), accounts, 2);
    const std::string which = std::to_string(accounts.first) + ".." + std::to_string(accounts.last);
    EXPECT_GE(f.unit, 1) << which;
    for (size_t i = 1; i < f.pointY.size(); ++i) {
      EXPECT_GE(f.pointY[i], 0) << which << " " << i;
      EXPECT_LE(f.pointY[i], 349) << which << " " << i;
    }
  }
}

TEST(BalanceOverview, KeysStepAccountsAndRangesAndLeaveTheTextScreenAsItWas) {
  HeadlessRun h{"RIGHT 1 RIGHT RIGHT ESC", 3, "20.05.95"};
  h.state().lastAccountIndex = 2;
  fillAccount(h.state(), 0, "Giro", 10, {});
  fillAccount(h.state(), 1, "Sparbuch", 20, {});
  fillAccount(h.state(), 2, "Kasse", 30, {});
  setColor(h.run(), 15, 1);
  printAt(h.run(), 3, 5, "Kontoblatt");
  h.platform().screen.setDrawPage(1);
  printAt(h.run(), 10, 10, "Seite zwei");
  h.platform().screen.setDrawPage(0);
  // Copies taken before the chart opens, since both text pages have to come back unchanged, not
  // just the one being drawn on.
  const Page page0 = h.platform().screen.page(0), page1 = h.platform().screen.page(1);

  // false means that the function returned by itself and the keys did not run out.
  EXPECT_FALSE(h.runUntilKeysEnd([](ksd::Run& run) { balanceOverview(run, AccountRange::one(0)); }))
      << "ESC leaves the overview";

  // One screen for each key waited for: the first chart and those after RIGHT, 1, RIGHT and RIGHT.
  EXPECT_EQ(h.display().shots().size(), 5u);
  EXPECT_TRUE(h.display().last().graphics);
  const GraphicsScreen& g = h.platform().graphics;
  EXPECT_EQ(graphicsText(g, 1, 1, 6), " 1 Gir") << "right from the last account wraps to 0";
  EXPECT_EQ(graphicsText(g, 1, 70, 10), " 12 Monate");
  EXPECT_EQ(graphicsText(g, 25, 76, 4), cp("← → "));
  // Only the three account steps sound a tone; choosing the range with 1 does not.
  EXPECT_EQ(h.sound().tones.size(), 3u);
  EXPECT_EQ(h.sound().tones[0], (Tone{4000, 0.1}));
  EXPECT_EQ(test::pageDifference(h.platform().screen.page(0), page0), "");
  EXPECT_EQ(test::pageDifference(h.platform().screen.page(1), page1), "");
}

TEST(BalanceOverview, AllAccountsIgnoreStepsAndLeaveOnThem) {
  HeadlessRun h{"3 LEFT", 3, "20.05.95"};
  h.state().lastAccountIndex = 2;
  EXPECT_FALSE(h.runUntilKeysEnd([](ksd::Run& run) { balanceOverview(run, AccountRange::all(2)); }))
      << "LEFT leaves the overview of all accounts";
  // The chart is shown at the start and again after 3; LEFT ends it without a further picture or
  // tone.
  EXPECT_EQ(h.display().shots().size(), 2u);
  EXPECT_TRUE(h.sound().tones.empty());
  const GraphicsScreen& g = h.platform().graphics;
  EXPECT_EQ(graphicsText(g, 1, 70, 10), " 36 Monate");
  EXPECT_FALSE(g.text()[24][75].written) << "no arrows for all accounts";
}

TEST(BalanceOverview, WritesAPngSnapshot) {
  HeadlessRun h{"ESC", 3, "20.05.95"};
  test::TempDir pngs;
  // Has to be in place before the run starts, and it makes the cast below valid.
  h.platform().display = std::make_unique<RecordingDisplay>("", pngs.path());
  h.state().lastAccountIndex = 1;
  fillAccount(
      h.state(), 0, "Giro", 120000,
      {{"03.07.94", -45000}, {"28.11.94", 80000}, {"15.02.95", -30000}, {"02.05.95", 9950}});
  h.runUntilKeysEnd([](ksd::Run& run) { balanceOverview(run, AccountRange::one(0)); });
  auto& display = static_cast<RecordingDisplay&>(*h.platform().display);
  // Stops the test here if no screen was recorded, as the next lines read the first one.
  ASSERT_EQ(display.shots().size(), 1u);
  const std::string& path = display.shots()[0].pngPath;
  EXPECT_EQ(path, pngs.file("screen-1.png"));
  EXPECT_TRUE(test::decodesAsGraphicsPng(path));
}

}  // namespace
}  // namespace ksd
