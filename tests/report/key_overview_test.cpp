/*
 * Checks the figures behind the key overview without a screen. The tests book lines into an empty
 * state, pass it to computeKeyOverview with an account range, a period and budgets, and compare
 * the resulting lines and totals. Amounts are stored as whole numbers, hundredths unless a test
 * changes the scale, and spending is negative. The last test covers the period type itself: its
 * steps, date bounds and labels.
 */
#include "report/key_overview.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/ledger_ops.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::book;
using test::entry;

// The lines as "key net previous budget" in their order, for one compare.
std::string linesOf(const KeyOverview& o) {
  // One string holds the order as well as the values, so a single compare also catches a line that
  // is missing, extra or out of place.
  std::string out;
  for (const KeyLine& l : o.lines)
    out += std::string(1, keyRowLetter(l.row)) + " " + std::to_string(l.net) + " " +
           std::to_string(l.previousNet) + " " + std::to_string(l.budget) + "\n";
  return out;
}

// Two accounts in March 1995: salary, rent, food with a refund, a transfer
// between the accounts, last month's food, and a line after the working date.
RunState household() {
  RunState s = test::emptyState(3, "20.03.95");
  s.lastAccountIndex = 1;
  s.account(0).carryForward() = entry("31.12.94", 150000, "Übertrag", "");
  book(s, 0, entry("10.02.95", -30000, "Markt", "L"));
  book(s, 0, entry("01.03.95", 300000, "Gehalt", "G"));
  book(s, 0, entry("02.03.95", -65000, "Miete", "M"));
  book(s, 0, entry("05.03.95", -20000, "Markt", "L"));
  book(s, 0, entry("06.03.95", 2500, "Markt Rückgabe", "L"));
  // A line with amount 0 is a comment. It must not raise the booking count of L.
  book(s, 0, entry("07.03.95", 0, "Notiz", "L"));
  book(s, 0, entry("10.03.95", -50000, "# Sparbuch", "U"));
  book(s, 0, entry("12.03.95", -1000, "Porto", "-"));
  // Dated after the working date of 20 March but inside the month, so the March overview still
  // counts it.
  book(s, 0, entry("30.03.95", -12050, "Strom", "S"));
  book(s, 1, entry("10.03.95", 50000, "# Giro", "U"));
  book(s, 1, entry("15.03.95", -4000, "Markt", "L"));
  return s;
}

TEST(KeyOverview, NetsRefundsLeavesTransfersOutAndSortsBySpent) {
  const RunState s = household();
  Budgets budgets;
  budgets.monthly['L' - 'A'] = 25000;
  budgets.monthly['K' - 'A'] = 5000;  // a budget without bookings has a line
  const KeyOverview o = computeKeyOverview(s, AccountRange::all(1), {false, 3, 95}, budgets);
  // Spending comes first, largest amount on top, then income, then keys with nothing booked. L is
  // -20000 + 2500 - 4000 = -21500 over both accounts.
  EXPECT_EQ(linesOf(o),
            "M -65000 0 0\n"
            "L -21500 -30000 25000\n"
            "S -12050 0 0\n"
            "- -1000 0 0\n"
            "G 300000 0 0\n"
            "K 0 0 5000\n");
  EXPECT_EQ(o.income, 300000);
  EXPECT_EQ(o.expense, -99550);
  EXPECT_EQ(o.movedIn, 50000);
  EXPECT_EQ(o.movedOut, -50000);
  EXPECT_EQ(o.budget, 30000);
  // Only keys with a budget add to the rest: 25000 - 21500 for L and the untouched 5000 for K.
  EXPECT_EQ(o.left, 3500 + 5000);
  EXPECT_EQ(o.largestSpent, 65000);
  const KeyLine& food = o.lines[1];
  EXPECT_EQ(food.bookings, 3);  // the comment line is no booking
  EXPECT_EQ(food.change(), 8500);
  // 8500 of last month's 30000 is 28.3 percent, and the fraction is dropped.
  EXPECT_EQ(food.changePercent(), 28);
  // M had nothing in February, so there is no base for a percentage and the result is empty
  // instead of 0.
  EXPECT_EQ(o.lines[0].changePercent(), std::nullopt);
}

TEST(KeyOverview, PeriodsAccountsAndFiles) {
  const RunState s = household();
  // A key keeps its line when just the previous period has bookings, as in April. With no spending
  // to sort by, those lines follow the alphabet, with "-" last. In the year case L is -30000 -
  // 20000 + 2500 = -47500, and the carry-forward of 31.12.94 does not show up as a figure for the
  // previous year.
  const struct {
    const char* name;
    AccountRange accounts;
    KeyPeriod period;
    const char* lines;
  } cases[] = {
      {"one account sees its own half of the transfer only as moved money",
       AccountRange::one(1),
       {false, 3, 95},
       "L -4000 0 0\n"},
      {"a month without bookings compares with the one before",
       AccountRange::all(1),
       {false, 4, 95},
       "G 0 300000 0\nL 0 -21500 0\nM 0 -65000 0\nS 0 -12050 0\n- 0 -1000 0\n"},
      {"a period far from every booking has no lines", AccountRange::all(1), {false, 6, 93}, ""},
      {"the year holds February and March",
       AccountRange::one(0),
       {true, 1, 95},
       "M -65000 0 0\nL -47500 0 0\nS -12050 0 0\n- -1000 0 0\nG 300000 0 0\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(linesOf(computeKeyOverview(s, c.accounts, c.period, {})), c.lines) << c.name;
  const KeyOverview one = computeKeyOverview(s, AccountRange::one(1), {false, 3, 95}, {});
  EXPECT_EQ(one.movedIn, 50000);
  EXPECT_EQ(one.movedOut, 0);
}

TEST(KeyOverview, YearBudgetIsTwelveMonthsAndWholeUnitsCountAsStored) {
  RunState s = test::emptyState(1, "20.03.95");
  // With a scale of 1 the stored numbers are whole units, so the budget is just 700 * 12 = 8400,
  // with no factor of 100.
  s.amountScale = 1;
  book(s, 0, entry("02.03.95", -650, "Miete", "M"));
  Budgets budgets;
  budgets.monthly['M' - 'A'] = 700;
  const KeyOverview year = computeKeyOverview(s, AccountRange::one(0), {true, 1, 95}, budgets);
  ASSERT_EQ(year.lines.size(), 1u);
  EXPECT_EQ(year.lines[0].budget, 8400);
  EXPECT_EQ(year.lines[0].left(), 7750);
}

TEST(KeyOverview, FoldedBookingsAndTheCarryForwardAreNoBookingsOfAPeriod) {
  RunState s = test::emptyState(10, "20.03.95");  // 1000 lines per account
  // Fills the account to the point where the next booking no longer fits and forces a fold.
  for (int i = 0; i < 999; ++i) book(s, 0, entry("01.03.95", -100, "Markt", "L"));
  const int64_t before = endBalance(s, 0);
  book(s, 0, entry("02.03.95", -100, "Markt", "L"));  // folds the 50 oldest
  // 999 lines less the 50 folded ones plus the new one leave 950. The folded amounts move into the
  // carry-forward, so the end balance drops by the new booking alone.
  ASSERT_EQ(s.account(0).lineCount(), 950);
  EXPECT_EQ(endBalance(s, 0), before - 100);
  const KeyOverview o = computeKeyOverview(s, AccountRange::one(0), {false, 3, 95}, {});
  ASSERT_EQ(o.lines.size(), 1u);
  // 950 lines of -100. The 50 folded ones are missing from the key's total although the balance
  // still contains them.
  EXPECT_EQ(o.lines[0].net, -95000);
}

TEST(KeyPeriod, StepsOverTheYearAndLabels) {
  const RunState s = test::emptyState(1, "20.01.00");
  const KeyPeriod january = workingMonth(s);
  // The fields are the whole-year flag, the month and the year counted from 1900, so 100 is 2000.
  EXPECT_EQ(january, (KeyPeriod{false, 1, 100}));
  EXPECT_EQ(january.previous(), (KeyPeriod{false, 12, 99}));
  // Thirteen months on from January 2000 is February 2001, so a step may cross a year and go
  // further.
  EXPECT_EQ(january.stepped(13), (KeyPeriod{false, 2, 101}));
  EXPECT_EQ((KeyPeriod{true, 1, 100}).previous(), (KeyPeriod{true, 1, 99}));
  // Date numbers are year * 10000 + month * 100 + day. The bounds use day 0 and day 99, so an
  // entry dated 31.04. still falls into its month.
  EXPECT_EQ(january.firstDate(), 1000100);
  EXPECT_EQ(january.lastDate(), 1000199);
  EXPECT_EQ(january.label(s), "Januar 2000");
  EXPECT_EQ((KeyPeriod{true, 1, 99}).label(s), "Jahr 1999");
}

}  // namespace
}  // namespace ksd
