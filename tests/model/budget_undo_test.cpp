/*
 * Checks that budget amounts and bookings share one undo history and come back in reverse order of
 * their commits. Each change is bracketed by a begin call before the state is touched and a commit
 * after it.
 */
#include <gtest/gtest.h>

#include "model/undo_history.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

TEST(BudgetUndo, BudgetChangesAreStepsOfTheirOwnAndWithBookings) {
  RunState s = test::emptyState();
  UndoHistory history(s);
  auto setBudget = [&](char letter, int64_t amount) {
    // Has to come before the assignment: undo returns to the amounts as they stood here, so the
    // second L step goes back to 40000, not 0.
    history.beginBudgets(s);
    s.budgets.amounts.monthly[static_cast<size_t>(letter - 'A')] = amount;
    history.commit(s, "Budget");
  };
  setBudget('L', 40000);
  setBudget('L', 45000);
  setBudget('M', 90000);
  history.beginBudgets(s);
  history.commit(s, "nothing");  // a step that changed nothing is not kept
  EXPECT_EQ(history.undoSteps(), 3u);

  // A booking in between is undone on its own.
  history.begin(s, 0);
  test::book(s, 0, test::entry("01.03.95", -100, "Markt", "L"));
  history.commit(s, "Buchung");

  EXPECT_EQ(history.undo(s)->label, "Buchung");
  EXPECT_EQ(s.account(0).lineCount(), 0);
  EXPECT_EQ(history.undo(s)->label, "Budget");
  EXPECT_EQ(s.budgets.amounts.monthly['M' - 'A'], 0);
  EXPECT_EQ(history.undo(s)->label, "Budget");
  EXPECT_EQ(s.budgets.amounts.monthly['L' - 'A'], 40000);
  EXPECT_EQ(history.redo(s)->label, "Budget");
  // With 45000 redone, two more undos are needed to pass 40000 and reach the empty budget.
  EXPECT_EQ(s.budgets.amounts.monthly['L' - 'A'], 45000);
  EXPECT_EQ(history.undo(s)->label, "Budget");
  EXPECT_EQ(history.undo(s)->label, "Budget");
  EXPECT_FALSE(s.budgets.amounts.any());
  EXPECT_TRUE(s.budgets.changed() == false);
  EXPECT_EQ(history.undo(s), std::nullopt);
}

}  // namespace
}  // namespace ksd
