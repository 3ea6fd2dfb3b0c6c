#include "model/undo_history.hpp"

#include <gtest/gtest.h>

#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

// Steps hold positions in the ledger: a change that went past the history
// would have them put back the wrong lines, so the history goes instead.
TEST(UndoHistory, AChangeOutsideAnyStepDropsTheHistoryInsteadOfUndoingOverIt) {
  RunState s = test::emptyState();
  UndoHistory history(s);
  history.begin(s, 0);
  test::book(s, 0, test::entry("01.03.95", -100, "Markt", "L"));
  history.commit(s, "Buchung");
  ASSERT_EQ(history.undoSteps(), 1u);
  test::book(s, 0, test::entry("01.02.95", -50, "Bäcker", "L"));  // not in a step
  EXPECT_EQ(history.undo(s), std::nullopt);
  EXPECT_EQ(s.account(0).lineCount(), 2) << "both bookings stay";
  EXPECT_EQ(history.undoSteps(), 0u);
  EXPECT_EQ(history.redoSteps(), 0u);
}

}  // namespace
}  // namespace ksd
