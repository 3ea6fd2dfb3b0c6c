/*
 * Books amounts into in-memory accounts, runs computeStatistics for a working date and checks the
 * counts, sums and extremes it returns. The result is indexed by period: 0 for the whole account,
 * 1 for the working year, 2 for the working month. Each test builds its own SumFixture, so
 * bookings added in one do not reach another.
 */
#include <gtest/gtest.h>

#include "model/date.hpp"
#include "report/statistics.hpp"
#include "sum_fixture.hpp"

namespace ksd {
namespace {

using test::SumFixture;

struct Expected {
  int count;
  // The order must match the figure indices, because expectFigures compares by position. The
  // reference is a number of bookings for the two sums and a ledger slot for the other four.
  StatFigure income, expense, largestIncome, largestExpense, highest, lowest;
};

void expectFigures(const PeriodFigures& got, const Expected& want, int period) {
  EXPECT_EQ(got.bookingCount, want.count) << "period " << period;
  const StatFigure* w = &want.income;
  for (int j = 0; j < kStatFigureCount; ++j) {
    EXPECT_EQ(got.figures[static_cast<size_t>(j)].value, w[j].value)
        << "period " << period << " figure " << j;
    EXPECT_EQ(got.figures[static_cast<size_t>(j)].reference, w[j].reference)
        << "period " << period << " figure " << j;
  }
}

TEST(StatisticsFigures, WholeAccountYearAndMonthOfTheFixture) {
  SumFixture f;
  const AccountStatistics stats = computeStatistics(f.state().account(0), dateNumber("20.03.95"));
  // The comment counts as an expense; the booking of 31.03.95 (after the
  // working date) counts everywhere; the tie of -650.00 goes to slot 52.
  expectFigures(
      stats[0],
      {7, {620000, 2}, {-192050, 5}, {320000, 53}, {-65000, 52}, {705000, 53}, {385000, 52}}, 0);
  // Balances run on from the slots before the period: 3850.00 after slot 52 plus 3200.00 gives the
  // 7050.00 of slot 53.
  expectFigures(
      stats[1],
      {5, {320000, 1}, {-127050, 4}, {320000, 53}, {-65000, 55}, {705000, 53}, {577950, 57}}, 1);
  // Only expenses this month: no largest income, and the highest balance is
  // below the balance before the month.
  expectFigures(stats[2],
                {3, {0, 0}, {-127050, 3}, {0, 0}, {-65000, 55}, {640000, 55}, {577950, 57}}, 2);
}

TEST(StatisticsFigures, AnAccountWithoutBookingsHasOnlyEmptyFigures) {
  SumFixture f;
  const AccountStatistics stats = computeStatistics(f.state().account(2), dateNumber("20.03.95"));
  for (const PeriodFigures& p : stats) {
    EXPECT_EQ(p.bookingCount, 0);
    for (const StatFigure& figure : p.figures) {
      EXPECT_EQ(figure.value, 0);
      EXPECT_EQ(figure.reference, 0);
    }
  }
}

TEST(StatisticsFigures, BalancesBeyondNinetyNineMillionUnitsAreStillExtremes) {
  struct Case {
    int64_t carryForward, amount;
  } cases[] = {{-200000000, -1}, {200000000, 1}, {-99999999, 0}, {99999999, 0}};
  for (const Case& c : cases) {
    SumFixture f;
    Account& a = f.state().account(2);
    a.carryForward().amount = c.carryForward;
    f.book(2, "01.03.95", "x", "-", c.amount);
    const PeriodFigures p = computeStatistics(a, dateNumber("20.03.95"))[0];
    const int64_t balance = c.carryForward + c.amount;
    EXPECT_EQ(p.figures[kHighestBalance].value, balance) << c.carryForward;
    EXPECT_EQ(p.figures[kHighestBalance].reference, kFirstLedgerSlot) << c.carryForward;
    EXPECT_EQ(p.figures[kLowestBalance].value, balance) << c.carryForward;
    EXPECT_EQ(p.figures[kLowestBalance].reference, kFirstLedgerSlot) << c.carryForward;
  }
}

TEST(StatisticsFigures, SumsAndBalancesPastThirtyTwoBitsDoNotWrap) {
  SumFixture f;
  Account& a = f.state().account(2);
  // 30 * 99999999 = 2999999970 exceeds the 32-bit maximum of 2147483647. The expense that follows
  // lowers the balance again, so the highest stays at the 30th slot.
  for (int i = 0; i < 30; ++i) f.book(2, "01.03.95", "viel", "-", 99999999);
  f.book(2, "02.03.95", "weniger", "-", -99999999);
  const PeriodFigures p = computeStatistics(a, dateNumber("20.03.95"))[2];
  EXPECT_EQ(p.figures[kIncomeSum].value, int64_t{30} * 99999999);
  EXPECT_EQ(p.figures[kHighestBalance].value, int64_t{30} * 99999999);
  EXPECT_EQ(p.figures[kHighestBalance].reference, kFirstLedgerSlot + 29);
  EXPECT_EQ(p.figures[kLowestBalance].value, 99999999);
  EXPECT_EQ(p.figures[kLowestBalance].reference, kFirstLedgerSlot);
}

TEST(StatisticsFigures, PeriodsStartOnTheFirstOfTheWorkingYearAndMonth) {
  const int32_t today = dateNumber("20.03.05");
  // Year 05 counts as 105 and so sorts after 95. The year and month bounds end in day 00, just
  // below the first.
  EXPECT_EQ(statFrom(0, today), 500001);
  EXPECT_EQ(statFrom(1, today), 1050000);
  EXPECT_EQ(statFrom(2, today), 1050300);
}

}  // namespace
}  // namespace ksd
