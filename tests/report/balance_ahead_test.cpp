#include "report/balance_ahead.hpp"

#include <gtest/gtest.h>

#include "model/date.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::addStanding;
using test::book;
using test::entry;

// 20.01.95: a salary on the 28th, rent on the 1st, an insurance every
// quarter on the 31st (31.04. sorts after the end of April), a pre-booking,
// a line entered ahead of its date; a second account with nothing due.
RunState household() {
  RunState s = test::emptyState(3, "20.01.95");
  s.lastAccountIndex = 1;
  s.account(0).carryForward() = entry("31.12.94", 30000, "Übertrag", "");
  book(s, 0, entry("02.01.95", -20000, "Markt", "L"));
  book(s, 0, entry("25.01.95", -15000, "Auto", "A"));
  addStanding(s, 0, entry("28.01.95", 250000, "Gehalt", "G12"));
  addStanding(s, 0, entry("01.02.95", -90000, "Miete", "M12"));
  addStanding(s, 0, entry("31.01.95", -12000, "Versicherung", "V 4"));
  addStanding(s, 0, entry("15.03.95", -40000, "Reise", "R"));
  book(s, 1, entry("03.01.95", 100000, "Zinsen", "Z"));
  return s;
}

// The balance the opening of the saved file on `date` gives, as F8 on the
// file selection opens it.
int64_t openedOn(const RunState& saved, int account, const std::string& date) {
  RunState later = saved;
  later.lastAccessDate = saved.workingDate;
  later.workingDate = date;
  later.workingDateNumber = dateNumber(date);
  bookAllDueEntries(later);
  return endBalance(later, account);
}

TEST(BalanceAhead, MonthEndsAreWhatTheOpeningOnThatDayBooks) {
  const RunState s = household();
  const std::vector<BalanceAhead> ahead = balancesAhead(s, {});
  ASSERT_EQ(ahead.size(), 2u);
  for (int m = 0; m < kMonthsAhead; ++m) {
    const std::string end = monthEndAfter(s, m);
    for (int account = 0; account < 2; ++account)
      EXPECT_EQ(ahead[static_cast<size_t>(account)].monthEnds[static_cast<size_t>(m)].balance,
                openedOn(s, account, end))
          << end << " account " << account;
  }
  EXPECT_EQ(monthEndAfter(s, 1), "28.02.95");
  EXPECT_EQ(ahead[0].now, 10000);
  EXPECT_EQ(ahead[0].monthEnds[0].balance, 10000 - 15000 + 250000 - 12000);
  // The tables are as they were: nothing was booked into them.
  EXPECT_EQ(s.account(0).lineCount(), 2);
  EXPECT_EQ(s.account(0).standingCount, 4);
}

TEST(BalanceAhead, LowestBalanceAndMinusBeforeTheNextIncome) {
  RunState s = household();
  const BalanceAhead a = balancesAhead(s, {})[0];
  EXPECT_EQ(a.lowest.date, dateNumber("25.01.95"));
  EXPECT_EQ(a.lowest.balance, -5000);
  ASSERT_TRUE(a.minusBeforeIncome);
  EXPECT_EQ(dayAndMonth(a.minusBeforeIncome->date), "25.01.");
  EXPECT_EQ(a.minusBeforeIncome->balance, -5000);
  EXPECT_FALSE(balancesAhead(s, {})[1].minusBeforeIncome);

  // A minus that comes only after the salary is no warning.
  s.account(0).line(2).amount = -5000;
  EXPECT_FALSE(balancesAhead(s, {})[0].minusBeforeIncome);
}

TEST(BalanceAhead, BudgetsLeftThisMonthCountOnTheWorkingDateWhereTheKeyIsSpent) {
  RunState s = household();
  book(s, 1, entry("05.01.95", -3000, "Markt", "L"));  // the second account buys food too
  Budgets budgets;
  budgets.monthly['L' - 'A'] = 30000;  // 20000 + 3000 spent: 7000 left
  budgets.monthly['M' - 'A'] = 90000;  // rent comes only in February
  budgets.monthly['Q' - 'A'] = 1000;   // never booked: the first account
  const std::vector<BalanceAhead> ahead = balancesAhead(s, budgets);
  EXPECT_EQ(ahead[0].planned, 7000 + 90000 + 1000);
  EXPECT_EQ(ahead[1].planned, 0);
  EXPECT_EQ(ahead[0].lowest.date, dateNumber("25.01.95"));
  EXPECT_EQ(ahead[0].lowest.balance, -5000 - 98000);
  ASSERT_TRUE(ahead[0].minusBeforeIncome);
  EXPECT_EQ(dayAndMonth(ahead[0].minusBeforeIncome->date), "20.01.");
  EXPECT_EQ(ahead[0].monthEnds[0].balance, openedOn(s, 0, "31.01.95") - 98000);
}

TEST(BalanceAhead, DueLinesAreTheOpeningsOwnInOrder) {
  const RunState s = household();
  const std::vector<EntrySlot> due = dueLinesUntil(s, 0, dateNumber("30.04.95"));
  std::string dates;
  for (const EntrySlot& e : due) dates += e.date + " ";
  EXPECT_EQ(dates,
            "28.01.95 28.02.95 28.03.95 28.04.95 01.02.95 01.03.95 01.04.95 31.01.95 15.03.95 ");
}

}  // namespace
}  // namespace ksd
