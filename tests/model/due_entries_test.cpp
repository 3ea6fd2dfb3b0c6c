/*
 * Exercises the booking of standing entries that have fallen due, from reading the repeat count in
 * an entry's key to a whole start-up over several accounts. bookDueEntries works on one standing
 * slot, while bookAllDueEntries goes through the accounts and returns how many lines it booked.
 * Repeating entries stay in the list with their next date, and those without a count are booked
 * once and removed. The last access date and the working date bound what is due, so the tests set
 * both to imitate successive openings of a file.
 */
#include "model/due_entries.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "model/amount.hpp"
#include "testkit/model/bookings.hpp"

namespace ksd {
namespace {

using test::entry;
using test::ledgerDates;
using ::testing::ElementsAre;

// The first character is skipped whatever it is, so "- 4" gives 4. Text that is no number gives 0,
// which makes the entry a pre-booking, and a negative count is passed through for the caller to
// handle.
TEST(RepetitionsPerYear, ReadsTheCountAfterTheLetterWithoutTrailingHash) {
  const struct {
    const char* key;
    int repetitions;
  } cases[] = {
      {"A12#", 12}, {"A 6#", 6}, {"A#", 0},  {"A", 0},   {"-", 0},   {"A12", 12},
      {"A 6", 6},   {"", 0},     {"- 4", 4}, {"A 1", 1}, {"Axx", 0}, {"A-3", -3},
  };
  for (const auto& c : cases) EXPECT_EQ(repetitionsPerYear(c.key), c.repetitions) << c.key;
}

// Twelve repetitions a year make a step of one month. The entry is booked while its date is not
// after 20.01.00, giving three lines of -100, and the slot keeps 15.02.00 as the next date.
// Comparing the texts or bare two-digit years would put 00 before 99 and break this.
TEST(BookDueEntries, MonthlyOrderAcrossTheCentury) {
  RunState state = test::emptyState(10, "20.01.00");
  test::addStanding(state, 0, entry("15.11.99", -100, "rent", "M12"));
  test::RecordingEvents events;

  EXPECT_FALSE(bookDueEntries(state, 0, 1, dateNumber("15.11.99"), &events));

  EXPECT_THAT(ledgerDates(state, 0), ElementsAre("15.11.99", "15.12.99", "15.01.00"));
  EXPECT_THAT(events.dueDates, ElementsAre("15.11.99", "15.12.99", "15.01.00"));
  const Account& a = state.account(0);
  EXPECT_EQ(a.slot(1).date, "15.02.00");
  EXPECT_EQ(dateNumber(a.slot(1).date), 1000215);
  EXPECT_EQ(a.slot(kFirstLedgerSlot).key, "M12");
  EXPECT_EQ(a.slot(kFirstLedgerSlot).text, "rent");
  EXPECT_EQ(endBalance(state, 0), -300);
}

// Four repetitions a year step three months. The day is carried on unchanged, even to 31.04.96, a
// date that does not exist; shortening it to 30 would make the following date 30.07.96 instead of
// 31.07.96.
TEST(BookDueEntries, QuarterlyOrderKeepsItsDay) {
  RunState state = test::emptyState(10, "01.05.96");
  test::addStanding(state, 0, entry("31.10.95", 50, "interest", "Z 4"));
  bookDueEntries(state, 0, 1, dateNumber("31.10.95"));
  EXPECT_THAT(ledgerDates(state, 0), ElementsAre("31.10.95", "31.01.96", "31.04.96"));
  EXPECT_EQ(state.account(0).slot(1).date, "31.07.96");
}

TEST(BookDueEntries, MonthlyOrderTypedWithHashIsMonthly) {
  RunState state = test::emptyState(10, "20.03.95");
  test::addStanding(state, 0, entry("01.01.95", -1, "transfer", "U12#"));
  bookDueEntries(state, 0, 1, dateNumber("01.01.95"));
  EXPECT_THAT(ledgerDates(state, 0), ElementsAre("01.01.95", "01.02.95", "01.03.95"));
}

// An entry dated on the working date is already due. Booked pre-bookings leave the list and close
// the gap, so "later", not due until the next day, ends up in slot 1. The ledger is in date order,
// hence "second" before "first".
TEST(BookAllDueEntries, PreBookingsAreBookedOnceAndTheNextMovesUp) {
  RunState state = test::emptyState(10, "20.03.95");
  state.lastAccessDate = "01.03.95";
  test::addStanding(state, 0, entry("20.03.95", 1, "first", "A"));
  test::addStanding(state, 0, entry("10.03.95", 2, "second", "-"));
  test::addStanding(state, 0, entry("21.03.95", 3, "later", "B"));

  EXPECT_EQ(bookAllDueEntries(state), 2);

  EXPECT_THAT(test::ledgerTexts(state, 0), ElementsAre("second", "first"));
  EXPECT_EQ(state.account(0).standingCount, 1);
  EXPECT_EQ(state.account(0).slot(1).text, "later");
}

// The last access date keeps the value emptyState gives it; the other start-up tests set an
// earlier one. The order lies before the working date, yet nothing may be booked.
TEST(BookAllDueEntries, NothingWhenTheFileWasSavedToday) {
  RunState state = test::emptyState(10, "20.03.95");
  test::addStanding(state, 0, entry("01.03.95", 1, "order", "A12"));
  EXPECT_EQ(bookAllDueEntries(state), 0);
  EXPECT_EQ(state.account(0).lastSlot, 0);
}

// Each monthly entry falls due on 01.02.95 and 01.03.95, which makes four lines, and the yearly
// one in the second account adds the fifth. Lines of equal date follow the order of their standing
// slots.
TEST(BookAllDueEntries, EqualDatesOfDifferentEntriesAppearInSlotOrderPerAccount) {
  RunState state = test::emptyState(10, "20.03.95");
  state.lastAccessDate = "01.01.95";
  state.lastAccountIndex = 1;
  test::addStanding(state, 0, entry("01.02.95", 1, "one", "A12"));
  test::addStanding(state, 0, entry("01.02.95", 2, "two", "B12"));
  test::addStanding(state, 1, entry("01.03.95", 3, "other", "C 1"));
  EXPECT_EQ(bookAllDueEntries(state), 5);
  EXPECT_THAT(test::ledgerTexts(state, 0), ElementsAre("one", "two", "one", "two"));
  EXPECT_THAT(test::ledgerTexts(state, 1), ElementsAre("other"));
  EXPECT_EQ(state.account(1).slot(1).date, "01.03.96");
}

// Dates before the last save were handled by that run; a file from
// elsewhere may still hold them. Start-up must end, and no date is booked
// twice over two start-ups.
TEST(BookAllDueEntries, EntriesDatedBeforeTheLastSaveMoveOnWithoutBooking) {
  RunState state = test::emptyState(10, "20.03.95");
  state.lastAccessDate = "01.01.95";
  test::addStanding(state, 0, entry("15.10.94", -5, "monthly", "M12"));
  test::addStanding(state, 0, entry("10.12.94", -7, "old pre-booking", "V"));
  test::addStanding(state, 0, entry("", -9, "undated", "U12"));

  // The monthly order steps from 15.10.94 to 15.01.95 unbooked, then books three dates. The
  // undated one counts as 01.01.50 and steps up to 01.01.95; that date equals the last access date
  // and is still booked, so it also gives three.
  EXPECT_EQ(bookAllDueEntries(state), 6);
  EXPECT_THAT(ledgerDates(state, 0),
              ElementsAre("01.01.95", "15.01.95", "01.02.95", "15.02.95", "01.03.95", "15.03.95"));
  const Account& a = state.account(0);
  EXPECT_EQ(a.slot(1).date, "15.04.95");
  EXPECT_EQ(a.slot(2).date, "10.12.94");  // left untouched
  EXPECT_EQ(a.slot(2).text, "old pre-booking");
  EXPECT_EQ(a.slot(3).date, "01.04.95");
  EXPECT_EQ(a.standingCount, 3);

  // Second start-up, two months later: both orders book April and May. Collecting the ten dates in
  // a set shows that none was booked twice.
  state.lastAccessDate = "20.03.95";
  state.workingDate = "20.05.95";
  state.workingDateNumber = dateNumber("20.05.95");
  EXPECT_EQ(bookAllDueEntries(state), 4);
  const std::vector<std::string> dates = ledgerDates(state, 0);
  EXPECT_EQ(std::set<std::string>(dates.begin(), dates.end()).size(), dates.size());
  EXPECT_EQ(dates.size(), 10u);
}

// Damaged standing entries from foreign files: each is booked at most once
// and the start-up ends; one that cannot step on is moved past the working
// date, so that the next opening does not book it again.
TEST(BookAllDueEntries, DamagedEntriesNeverLoop) {
  // Twelve months divided by 99 repetitions leave no whole month, and a negative count would step
  // backwards, so such entries move on by years until past the working date. A month outside 1 to
  // 12 is put right by the first step: 15.13.94 is booked as it stands, then follow 15.02.95 and
  // 15.03.95.
  const struct {
    const char* date;
    const char* key;
    int booked;
    int standingAfter;
    const char* dateAfter;
  } cases[] = {
      {"01.02.95", "A99", 1, 1, "01.02.96"},  // gives no whole step
      {"01.02.95", "A-3", 1, 1, "01.02.96"},
      {"25.12.94", "A-1", 1, 1, "25.12.95"},
      {"25.12.93", "A-1", 0, 1, "25.12.95"},  // before the last save: only moved
      {"01.05.95", "A-1", 0, 1, "01.05.95"},  // not due yet
      {"01.02.95", "Axx", 1, 0, ""},          // no count: a pre-booking
      {"15.13.94", "A12", 3, 1, "15.04.95"},  // month 13
      {"15.00.95", "A12", 4, 1, "15.04.95"},  // month 0
      {"xx.02.95", "A12", 2, 1, "00.04.95"},
      {"01.02.9x", "A12", 0, 1, "01.02.9x"},  // 2009: not due
      {"01.02.95", "A.5", 1, 0, ""},          // half a repetition rounds to none
  };
  for (const auto& c : cases) {
    RunState state = test::emptyState(10, "20.03.95");
    state.lastAccessDate = "01.01.94";
    test::addStanding(state, 0, entry(c.date, 1, "x", c.key));
    EXPECT_EQ(bookAllDueEntries(state), c.booked) << c.date << " " << c.key;
    EXPECT_EQ(state.account(0).standingCount, c.standingAfter) << c.date << " " << c.key;
    if (c.standingAfter > 0) {
      EXPECT_EQ(state.account(0).slot(1).date, c.dateAfter) << c.date << " " << c.key;
    }
    // Opens the file again five days later. No moved date has been reached by then, so a booking
    // here would mean an entry had stayed due.
    state.lastAccessDate = "20.03.95";
    state.workingDateNumber = dateNumber("25.03.95");
    EXPECT_EQ(bookAllDueEntries(state), 0) << "booked again: " << c.date << " " << c.key;
  }
}

TEST(BookAllDueEntries, FullAccountThatCannotFoldKeepsTheOrderWhereItWas) {
  RunState state = test::emptyState(10, "20.03.95");
  state.lastAccessDate = "01.01.95";
  Account& a = state.account(0);
  // Folding the 50 oldest lines would add 50000 to a carry-forward that has room for 10, so the
  // account cannot make space. One free line remains before the fold is needed.
  a.carryForward().amount = kFileAmountMax - 10;
  for (int k = kFirstLedgerSlot; k <= 1047; ++k) a.slot(k) = entry("01.01.90", 1000, "old");
  a.lastSlot = 1047;
  test::addStanding(state, 0, entry("01.02.95", 1, "monthly", "A12"));
  test::addStanding(state, 0, entry("05.02.95", 1, "pre-booking", "B"));
  test::RecordingEvents events;

  EXPECT_EQ(bookAllDueEntries(state, &events), 1);

  EXPECT_EQ(a.lastSlot, 1048);
  EXPECT_EQ(a.slot(1).date, "01.03.95");  // 01.02.95 booked, 01.03.95 could not be
  EXPECT_EQ(a.standingCount, 2);
  EXPECT_EQ(a.slot(2).text, "pre-booking");
  // One report per standing entry: the order stops at its first refusal instead of trying its
  // later dates.
  EXPECT_EQ(events.fullAccounts, std::vector<int>({0, 0}));
}

}  // namespace
}  // namespace ksd
