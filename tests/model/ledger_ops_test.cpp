/*
 * Checks how an account's ledger takes in, folds, removes and sums its lines. Slot 50 holds the
 * carry-forward, ledger lines start at slot 51, standing orders sit from slot 1 on, and a new line
 * passes through the work slot at the table's end. The tests build a state, fill it through book
 * or directly through fillLedger, run an operation and compare slots, counts and balances. Folding
 * ties these together: it adds the oldest lines into the carry-forward, so positions shift while
 * the end balance must not.
 */
#include "model/ledger_ops.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/amount.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::book;
using test::entry;
using test::ledgerTexts;
using ::testing::ElementsAre;

// B moves in front of A, C has A's date and lands behind it, and D goes before them all. Four
// lines from slot 51 on make lastSlot 54.
TEST(InsertByDate, KeepsDateOrderAndPutsEqualDatesAfter) {
  RunState state = test::emptyState(10);
  book(state, 0, entry("05.03.95", 100, "A"));
  book(state, 0, entry("01.03.95", 200, "B"));
  book(state, 0, entry("05.03.95", 300, "C"));
  EXPECT_EQ(book(state, 0, entry("01.01.95", 400, "D")), InsertOutcome::Inserted);
  EXPECT_THAT(ledgerTexts(state, 0), ElementsAre("D", "B", "A", "C"));
  EXPECT_EQ(state.account(0).lastSlot, 54);
  EXPECT_EQ(state.account(0).carryForward().amount, 0);
}

TEST(InsertByDate, NeverMovesTheCarryForward) {
  RunState state = test::emptyState(10);
  Account& a = state.account(0);
  // The carry-forward is dated later than both bookings, so a search by date that took in slot 50
  // would place them before it. The end balance counts it too: 500 + 100 + 100 = 700.
  a.carryForward() = entry("31.12.99", 500, "--- carry ---", "");
  book(state, 0, entry("01.01.95", 100, "first"));
  EXPECT_EQ(a.lastSlot, kFirstLedgerSlot);
  EXPECT_EQ(a.slot(kFirstLedgerSlot).text, "first");
  EXPECT_EQ(a.carryForward().date, "31.12.99");
  book(state, 0, entry("01.01.90", 100, "earlier"));
  EXPECT_THAT(ledgerTexts(state, 0), ElementsAre("earlier", "first"));
  EXPECT_EQ(endBalance(state, 0), 700);
}

// Fills account 0 with lines 1..count dated in order from 1980 on, amount i.
void fillLedger(RunState& state, int count, int64_t carryForward = 0) {
  Account& a = state.account(0);
  a.carryForward().amount = carryForward;
  for (int i = 1; i <= count; ++i) {
    const int n = i - 1;
    a.line(i) =
        entry(dateText(1 + n % 28, 1 + n / 28 % 12, 80 + n / 336), i, "L" + std::to_string(i));
  }
  // Lines written straight into their slots don't move lastSlot, so it is set here: 998 lines end
  // at slot 1048.
  a.lastSlot = kCarryForwardSlot + count;
}

TEST(InsertByDate, TheLineThatFillsTheAccountFoldsFiftyBookings) {
  RunState state = test::emptyState(10);  // slotLimit 1050
  // The ledger ends at slot 1048, so the new line takes 1049, the last slot before the work slot,
  // and that sets off the fold. Folding 50 lines brings lastSlot back from 1049 to 999.
  fillLedger(state, 998, 1000);
  const int64_t before = endBalance(state, 0);
  test::RecordingEvents events;

  EXPECT_EQ(book(state, 0, entry("01.01.90", 7, "new"), &events), InsertOutcome::InsertedAndFolded);

  const Account& a = state.account(0);
  EXPECT_THAT(events.folds, ElementsAre(0));
  EXPECT_EQ(a.lastSlot, 999);
  EXPECT_EQ(a.slot(kFirstLedgerSlot).text, "L51");
  // The folded amounts are 1 to 50, together 1275, which makes the carry-forward 2275. It also
  // takes the date of the last line folded.
  EXPECT_EQ(a.carryForward().amount, 1000 + 50 * 51 / 2);
  EXPECT_EQ(a.carryForward().date, a.slot(kFirstLedgerSlot - 1).date);
  EXPECT_EQ(a.carryForward().date, dateText(22, 2, 80));  // booking 50's date
  EXPECT_EQ(a.lastLine().text, "new");
  // Slot 1000 held a line until the fold moved the ledger down; slots given up this way must be
  // emptied.
  EXPECT_TRUE(a.slot(a.lastSlot + 1).text.empty());
  EXPECT_EQ(endBalance(state, 0), before + 7);
}

// The full test is "at least", so a ledger already reaching the work slot
// (a file of the old off-by-one) is refused instead of overwriting it.
TEST(InsertByDate, LedgerReachingTheWorkSlotIsRefusedUntouched) {
  RunState state = test::emptyState(10);
  // 999 lines end at slot 1049, so there is no slot left for another. The refused line can still
  // be read in the work slot, and the event names the account.
  fillLedger(state, 999);
  test::RecordingEvents events;
  EXPECT_EQ(book(state, 0, entry("01.01.90", 7, "new"), &events), InsertOutcome::AccountFull);
  EXPECT_EQ(state.account(0).lastSlot, 1049);
  EXPECT_EQ(state.account(0).slot(1049).text, "L999");
  EXPECT_EQ(state.account(0).workSlot().text, "new");
  EXPECT_THAT(events.fullAccounts, ElementsAre(0));
}

// A carry-forward that would leave the file's 32 bits is never written: the
// new line is not booked and the account stays exactly as it was.
TEST(InsertByDate, FoldThatWouldOverflowTheFileLeavesTheAccountAsItWas) {
  for (const char* date : {"01.01.70", "01.01.90"}) {  // new line among the folded ones, or not
    RunState state = test::emptyState(10);
    // Only 100 is left below the maximum. With the 1990 date the fold would add 1 to 50, that is
    // 1275; with the 1970 date it would add 7 and 1 to 49, that is 1232. Both go beyond it, so the
    // check has to count the new line in its place by date.
    fillLedger(state, 998, kFileAmountMax - 100);
    const std::vector<std::string> before = ledgerTexts(state, 0);
    test::RecordingEvents events;

    EXPECT_EQ(book(state, 0, entry(date, 7, "new"), &events), InsertOutcome::AccountFull) << date;
    EXPECT_EQ(ledgerTexts(state, 0), before) << date;
    EXPECT_EQ(state.account(0).carryForward().amount, kFileAmountMax - 100);
    EXPECT_TRUE(state.account(0).slot(1049).text.empty());
    EXPECT_EQ(state.account(0).workSlot().text, "new");
    EXPECT_THAT(events.fullAccounts, ElementsAre(0));
    EXPECT_TRUE(events.folds.empty());
  }
}

TEST(FoldIntoCarryForward, RefusesCountsOutOfRangeAndResultsBeyond32Bits) {
  RunState state = test::emptyState(10);
  // The carry-forward starts 5 above the minimum. Folding slot 51 alone gives minimum - 5 and is
  // refused; folding 51 and 52 together gives minimum + 15. The limit applies to the result, not
  // to the sums on the way.
  fillLedger(state, 60, kFileAmountMin + 5);
  state.account(0).slot(51).amount = -10;
  state.account(0).slot(52).amount = 20;
  const std::vector<std::string> before = ledgerTexts(state, 0);
  EXPECT_FALSE(foldIntoCarryForward(state, 0, 0));
  // Only 60 lines exist, so 61 is as much out of range as 0, and neither may change the ledger.
  EXPECT_FALSE(foldIntoCarryForward(state, 0, 61));
  EXPECT_FALSE(canFold(state, 0, 1));
  EXPECT_FALSE(foldIntoCarryForward(state, 0, 1));
  EXPECT_EQ(ledgerTexts(state, 0), before);
  EXPECT_TRUE(foldIntoCarryForward(state, 0, 2));  // -10 + 20 brings it back
  EXPECT_EQ(state.account(0).carryForward().amount, kFileAmountMin + 15);
  EXPECT_EQ(state.account(0).lastSlot, 108);
}

TEST(FoldIntoCarryForward, FoldingEveryLineEmptiesTheAccountAndKeepsTheBalance) {
  RunState state = test::emptyState(10);
  fillLedger(state, 5, 100);
  test::addStanding(state, 0, entry("01.04.95", -50, "rent", "M12"));
  // With no line left, lastSlot becomes 0, not 50, and the standing order goes as well. The
  // carry-forward keeps the money, 100 + (1 + 2 + 3 + 4 + 5) = 115, and the text of the last line
  // folded.
  EXPECT_TRUE(foldIntoCarryForward(state, 0, 5));
  const Account& a = state.account(0);
  EXPECT_EQ(a.lastSlot, 0);
  EXPECT_EQ(a.standingCount, 0);
  EXPECT_EQ(a.carryForward().amount, 115);
  EXPECT_EQ(a.carryForward().text, "L5");
}

TEST(RunningBalances, AreSixtyFourBitSums) {
  RunState state = test::emptyState(10);
  Account& a = state.account(0);
  a.carryForward().amount = kFileAmountMax;
  book(state, 0, entry("01.01.95", kFileAmountMax));
  book(state, 0, entry("02.01.95", kFileAmountMax));
  book(state, 0, entry("03.01.95", -1));
  const std::vector<int64_t> balances = runningBalances(a);
  // Index 0 is the carry-forward's slot and index k is slot 50 + k, up to the one before the work
  // slot. Slots behind the last line repeat the final sum.
  ASSERT_EQ(balances.size(), static_cast<size_t>(state.slotLimit - kCarryForwardSlot));
  EXPECT_EQ(balances[0], kFileAmountMax);
  EXPECT_EQ(balances[2], 3 * kFileAmountMax);
  EXPECT_EQ(balances[3], 3 * kFileAmountMax - 1);
  EXPECT_EQ(balances.back(), 3 * kFileAmountMax - 1) << "up to the slot before the work slot";
  EXPECT_EQ(endBalance(state, 0), 3 * kFileAmountMax - 1);
}

// The kept balance walks both ways from the last slot asked for and starts
// again after any noted change.
TEST(BalanceThrough, IsTheSumUpToTheSlotWhereverTheLastReadStopped) {
  RunState state = test::emptyState(1);
  Account& a = state.account(0);
  a.carryForward().amount = 1000;
  // Equal dates keep the order of booking, so line n sits in slot 50 + n. Amounts of both signs
  // make a wrong stopping place show up in the sum.
  for (int n = 1; n <= 300; ++n) book(state, 0, entry("01.01.95", n % 7 ? -n : 10 * n));
  const auto sum = [&](int slot) {
    int64_t total = a.carryForward().amount;
    for (int k = kFirstLedgerSlot; k <= slot; ++k) total += a.slot(k).amount;
    return total;
  };
  // The order matters: a jump down, one step up, down to the carry-forward alone, far up and down
  // again, each starting from where the previous read stopped.
  for (int slot : {330, 120, 121, 50, 349, 200})
    EXPECT_EQ(balanceThrough(a, slot), sum(slot)) << slot;
  book(state, 0, entry("01.01.90", 77));  // before every line
  EXPECT_EQ(balanceThrough(a, 200), sum(200));
  a.slot(60).amount += 5;
  // An amount changed directly in its slot has to be noted, or the balance kept from the last read
  // would miss the 5.
  state.noteChange(0, 60, 60);
  EXPECT_EQ(balanceThrough(a, 200), sum(200));
  // 301 lines less 50 end at slot 301, so slot 200 is still in use but now holds the line that was
  // in slot 250.
  foldIntoCarryForward(state, 0, 50);
  EXPECT_EQ(balanceThrough(a, 200), sum(200));
}

TEST(RemoveEntry, ClosesTheGapInEitherList) {
  RunState state = test::emptyState(10);
  for (const char* t : {"a", "b", "c"}) book(state, 0, entry("01.01.95", 1, t));
  for (const char* t : {"x", "y"}) test::addStanding(state, 0, entry("01.04.95", 1, t, "A12"));

  // Ledger entries are named by slot, so 52 is "b"; standing orders are counted from 1.
  EXPECT_TRUE(removeEntry(state, 0, EntryList::Ledger, 52));
  EXPECT_THAT(ledgerTexts(state, 0), ElementsAre("a", "c"));
  EXPECT_TRUE(state.account(0).slot(53).text.empty());
  EXPECT_TRUE(removeEntry(state, 0, EntryList::Standing, 1));
  EXPECT_EQ(state.account(0).standingCount, 1);
  EXPECT_EQ(state.account(0).slot(1).text, "y");
  EXPECT_TRUE(state.account(0).slot(2).text.empty());

  // Slot 50 is the carry-forward, which can't be removed. Slot 53 and standing order 2 lie just
  // behind the ends of the shortened lists.
  EXPECT_FALSE(removeEntry(state, 0, EntryList::Ledger, 50));
  EXPECT_FALSE(removeEntry(state, 0, EntryList::Ledger, 53));
  EXPECT_FALSE(removeEntry(state, 0, EntryList::Standing, 2));
  EXPECT_THAT(ledgerTexts(state, 0), ElementsAre("a", "c"));
}

TEST(RemoveEntry, RemovingTheOnlyLineEmptiesTheAccount) {
  RunState state = test::emptyState(10);
  state.account(0).carryForward().amount = 300;
  book(state, 0, entry("01.01.95", 1, "only"));
  test::addStanding(state, 0, entry("01.04.95", 1, "order", "A12"));
  // As with a complete fold, an account without lines has lastSlot 0 and loses its standing
  // orders, but the carry-forward amount stays.
  EXPECT_TRUE(removeEntry(state, 0, EntryList::Ledger, kFirstLedgerSlot));
  EXPECT_EQ(state.account(0).lastSlot, 0);
  EXPECT_EQ(state.account(0).standingCount, 0);
  EXPECT_EQ(state.account(0).carryForward().amount, 300);
}

// Selection sort: the empty date (01.01.50) and the earlier date are
// swapped to the front, which puts "second" before "first".
TEST(SortStandingList, OrdersByDateAndIsNotStable) {
  RunState state = test::emptyState(10);
  test::addStanding(state, 0, entry("05.03.96", 1, "first"));
  test::addStanding(state, 0, entry("05.03.96", 1, "second"));
  test::addStanding(state, 0, entry("01.02.96", 1, "third"));
  test::addStanding(state, 0, entry("", 1, "empty"));
  // First "empty" changes places with "first", giving empty, second, third, first; then "third"
  // changes places with "second". The two equal dates are left as they then stand.
  sortStandingList(state, 0);
  const Account& s = state.account(0);
  EXPECT_EQ(s.standing(1).text, "empty");
  EXPECT_EQ(s.standing(2).text, "third");
  EXPECT_EQ(s.standing(3).text, "second");
  EXPECT_EQ(s.standing(4).text, "first");
}

TEST(TotalBookingCount, CountsLinesOfTheFilesAccounts) {
  RunState state = test::emptyState(3);
  state.lastAccountIndex = 1;
  book(state, 0, entry("01.01.95", 1));
  // A line with amount 0 counts as well, so accounts 0 and 1 give 2 + 1 = 3.
  book(state, 0, entry("01.01.95", 0, "comment", ""));
  book(state, 1, entry("01.01.95", 1));
  book(state, 2, entry("01.01.95", 1));  // beyond lastAccountIndex
  EXPECT_EQ(totalBookingCount(state), 3);
}

}  // namespace
}  // namespace ksd
