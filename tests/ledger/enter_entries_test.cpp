/*
 * Plays whole bookings into enterEntries and checks what arrives in the ledger lines, the standing
 * lists and the carry-forward. A booking is asked for in the order amount, date, key, repetitions,
 * text, with a target account if the text ends in #, and then a confirmation; after storing, the
 * dialog normally starts over with the next amount. Repeated bookings put the dates already due
 * into the ledger and the next one into the standing list. The later tests go to the limits, 49
 * standing orders and slot 1048, where an entry changes its kind, folds old lines or is refused.
 */
#include "ledger/enter_entries.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ledger/draw_ledger.hpp"
#include "platform/cp437.hpp"
#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

// A script may stop while the dialog still waits for a key; a trailing ENTER on the amount prompt
// leaves it instead.
void enterBookings(LedgerRun& h, const std::string& keys, int account = 0,
                   LedgerMode mode = LedgerMode::Ledger) {
  h.play(keys, [&](auto& run) { enterEntries(run, account, mode, EntryKind::Booking); });
}

TEST(EnterEntries, BookingWithWorkingDateAndNoKey) {
  LedgerRun h;
  enterBookings(h, R"("12,50" ENTER ENTER ENTER ENTER "Miete" ENTER ENTER)");
  ASSERT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).date, "20.03.95");
  // No key letter is stored as -, which sets a booking apart from a comment with its empty key.
  EXPECT_EQ(h.line(0, 1).key, "-");
  EXPECT_EQ(h.line(0, 1).text, "Miete");
  EXPECT_EQ(h.line(0, 1).amount, 1250);
  // The dialog then waits for the next amount; ENTER there leaves it.
  EXPECT_EQ(h.text(24, 5, 8), "Betrag  ");
  EXPECT_EQ(h.text(23, 1, 4), "   2");
  h.play("ENTER", [&](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Booking); });
  EXPECT_EQ(h.lineCount(0), 1);
}

TEST(EnterEntries, CharactersTheFileCannotHoldAreStoredTransliterated) {
  const std::pair<const char*, const char*> cases[] = {
      {"Café € 5", "Café EUR 5"},
      {"Bahn – Ticket", "Bahn - Ticket"},
      {"„Abo“ …", "..Abo' ..."},  // „ is ,, and “ is " for the C library; then the text rules
      {"Grüße ½", "Grüße ½"},
  };
  for (auto [typed, stored] : cases) {
    LedgerRun h;
    enterBookings(h, std::string(R"("1" ENTER ENTER ENTER ENTER ")") + typed + R"(" ENTER ENTER)");
    ASSERT_EQ(h.lineCount(0), 1) << typed;
    // ü, ß and ½ have places in code page 437 and stay as typed; € and – have none and are
    // replaced.
    EXPECT_EQ(h.line(0, 1).text, cp(stored)) << typed;
  }
}

TEST(EnterEntries, KeyBringsItsPresetText) {
  LedgerRun h;
  // Index 0 is key A. The letter needs no ENTER after it: the next one already answers the
  // repetitions.
  h.account(0).keyTexts[0] = "Miete ";
  enterBookings(h, R"("-500" ENTER ENTER a ENTER ENTER ENTER ENTER)");
  ASSERT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).key, "A");
  EXPECT_EQ(h.line(0, 1).text, "Miete ");
  EXPECT_EQ(h.line(0, 1).amount, -50000);
}

TEST(EnterEntries, EscapeAtConfirmationDropsTheLineAndAsksOn) {
  LedgerRun h;
  // After ESC the 8 is taken as a new amount, so the dialog went back to its first field.
  enterBookings(h, R"("7" ENTER ENTER ENTER ENTER "Weg" ENTER ESC "8" ENTER ENTER ENTER ENTER )"
                   R"("Da" ENTER ENTER ENTER)");
  ASSERT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).text, "Da");
}

TEST(EnterEntries, CommentIsOneLineWithoutAmountOrKey) {
  LedgerRun h;
  h.play(R"("02.03.95" ENTER "Notiz" ENTER ENTER)",
         [&](auto& run) { enterEntries(run, 0, LedgerMode::Ledger, EntryKind::Comment); });
  ASSERT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).amount, 0);
  EXPECT_EQ(h.line(0, 1).key, "");
  EXPECT_EQ(h.line(0, 1).date, "02.03.95");
}

TEST(EnterEntries, MonthlyOrderTwoMonthsBackBooksThreeLines) {
  LedgerRun h;
  // 12 a year is monthly: 15.01, 15.02 and 15.03 are due by 20.03.95 and are booked, and 15.04,
  // the first date still to come, waits in the list.
  enterBookings(h, R"("100" ENTER "15.01.95" ENTER ENTER "12" ENTER "Abo" ENTER ENTER ENTER)");
  ASSERT_EQ(h.lineCount(0), 3);
  EXPECT_EQ(h.line(0, 1).date, "15.01.95");
  EXPECT_EQ(h.line(0, 2).date, "15.02.95");
  EXPECT_EQ(h.line(0, 3).date, "15.03.95");
  EXPECT_EQ(h.line(0, 3).key, "-12");
  ASSERT_EQ(h.account(0).standingCount, 1);
  EXPECT_EQ(h.account(0).slot(1).date, "15.04.95");
}

TEST(EnterEntries, PreBookingWaitsInTheStandingList) {
  LedgerRun h;
  h.book(0, "01.03.95", 100);
  // The second ENTER offers the working date, which a pre-booking may not have; the date is then
  // asked again.
  enterBookings(h, R"("50" ENTER ENTER "01.04.95" ENTER ENTER ENTER "Urlaub" ENTER ENTER ENTER)", 0,
                LedgerMode::StandingEntry);
  EXPECT_TRUE(h.shown("DATUM  muß größer  HEUTE  sein")) << "today is refused";
  ASSERT_EQ(h.account(0).standingCount, 1);
  EXPECT_EQ(h.account(0).slot(1).date, "01.04.95");
  EXPECT_EQ(h.lineCount(0), 1);
  drawLedger(h.run(), 0, 1, LedgerMode::StandingList);
  EXPECT_EQ(h.text(4, 72, 5), "   VB");
}

TEST(EnterEntries, LinkedTransferExchangesTheSignUnlessTheTargetIsNegative) {
  // With target 2 the 10000 arrive as -10000 and both texts get the marker in front; with -2 they
  // arrive unchanged and neither text is marked.
  const struct {
    std::string target;
    int64_t targetAmount;
    std::string text;
  } cases[] = {
      {"2", -10000, "# Umbuchung"},
      {"-2", 10000, "Umbuchung"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    LedgerRun h;
    enterBookings(h, R"("100" ENTER ENTER ENTER ENTER "Umbuchung#" ENTER ")" + c.target +
                         R"(" ENTER ENTER ENTER)");
    ASSERT_EQ(h.lineCount(0), 1);
    ASSERT_EQ(h.lineCount(1), 1);
    EXPECT_EQ(h.line(0, 1).amount, 10000);
    EXPECT_EQ(h.line(1, 1).amount, c.targetAmount);
    EXPECT_EQ(h.line(0, 1).text, c.text);
    EXPECT_EQ(h.line(1, 1).text, c.text);
    EXPECT_EQ(h.line(1, 1).date, "20.03.95");
    EXPECT_EQ(h.line(1, 1).key, "-");
  }
}

// A target that is no other account is asked again; 0, an empty number or
// ESC give up the link and book the line once, without the marker.
TEST(EnterEntries, LinkedTransferTargetMustBeAnotherAccount) {
  const struct {
    std::string answer;
    // Counted from 0, so the answer 2 means index 1; a minus before a number does not change which
    // account is meant.
    int bookedInto;  // -1: no second half
  } cases[] = {
      {R"("0" ENTER)", -1},
      {"ENTER", -1},
      {"ESC", -1},
      {R"("4" ENTER "2" ENTER)", 1},
      {R"("1" ENTER "-3" ENTER)", 2},
      {R"("-4" ENTER "x" ENTER "3" ENTER)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    LedgerRun h;
    enterBookings(
        h, R"("100" ENTER ENTER ENTER ENTER "Umbuchung#" ENTER )" + c.answer + " ENTER ENTER");
    ASSERT_EQ(h.lineCount(0), 1);
    EXPECT_EQ(h.lineCount(1) + h.lineCount(2), c.bookedInto < 0 ? 0 : 1);
    if (c.bookedInto < 0) {
      EXPECT_EQ(h.line(0, 1).text, "Umbuchung");
    } else {
      EXPECT_EQ(h.lineCount(c.bookedInto), 1);
    }
  }
}

TEST(EnterEntries, LinkedStandingOrderIsBookedInBothAccounts) {
  LedgerRun h;
  enterBookings(h, R"("-30" ENTER "15.01.95" ENTER ENTER "12" ENTER "Sparen#" ENTER "2" ENTER)"
                   " ENTER ENTER");
  // Each account catches up on the dates due, 15.01, 15.02 and 15.03, and keeps 15.04 waiting,
  // with the sign exchanged in the second one.
  for (int a : {0, 1}) {
    SCOPED_TRACE(a);
    ASSERT_EQ(h.lineCount(a), 3);
    EXPECT_EQ(h.line(a, 3).amount, a == 0 ? -3000 : 3000);
    ASSERT_EQ(h.account(a).standingCount, 1);
    EXPECT_EQ(h.account(a).slot(1).date, "15.04.95");
    EXPECT_EQ(h.account(a).slot(1).text, "# Sparen");
  }
}

// 49 is a full list: slots 1 to 49 hold the orders and slot 50 the carry-forward.
void fillStandingList(LedgerRun& h, int account, int n) {
  for (int i = 0; i < n; ++i) h.addStanding(account, {"01.05.95", "Auftrag", "B12", -100});
}

TEST(EnterEntries, FullTargetListMakesBothHalvesOrdinaryBookings) {
  LedgerRun h;
  fillStandingList(h, 1, 49);
  // Slot 50 lies directly behind the full list, so a fiftieth order would overwrite these values.
  h.account(1).carryForward() = {"31.12.94", "Vortrag", "", 777};
  enterBookings(h, R"("100" ENTER ENTER ENTER "12" ENTER "Sparen#" ENTER "2" ENTER ENTER ENTER)");
  EXPECT_TRUE(h.shown("DAUERAUFTRAGSLISTE  VOLL"));
  EXPECT_EQ(h.account(0).standingCount, 0);
  EXPECT_EQ(h.account(1).standingCount, 49);
  ASSERT_EQ(h.lineCount(0), 1);
  ASSERT_EQ(h.lineCount(1), 1);
  // The repetitions are dropped in both accounts, - instead of -12, so neither half repeats
  // without the other.
  EXPECT_EQ(h.line(0, 1).key, "-");
  EXPECT_EQ(h.line(1, 1).key, "-");
  EXPECT_EQ(h.line(1, 1).amount, -10000);
  EXPECT_EQ(h.account(1).carryForward().amount, 777) << "slot 50 untouched";
  EXPECT_EQ(h.account(1).carryForward().text, "Vortrag");
}

TEST(EnterEntries, FullTargetListStoresNothingWhenEnteringStandingOrders) {
  LedgerRun h;
  h.book(0, "01.03.95", 100);
  fillStandingList(h, 1, 49);
  // Entering standing orders does not fall back on an ordinary booking, so the own list, which has
  // room, takes nothing either.
  enterBookings(h,
                R"("100" ENTER "01.04.95" ENTER ENTER ENTER "Sparen#" ENTER "2" ENTER ENTER)"
                " ENTER",
                0, LedgerMode::StandingEntry);
  EXPECT_TRUE(h.shown("DAUERAUFTRAGSLISTE  VOLL"));
  EXPECT_EQ(h.account(0).standingCount, 0);
  EXPECT_EQ(h.account(1).standingCount, 49);
  EXPECT_EQ(h.lineCount(1), 0);
}

TEST(EnterEntries, StandingEntryEndsWhenTheListReachesFortyNine) {
  LedgerRun h;
  h.book(0, "01.03.95", 100);
  fillStandingList(h, 0, 48);
  // No key follows the confirmation: had the dialog asked for another
  // amount, the key script would have run out.
  h.setKeys(R"("100" ENTER "01.04.95" ENTER ENTER ENTER "Sparen#" ENTER "2" ENTER ENTER)");
  EXPECT_FALSE(h.runUntilKeysEnd(
      [&](auto& run) { enterEntries(run, 0, LedgerMode::StandingEntry, EntryKind::Booking); }));
  EXPECT_EQ(h.account(0).standingCount, 49);
  ASSERT_EQ(h.account(1).standingCount, 1);
  EXPECT_EQ(h.account(1).slot(1).amount, -10000);
  EXPECT_EQ(h.account(0).carryForward().date, "");
}

TEST(EnterEntries, FullOwnListMakesARepeatedBookingOrdinary) {
  LedgerRun h;
  fillStandingList(h, 0, 49);
  // Here the letter survives and only the repetitions go: B instead of B12.
  enterBookings(h, R"("100" ENTER ENTER b "12" ENTER "Lohn" ENTER ENTER ENTER)");
  EXPECT_TRUE(h.shown("DAUERAUFTRAGSLISTE  VOLL"));
  EXPECT_EQ(h.account(0).standingCount, 49);
  ASSERT_EQ(h.lineCount(0), 1);
  EXPECT_EQ(h.line(0, 1).key, "B");
}

// Ten accounts leave room for ledger lines up to slot 1048; the line that
// reaches 1049 folds the 50 oldest bookings into the carry-forward.
void fillToTheBrim(LedgerRun& h, int64_t amount) {
  for (int i = 0; i < 998; ++i) h.book(0, "01.01.95", amount);
  ASSERT_EQ(h.account(0).lastSlot, 1048);
}

TEST(EnterEntries, FullAccountFoldsItsOldestBookings) {
  LedgerRun h(10);
  fillToTheBrim(h, 100);
  enterBookings(h, R"("5" ENTER ENTER ENTER ENTER "Neu" ENTER ENTER ENTER)");
  // 998 + 1 - 50 = 949 lines remain; the 50 oldest, 100 each, move into the carry-forward, so the
  // end balance still counts all 998 and the new 500.
  EXPECT_EQ(h.lineCount(0), 949);
  EXPECT_EQ(h.account(0).carryForward().amount, 50 * 100);
  EXPECT_EQ(endBalance(h.state(), 0), 998 * 100 + 500);
}

TEST(EnterEntries, FullAccountThatCannotFoldRefusesTheLine) {
  LedgerRun h(10);
  h.account(0).carryForward().amount = 2000000000;
  // Folding 50 of these would give 2000000000 + 50 * 99999999 = 6999999950, so the new line is
  // turned away and the account stays as it was.
  fillToTheBrim(h, 99999999);
  const int64_t before = endBalance(h.state(), 0);
  enterBookings(h, R"("5" ENTER ENTER ENTER ENTER "Neu" ENTER ENTER ENTER ENTER)");
  EXPECT_TRUE(h.shown("KONTO VOLL  -  Übertrag zu groß für die Datei  -  NICHT gebucht"));
  EXPECT_EQ(h.lineCount(0), 998);
  EXPECT_EQ(endBalance(h.state(), 0), before);
  EXPECT_EQ(h.account(0).carryForward().amount, 2000000000);
}

}  // namespace
}  // namespace ksd::test
