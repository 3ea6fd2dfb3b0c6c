/*
 * Runs the delete, change and swap dialogs on small ledgers by key script and checks the lines,
 * the carry-forward and the end balance afterwards. The dialogs address a line by the number on
 * the screen, while their last argument is a slot: booked line n lies in slot 50 + n, standing
 * orders in slots from 1 up. The two helpers report whether a dialog returned by itself, so a
 * script also limits how many keys it may take.
 */
#include "ledger/edit_entries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

std::vector<std::string> texts(LedgerRun& h, int account = 0) {
  std::vector<std::string> t;
  for (int n = 1; n <= h.lineCount(account); ++n) t.push_back(h.line(account, n).text);
  return t;
}

// Plays the keys; true when the dialog returned before they ran out.
bool deleting(LedgerRun& h, const std::string& keys, LedgerMode mode = LedgerMode::Ledger) {
  h.setKeys(keys);
  // The end is a slot in the ledger but a count in the standing list; there the two agree, since
  // its slots begin at 1.
  const int last = mode == LedgerMode::Ledger ? h.account(0).lastSlot : h.account(0).standingCount;
  // runUntilKeysEnd is true when the script runs dry, hence the negation; a dialog that still
  // waits for a key makes the result false.
  return !h.runUntilKeysEnd([&](auto& run) { deleteEntries(run, 0, mode, last); });
}

bool changing(LedgerRun& h, const std::string& keys, LedgerMode mode = LedgerMode::Ledger) {
  h.setKeys(keys);
  const int last = mode == LedgerMode::Ledger ? h.account(0).lastSlot : h.account(0).standingCount;
  return !h.runUntilKeysEnd([&](auto& run) { changeEntries(run, 0, mode, last); });
}

TEST(DeleteEntries, RangeFoldsIntoTheCarryForward) {
  LedgerRun h(1);
  h.bookSeries(0, 10);
  const int64_t before = endBalance(h.state(), 0);
  EXPECT_TRUE(deleting(h, R"("-3" ENTER ENTER)"));
  EXPECT_EQ(h.lineCount(0), 7);
  EXPECT_EQ(h.line(0, 1).text, "Zeile 4");
  EXPECT_EQ(endBalance(h.state(), 0), before);
  EXPECT_EQ(h.account(0).carryForward().amount, 600);
}

TEST(DeleteEntries, NumbersThatAreNoLineEndTheDialogWithoutChange) {
  for (const std::string keys : {R"("-11")", R"("11")", R"("0")", ""}) {
    SCOPED_TRACE(keys);
    LedgerRun h(1);
    h.bookSeries(0, 10);
    // A question for confirmation would need one key more than the script has, and the result
    // would be false.
    EXPECT_TRUE(deleting(h, keys + " ENTER")) << "no confirmation is asked";
    EXPECT_EQ(h.lineCount(0), 10);
  }
}

TEST(DeleteEntries, SingleLinesUntilEmptyNumberMinusOneAsksAgain) {
  LedgerRun h(1);
  h.bookSeries(0, 5);
  // -1 is asked again. The first 2 deletes Zeile 2, which moves Zeile 3 up to number 2, so the
  // second 2 deletes that one; the last ENTER is an empty number and ends the dialog.
  EXPECT_TRUE(deleting(h, R"("-1" ENTER "2" ENTER ENTER "2" ENTER ENTER ENTER)"));
  EXPECT_EQ(texts(h), (std::vector<std::string>{"Zeile 1", "Zeile 4", "Zeile 5"}));
  EXPECT_TRUE(h.shown("Wirklich löschen  Nr.  2 "));
}

TEST(DeleteEntries, AnyKeyButEnterCancels) {
  LedgerRun h(1);
  h.bookSeries(0, 5);
  EXPECT_TRUE(deleting(h, R"("-5" ENTER ESC)"));
  EXPECT_TRUE(h.shown(" Nr. 1  bis  5 "));
  EXPECT_EQ(h.lineCount(0), 5);
}

TEST(DeleteEntries, OnlyBookingTakesTheStandingOrdersAlong) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100);
  h.addStanding(0, {"01.04.95", "Miete", "A12", -100});
  EXPECT_TRUE(deleting(h, R"("1" ENTER ENTER ENTER)"));
  EXPECT_EQ(h.account(0).lastSlot, 0);
  EXPECT_EQ(h.account(0).standingCount, 0);
}

TEST(DeleteEntries, FoldBeyondTheFileAmountIsRefused) {
  LedgerRun h(1);
  h.account(0).carryForward().amount = 2000000000;
  for (int i = 0; i < 3; ++i) h.book(0, "01.03.95", 99999999);
  // The fold would make 2000000000 + 3 * 99999999 = 2299999997, so the whole range is kept, not
  // just the part that no longer fits.
  EXPECT_TRUE(deleting(h, R"("-3" ENTER ENTER)"));
  EXPECT_TRUE(h.shown("Übertrag zu groß für die Datei  -  NICHTS gelöscht"));
  EXPECT_EQ(h.lineCount(0), 3);
  EXPECT_EQ(h.account(0).carryForward().amount, 2000000000);
}

TEST(DeleteEntries, StandingListRemovesByItsOwnNumbersAndNeverFolds) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100);
  h.addStanding(0, {"01.04.95", "Eins", "A12", -100});
  h.addStanding(0, {"01.05.95", "Zwei", "A12", -100});
  // A negative number is no range here: the dialog ends with both orders kept.
  EXPECT_TRUE(deleting(h, R"("-2" ENTER)", LedgerMode::StandingList));
  EXPECT_EQ(h.account(0).standingCount, 2);
  EXPECT_TRUE(deleting(h, R"("1" ENTER ENTER ENTER)", LedgerMode::StandingList));
  ASSERT_EQ(h.account(0).standingCount, 1);
  EXPECT_EQ(h.account(0).slot(1).text, "Zwei");
  EXPECT_EQ(h.lineCount(0), 1);
}

TEST(ChangeEntries, NewDateMovesTheLineBehindItsDay) {
  LedgerRun h(1);
  h.book(0, "01.02.95", 100, "A1");
  h.book(0, "01.02.95", 200, "A2");
  h.book(0, "02.02.95", 300, "B");
  h.book(0, "05.03.95", 400, "X");
  // Keys are the number, the new date, then ENTER for text, key and amount to keep them, and a
  // last ENTER that leaves the dialog. X lands behind A2, the last line of its new day.
  EXPECT_TRUE(changing(h, R"("4" ENTER "01.02.95" ENTER ENTER ENTER ENTER ENTER)"));
  EXPECT_EQ(texts(h), (std::vector<std::string>{"A1", "A2", "X", "B"}));
  EXPECT_EQ(h.line(0, 3).date, "01.02.95");
  EXPECT_EQ(h.line(0, 3).amount, 400);
  EXPECT_EQ(h.lineCount(0), 4);
}

TEST(ChangeEntries, OnlyLineKeepsItsStandingOrders) {
  LedgerRun h(1);
  h.book(0, "05.03.95", 100, "Solo");
  h.addStanding(0, {"01.04.95", "Miete", "A12", -100});
  // Deleting an account's only booking takes the standing orders along; moving it to another date
  // must not.
  EXPECT_TRUE(changing(h, R"("1" ENTER "01.03.95" ENTER ENTER ENTER ENTER ENTER)"));
  EXPECT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).date, "01.03.95");
  EXPECT_EQ(h.line(0, 1).text, "Solo");
  EXPECT_EQ(h.account(0).standingCount, 1);
}

TEST(ChangeEntries, KeyTextAndAmountFields) {
  const struct {
    std::string oldKey;
    int64_t oldAmount;
    // Fields are asked in the order text, key, amount; a comment is asked for its text only.
    std::string keys;  // after the line number and the date
    std::string key;
    std::string text;
    int64_t amount;
  } cases[] = {
      {"A12", 500, R"(ENTER b ENTER)", "B12", "Alt", 500},  // repetition digits stay
      {"", 500, R"(ENTER b ENTER)", "", "Alt", 500},        // an empty key stays empty
      {"A", 500, R"(ENTER ENTER "-7" ENTER)", "A", "Alt", -700},
      {"A", 500, R"(DEL "Neu#" ENTER ENTER ENTER)", "A", "# Neu", 500},  // marker, no link
      {"", 0, R"(BKSP BKSP BKSP "Notiz" ENTER)", "", "Notiz", 0},        // a comment stays one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    LedgerRun h(2);
    h.book(0, "05.03.95", c.oldAmount, "Alt", c.oldKey);
    EXPECT_TRUE(changing(h, R"("1" ENTER ENTER )" + c.keys + " ENTER"));
    EXPECT_EQ(h.line(0, 1).key, c.key);
    EXPECT_EQ(h.line(0, 1).text, c.text);
    EXPECT_EQ(h.line(0, 1).amount, c.amount);
    EXPECT_EQ(h.lineCount(1), 0);
  }
}

TEST(ChangeEntries, ShowsTheOldLineAndEndsOnANumberThatIsNoLine) {
  LedgerRun h(1);
  h.book(0, "05.03.95", -1250, "Gas", "G");
  h.setKeys(R"("1" ENTER)");
  h.runUntilKeysEnd([&](auto& run) { changeEntries(run, 0, LedgerMode::Ledger, 51); });
  EXPECT_EQ(h.text(22, 1, 3), "═══");
  EXPECT_EQ(h.text(23, 1, 4), "   1");
  EXPECT_EQ(h.text(23, 6, 8), "05.03.95");
  EXPECT_EQ(h.text(23, 15, 4), "Gas ");
  EXPECT_EQ(h.fg(23, 15), 15);
  EXPECT_EQ(h.text(23, 45, 1), "G");
  EXPECT_EQ(h.text(23, 60, 10), "    -12.50");
  EXPECT_EQ(h.text(25, 25, 29), "ENTER = Alten Wert übernehmen");
  EXPECT_TRUE(changing(h, R"("2" ENTER)"));
}

TEST(SwapEntries, ExchangesTextKeyAndAmountButKeepsDates) {
  LedgerRun h(1);
  h.bookSeries(0, 5);
  const int64_t before = endBalance(h.state(), 0);
  h.setKeys(R"("3" ENTER "4" ENTER ENTER)");
  EXPECT_FALSE(h.runUntilKeysEnd([&](auto& run) { swapEntries(run, 0, h.account(0).lastSlot); }));
  EXPECT_EQ(h.line(0, 3).text, "Zeile 4");
  EXPECT_EQ(h.line(0, 3).amount, 400);
  EXPECT_EQ(h.line(0, 3).date, "03.01.95");
  EXPECT_EQ(h.line(0, 4).text, "Zeile 3");
  EXPECT_EQ(h.line(0, 4).date, "04.01.95");
  EXPECT_EQ(endBalance(h.state(), 0), before);
  EXPECT_EQ(h.text(6, 71, 10), money(100 + 200 + 400)) << "the balance between them changes";
}

TEST(SwapEntries, NumbersBeyondTheWindowEndTheDialog) {
  LedgerRun h(1);
  h.bookSeries(0, 12);
  // A window that ends at line 10: line 11 exists, but is not shown.
  for (const std::string keys : {R"("11" ENTER)", R"("2" ENTER "11" ENTER)", "ENTER"}) {
    SCOPED_TRACE(keys);
    h.setKeys(keys);
    EXPECT_FALSE(h.runUntilKeysEnd([&](auto& run) { swapEntries(run, 0, 60); }));
    EXPECT_EQ(h.line(0, 2).text, "Zeile 2");
  }
}

}  // namespace
}  // namespace ksd::test
