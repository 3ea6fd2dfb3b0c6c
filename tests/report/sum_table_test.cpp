/*
 * Checks the calculation behind the sums table and the stepping from one period to the next,
 * without a screen. sheetOf() takes the opening selection, sets month, year and key filter on it
 * and lets computeSumSheet() fill a table: entry 0 holds the grand total, entries 1 to entryCount
 * the lines, and in month mode two further entries the year totals. Amounts are whole hundredths,
 * with expenses negative. expectOnlyLines() shows that a booking went to no other line, which
 * expectEntry() on the right line alone would miss.
 */
#include "report/sum_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sum_fixture.hpp"

namespace ksd {
namespace {

using test::SumFixture;

// Years count from 1900: 95 is 1995 and 100 is 2000. The period is written into the selection
// directly, so a test can ask for February 2000, which stepping would not reach from 1995.
SumSheet sheetOf(SumFixture& f, SumMode mode, AccountRange accounts,
                 const std::string& keyFilter = "", int shownMonth = 3, int shownYear = 95) {
  SumSelection s = openingSelection(f.state(), mode, accounts);
  s.shownMonth = shownMonth;
  s.shownYear = shownYear;
  s.keyFilter = keyFilter;
  return computeSumSheet(f.state(), s);
}

void expectEntry(const SumSheet& sheet, int entry, int64_t income, int64_t expense) {
  EXPECT_EQ(sheet.table[static_cast<size_t>(entry)].income, income) << "entry " << entry;
  EXPECT_EQ(sheet.table[static_cast<size_t>(entry)].expense, expense) << "entry " << entry;
}

// Every line 1..entryCount not named is empty.
void expectOnlyLines(const SumSheet& sheet, std::initializer_list<int> lines) {
  for (int s = 1; s <= sheet.entryCount; ++s) {
    if (std::find(lines.begin(), lines.end(), s) != lines.end()) continue;
    expectEntry(sheet, s, 0, 0);
  }
}

TEST(SumTable, MonthModeOfOneAccountWithYearTotals) {
  SumFixture f;
  const SumSheet sheet = sheetOf(f, SumMode::Month, AccountRange::one(0));
  EXPECT_EQ(sheet.entryCount, 24);
  EXPECT_EQ(sheet.leftCount, 12);
  expectEntry(sheet, 11, 300000, 0);
  expectEntry(sheet, 12, 0, -65000);
  expectEntry(sheet, 13, 320000, 0);
  expectEntry(sheet, 15, 0, -127050);  // a transfer side counts for one account
  expectOnlyLines(sheet, {11, 12, 13, 15});
  expectEntry(sheet, kFirstYearTotal, 300000, -65000);
  expectEntry(sheet, kSecondYearTotal, 320000, -127050);
  expectEntry(sheet, 0, 620000, -192050);
  // The largest single line counts, January's 3200.00, not the total of 6200.00.
  EXPECT_EQ(sheet.largestMagnitude, 320000);
  EXPECT_EQ(sheet.sumTitle, " 1 GIRO KONTO");
  EXPECT_EQ(sheet.sumHeading, " 1994" + std::string(36, ' ') + " 1995");
}

TEST(SumTable, AllAccountsLeaveOutTransferSidesAndFilterByKey) {
  SumFixture f;
  SumSheet all = sheetOf(f, SumMode::Month, AccountRange::all(2));
  // March loses the 500.00 transfer: 1270.50 - 500.00 = 770.50. Its receiving side on account 1 is
  // left out too, so that account adds 12.34 and not 512.34.
  expectEntry(all, 15, 1234, -77050);
  expectEntry(all, 0, 621234, -142050);
  EXPECT_EQ(all.sumTitle, "GESAMT  : HAUS.KTO");
  EXPECT_EQ(all.keyFilterText, "");

  SumSheet rent = sheetOf(f, SumMode::Month, AccountRange::one(0), "M");
  expectEntry(rent, 12, 0, -65000);
  expectEntry(rent, 15, 0, -65000);
  expectOnlyLines(rent, {12, 15});
  EXPECT_EQ(rent.keyFilterText, "Miete ");

  // "-" counts only bookings whose key begins with "-": the comment, the
  // transfers and the electricity bill.
  SumSheet dash = sheetOf(f, SumMode::Month, AccountRange::one(0), "-");
  expectEntry(dash, 13, 0, 0);
  expectEntry(dash, 15, 0, -62050);
  EXPECT_EQ(dash.keyFilterText, " ");
  SumSheet dashAll = sheetOf(f, SumMode::Month, AccountRange::all(2), "-");
  expectEntry(dashAll, 0, 0, -12050);
  EXPECT_EQ(dashAll.keyFilterText, "");
}

TEST(SumTable, DayModeLinesAndHalvesPerMonthLength) {
  SumFixture f;
  const SumSheet march = sheetOf(f, SumMode::Day, AccountRange::one(0));
  expectEntry(march, 1, 0, -65000);
  expectEntry(march, 10, 0, -50000);
  expectEntry(march, 31, 0, -12050);
  expectOnlyLines(march, {1, 10, 31});
  EXPECT_EQ(march.sumHeading, std::string(18, ' ') + cp("März") + "   1995");

  struct Case {
    int month, year, entryCount, leftCount;
  } cases[] = {
      {3, 95, 31, 16}, {4, 95, 30, 15}, {2, 96, 29, 14}, {2, 95, 28, 14}, {2, 100, 29, 14}};
  // The left half is not simply the larger one: 31 days split into 16 and 15, but 29 into 14 and
  // 15. February keeps 14 lines on the left in leap years too.
  for (const Case& c : cases) {
    const SumSheet s = sheetOf(f, SumMode::Day, AccountRange::one(0), "", c.month, c.year);
    EXPECT_EQ(s.entryCount, c.entryCount) << c.month << "." << c.year;
    EXPECT_EQ(s.leftCount, c.leftCount) << c.month << "." << c.year;
  }
}

TEST(SumTable, DaysPastTheMonthsEndCountOnItsLastDay) {
  SumFixture f;
  f.book(2, "31.04.95", "Dauerauftrag", "-", -1000);
  f.book(2, "29.02.95", "Dauerauftrag", "-", -2000);
  f.book(2, "00.04.95", "kaputt", "-", -4000);
  f.book(2, "45.04.95", "kaputt", "-", -8000);
  const SumSheet april = sheetOf(f, SumMode::Day, AccountRange::one(2), "", 4, 95);
  expectEntry(april, 30, 0, -9000);
  expectEntry(april, 1, 0, -4000);
  expectOnlyLines(april, {1, 30});
  expectEntry(april, 0, 0, -13000);
  const SumSheet february = sheetOf(f, SumMode::Day, AccountRange::one(2), "", 2, 95);
  expectEntry(february, 28, 0, -2000);
  expectEntry(february, 0, 0, -2000);
}

TEST(SumTable, MonthModeSkipsMonthsOutsideTheYear) {
  SumFixture f;
  f.book(2, "01.00.95", "kaputt", "-", -1000);
  f.book(2, "01.13.95", "kaputt", "-", -2000);
  f.book(2, "01.25.95", "kaputt", "-", -4000);
  f.book(2, "01.12.95", "gut", "-", -8000);
  const SumSheet sheet = sheetOf(f, SumMode::Month, AccountRange::one(2));
  expectEntry(sheet, 24, 0, -8000);
  expectOnlyLines(sheet, {24});
  expectEntry(sheet, 0, 0, -8000);
}

TEST(SumTable, YearModeStartsWithTheFirstYearThatHasAValue) {
  SumFixture f;
  f.book(0, "01.01.96", "Zukunft", "-", 77700);  // after the current year: not counted
  const SumSheet sheet = sheetOf(f, SumMode::Year, AccountRange::one(0));
  // firstYearShown is the year before the first line, so line n stands for firstYearShown + n: 93
  // + 1 is 1994.
  EXPECT_EQ(sheet.firstYearShown, 93);  // lines 1994, 1995, 1996 ...
  expectEntry(sheet, 1, 300000, -65000);
  expectEntry(sheet, 2, 320000, -127050);
  expectOnlyLines(sheet, {1, 2});
  expectEntry(sheet, 0, 620000, -192050);
  EXPECT_EQ(sheet.sumHeading, std::string(16, ' ') + "Jahres-Summen");

  // Only the current year: it is the first line, 23 empty later years follow.
  const SumSheet savings = sheetOf(f, SumMode::Year, AccountRange::one(1));
  EXPECT_EQ(savings.firstYearShown, 94);
  expectEntry(savings, 1, 51234, 0);
  expectOnlyLines(savings, {1});

  // No value at all: the current year and the 23 before it.
  const SumSheet empty = sheetOf(f, SumMode::Year, AccountRange::one(2));
  EXPECT_EQ(empty.firstYearShown, 71);
  expectOnlyLines(empty, {});
  expectEntry(empty, 0, 0, 0);

  // A booking 23 years back is the first line; 24 years back is not counted.
  f.book(2, "01.06.72", "alt", "-", 100);
  f.book(2, "01.06.71", "zu alt", "-", 200);
  const SumSheet old = sheetOf(f, SumMode::Year, AccountRange::one(2));
  EXPECT_EQ(old.firstYearShown, 71);
  expectEntry(old, 1, 100, 0);
}

TEST(SumTable, TotalsPastThirtyTwoBitsDoNotWrap) {
  SumFixture f;
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 30; ++i) f.book(a, "15.03.95", "viel", "-", 99999999);
  const SumSheet one = sheetOf(f, SumMode::Day, AccountRange::one(2));
  // Thirty such bookings make 2999999970, above the 32-bit limit of 2147483647, though each amount
  // fits. int64_t{30} keeps the expected product itself from overflowing.
  expectEntry(one, 15, int64_t{30} * 99999999, 0);
  const SumSheet all = sheetOf(f, SumMode::Month, AccountRange::all(2));
  EXPECT_EQ(all.table[0].income, int64_t{90} * 99999999 + 620000 + 1234);
  EXPECT_EQ(all.largestMagnitude, all.table[15].income);
}

TEST(SumTable, PeriodSteppingStopsAtTheCurrentYear) {
  SumFixture f;
  struct Case {
    SumMode mode;
    int month, year, step, wantMonth, wantYear;
  } cases[] = {
      {SumMode::Day, 12, 95, 1, 1, 95},  // forward from December: January of this year
      {SumMode::Day, 12, 94, 1, 1, 95},
      {SumMode::Day, 1, 95, -1, 12, 94},
      {SumMode::Day, 4, 95, 1, 5, 95},    // later months of the current year are fine
      {SumMode::Day, 1, 60, -1, 12, 59},  // backwards has no limit
      {SumMode::Month, 3, 95, 1, 3, 95},
      {SumMode::Month, 3, 95, -1, 3, 94},
      {SumMode::Month, 3, 90, 0, 3, 90},
      {SumMode::Year, 7, 80, -1, 3, 95},  // year mode goes back to the working date
  };
  // In day mode a step past the current year falls back into it, so December 1995 plus one gives
  // January 1995, not 1996. Going back, January becomes December of the year before. Month mode
  // moves by whole years and keeps the month.
  for (const Case& c : cases) {
    SumSelection s = openingSelection(f.state(), c.mode, AccountRange::one(0));
    s.shownMonth = c.month;
    s.shownYear = c.year;
    stepSumPeriod(f.state(), s, c.step);
    EXPECT_EQ(s.shownMonth, c.wantMonth) << c.month << "." << c.year << " step " << c.step;
    EXPECT_EQ(s.shownYear, c.wantYear) << c.month << "." << c.year << " step " << c.step;
  }
}

}  // namespace
}  // namespace ksd
