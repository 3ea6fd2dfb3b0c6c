/*
 * Plays key scripts into the ledger screen and the list of standing orders and checks the cells,
 * sounds and model data they leave behind. A LedgerRun holds the accounts and the recorded
 * screens, and it can be played several times, with each run continuing on the data of the one
 * before. Accounts are counted from 0 in the calls, but screen rows, columns and list slots from
 * 1.
 */
#include "app/ledger_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ledger/standing_list_screen.hpp"
#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

// Runs the ledger of `account` with the keys; the screen afterwards is the
// one the last key left.
void inLedger(LedgerRun& h, const std::string& keys, int& account) {
  // The screen takes the account by reference, so a test can read from its own variable where the
  // user ended up.
  h.play(keys, [&](auto& run) { ledgerScreen(run, account); });
}

TEST(LedgerScreen, CommandRows) {
  LedgerRun h(1);
  int account = 0;
  inLedger(h, "", account);
  EXPECT_EQ(h.row(24),
            "ENTER=Eingabe   L=Löschen   A=Ändern   G=Grafik   X=Extra   S=Summen   V=Vorbuch");
  EXPECT_EQ(h.text(25, 1, 73),
            "ESC=Hauptmenü   T=Tasten   D=Dauerauft.  P=Druck   K=Kommentar   F=Folge ");
  EXPECT_EQ(h.text(25, 74, 7), "← → ↑ ↓");
  EXPECT_EQ(h.fg(24, 1), 12);
  EXPECT_EQ(h.bg(24, 1), 0);
  EXPECT_EQ(h.fg(25, 74), 15);
}

// Of 40 bookings the last 18 fit on rows 4 to 21, so the window at the end starts with 23, and row
// 22 holds the end line or "weiter". PGUP moves 17 lines, which keeps one line in view: 23 goes to
// 6, and the next one stops at 1.
TEST(LedgerScreen, PagingMovesTheWindowEnd) {
  const struct {
    std::string keys;
    std::string firstShown;
    bool endLine;
  } cases[] = {
      {"", "  23", true},           {"UP", "  22", false},
      {"UP DOWN", "  23", true},    {"HOME", "   1", false},
      {"HOME END", "  23", true},   {"PGUP", "   6", false},
      {"PGUP PGUP", "   1", false}, {"HOME PGDN PGDN", "  23", true},
      {"HOME DOWN", "   2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    LedgerRun h(1);
    h.bookSeries(0, 40);
    int account = 0;
    inLedger(h, c.keys, account);
    EXPECT_EQ(h.text(4, 1, 4), c.firstShown);
    EXPECT_EQ(h.text(22, 15, 6) == "E N D ", c.endLine);
    EXPECT_EQ(h.text(22, 20, 6) == "weiter", !c.endLine);
  }
}

// Ten bookings fill rows 4 to 13, so the end line follows directly on row 14 and the double rule
// on row 15.
TEST(LedgerScreen, ShortLedgerDoesNotPage) {
  LedgerRun h(1);
  h.bookSeries(0, 10);
  int account = 0;
  inLedger(h, "PGUP HOME UP PGDN", account);
  EXPECT_EQ(h.text(4, 1, 4), "   1");
  EXPECT_EQ(h.text(14, 15, 8), "E N D S ");
  EXPECT_EQ(h.text(15, 71, 10), "==========");
}

TEST(LedgerScreen, CursorKeysStepThroughAccountsAndTheCallerKeepsTheLast) {
  LedgerRun h(3);
  int account = 2;
  inLedger(h, "RIGHT", account);
  EXPECT_EQ(h.text(1, 1, 9), " 1 Konto ");
  // Set again so that the second script starts from the last account too. From index 2 the keys
  // lead over 0, 1 and 0 to 1.
  account = 2;
  inLedger(h, "RIGHT RIGHT LEFT RIGHT ESC", account);
  EXPECT_EQ(account, 1);
}

TEST(LedgerScreen, CommandsThatNeedBookingsRefuseOnAnEmptyAccount) {
  for (const std::string key : {"g", "P", "x", "S", "a", "l"}) {
    SCOPED_TRACE(key);
    LedgerRun h(1);
    int account = 0;
    inLedger(h, key + " ESC", account);
    // Searches the recorded screens, since the message is no longer on the last one after ESC.
    EXPECT_TRUE(h.shown("Funktioniert nicht ohne Werte"));
    EXPECT_EQ(h.sound().tones.front(), (Tone{2500, 1}));
    EXPECT_EQ(h.sound().pauses, std::vector<int>{1});
  }
}

TEST(LedgerScreen, PreBookingKeyDoesNothingOnAnEmptyAccount) {
  LedgerRun h(1);
  int account = 0;
  inLedger(h, "V", account);
  // One screen for the first key wait and one for the wait after V. A message or dialog in between
  // would add a third.
  EXPECT_EQ(h.display().shots().size(), 2u) << "back at the ledger's key wait at once";
  EXPECT_EQ(h.text(4, 15, 8), "E N D S ");
}

TEST(LedgerScreen, PreBookingKeyOnAFullListShowsBoxOne) {
  LedgerRun h(1);
  // The account needs a booking, as V does nothing on an empty one and the full list would not be
  // reached.
  h.book(0, "01.03.95", 100);
  // 49 orders fill the list, and the count must still be 49 after the refused key.
  for (int i = 0; i < 49; ++i) h.addStanding(0, {"01.05.95", "Auftrag", "B12", -100});
  int account = 0;
  inLedger(h, "v ESC", account);
  EXPECT_TRUE(h.shown("DAUERAUFTRAGSLISTE  VOLL"));
  EXPECT_EQ(h.account(0).standingCount, 49);
}

TEST(LedgerScreen, BookingFromTheLedgerShowsTheNewLine) {
  LedgerRun h(1);
  int account = 0;
  inLedger(h, R"(ENTER "12,50" ENTER ENTER ENTER ENTER "Miete" ENTER ENTER ENTER)", account);
  // The text column is 29 cells wide, "Miete" and 24 blanks. As the first booking it has a balance
  // equal to its amount, and the comma typed in 12,50 appears as a point.
  EXPECT_EQ(h.text(4, 1, 80), "   1│20.03.95│Miete" + std::string(24, ' ') + "│-  │     12.50│" +
                                  std::string(10, ' ') + "│     12.50");
  EXPECT_EQ(h.text(5, 15, 8), "E N D S ");
  EXPECT_EQ(h.text(24, 1, 5), "ENTER") << "the command rows are back";
}

TEST(LedgerScreen, CommentKeyEntersOneLine) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100);
  int account = 0;
  inLedger(h, R"(k ENTER "Notiz" ENTER ENTER)", account);
  ASSERT_EQ(h.lineCount(0), 2);
  EXPECT_EQ(h.line(0, 2).text, "Notiz");
  EXPECT_EQ(h.text(24, 1, 5), "ENTER");
}

TEST(StandingListScreen, ShowsTheSortedListAndStepsOnItsOwnCopy) {
  LedgerRun h(2);
  h.book(0, "01.03.95", 100);
  h.addStanding(0, {"01.06.95", "Spaet", "A12", -100});
  h.addStanding(0, {"01.04.95", "Frueh", "B", -100});
  int account = 0;
  inLedger(h, "d", account);
  // The June order was added first, so the April one on top shows that the list is sorted by date.
  EXPECT_EQ(h.text(4, 15, 5), "Frueh");
  // The last column comes from the key: B gives VB for a pre-booking, A12 gives 12 / Jahr.
  EXPECT_EQ(h.text(4, 72, 5), "   VB");
  EXPECT_EQ(h.text(5, 72, 9), "12 / Jahr");
  EXPECT_EQ(h.text(6, 20, 15), "--  E n d e  --");
  EXPECT_EQ(h.text(25, 2, 51), "ESC = Zurück         L = Löschen         A = Ändern");

  inLedger(h, "d RIGHT", account);
  EXPECT_EQ(h.text(1, 1, 9), " 2 Konto ");
  inLedger(h, "d RIGHT ESC", account);
  // RIGHT moved only the list to account 2. After ESC the ledger still has account 1, and the
  // caller's index stays 0.
  EXPECT_EQ(h.text(1, 1, 9), " 1 Konto ") << "the ledger redraws its own account";
  EXPECT_EQ(account, 0);
}

TEST(StandingListScreen, DeleteAndChangeWorkOnTheList) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100);
  h.addStanding(0, {"01.06.95", "Spaet", "A12", -100});
  h.addStanding(0, {"01.04.95", "Frueh", "B", -100});
  // Entry 1 is Frueh of 01.04.95. Its new date lies after Spaet's 01.06.95, so the two change
  // places.
  h.play(R"(a "1" ENTER "01.07.95" ENTER ENTER ENTER ENTER ENTER)",
         [&](auto& run) { standingListScreen(run, 0); });
  EXPECT_EQ(h.account(0).slot(1).text, "Spaet") << "sorted again after the change";
  EXPECT_EQ(h.account(0).slot(2).date, "01.07.95");
  // Number 1 now means Spaet because of the new order, so Frueh is the entry that remains.
  h.play(R"(l "1" ENTER ENTER ENTER ESC)", [&](auto& run) { standingListScreen(run, 0); });
  ASSERT_EQ(h.account(0).standingCount, 1);
  EXPECT_EQ(h.account(0).slot(1).text, "Frueh");
}

}  // namespace
}  // namespace ksd::test
