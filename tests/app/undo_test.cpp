/*
 * Plays scripted keystrokes through the ledger and accounts screens and checks that undo brings
 * the tables back and redo repeats the step. A test fills a LedgerRun, builds an UndoHistory on
 * its state and then hands the run a pointer to it, in that order, so the set-up bookings do not
 * count as steps. The state is turned into text before and after the plays and the texts are
 * compared, along with step counts and the notice in row 25.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/accounts_list.hpp"
#include "app/ledger_screen.hpp"
#include "model/undo_history.hpp"
#include "store/account_file_writer.hpp"
#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

// Everything of the tables but the work slot, which is scratch.
std::string tablesOf(const RunState& s) {
  std::string out = std::to_string(s.lastAccountIndex) + "\n";
  for (const Account& a : s.accounts) {
    out += a.name + "|" + std::to_string(a.lastSlot) + "|" + std::to_string(a.standingCount) + "|" +
           std::to_string(a.bookingTexts().distinctTexts()) + "\n";
    for (const std::string& t : a.keyTexts) out += t + "|";
    // Runs to slotLimit(), not lastSlot, so slots behind the last booking are compared too and
    // remains left there by an undo are noticed. Slot 0 stays out.
    for (int k = 1; k < a.slotLimit(); ++k) {
      const EntrySlot& e = a.slot(k);
      out += "\n" + e.date + "|" + e.text + "|" + e.key + "|" + std::to_string(e.amount);
    }
    out += "\n";
  }
  return out;
}

std::string fileOf(const RunState& s) {
  // The date is fixed, so two calls on equal tables can be compared byte by byte. EXPECT_TRUE lets
  // the function go on after a failure, hence the second look at written() before the bytes are
  // taken.
  FormattedFile file = formatAccountFile(s, "20.03.95", nullptr);
  EXPECT_TRUE(file.written());
  return file.written() ? std::move(file).bytes() : std::string();
}

// Two accounts with 20 and 3 bookings, a monthly order in the first.
void household(LedgerRun& h) {
  h.state().lastAccountIndex = 1;
  h.bookSeries(0, 20);
  h.book(1, "01.03.95", 5000, "Zinsen");
  h.book(1, "02.03.95", -700, "Gebühr");
  h.book(1, "03.03.95", -100, "Porto");
  h.addStanding(0, EntrySlot{"01.04.95", "Miete", "M12", -98000});
}

// The first account one line short of folding: the next booking folds 50.
void nearlyFull(LedgerRun& h) {
  household(h);
  Account& a = h.account(0);
  while (a.lastSlot < a.slotLimit() - 2) h.book(0, "10.03.95", -100, "Kaffee");
}

struct Case {
  const char* name;
  std::function<void(LedgerRun&)> setUp;
  const char* keys;  // in the ledger of the first account
  // Compared as a prefix of row 25, from its second character on. The fold case stops before the
  // booking number, which depends on the slot limit.
  const char* notice;
};

void inLedger(ksd::Run& run) {
  // ledgerScreen takes the account by reference and can change it. A fresh local makes each play
  // through this function start in the first account.
  int account = 0;
  ledgerScreen(run, account);
}

TEST(Undo, EachStepComesBackExactlyAndGoesAgain) {
  // household leaves 20 bookings in the first account, so one added by the keys is reported as Nr.
  // 21. In the range case the typed "-3" means 1 to 3.
  const Case cases[] = {
      {"booking", household, R"(ENTER "-12,50" ENTER ENTER ENTER ENTER "Brot" ENTER ENTER ENTER)",
       "Rückgängig: Buchung Nr. 21  Brot  -12.50"},
      {"transfer", household,
       R"(ENTER "-100" ENTER ENTER ENTER ENTER "Sparen#" ENTER "2" ENTER ENTER ENTER)",
       "Rückgängig: Buchung Nr. 21  # Sparen  -100.00"},
      {"fold by a full account", nearlyFull,
       R"(ENTER "-1" ENTER ENTER ENTER ENTER "Tee" ENTER ENTER ENTER)", "Rückgängig: Buchung Nr. "},
      {"change with a date move", household,
       R"(A "5" ENTER "01.01.95" ENTER DEL "Neu" ENTER ENTER "-7" ENTER ENTER)",
       "Rückgängig: Änderung Nr. 5  Neu  -7.00"},
      {"delete one", household, R"(L "2" ENTER ENTER ENTER)",
       "Rückgängig: Löschen Nr. 2  Zeile 2  2.00"},
      {"delete a range", household, R"(L "-3" ENTER ENTER)", "Rückgängig: Löschen Nr. 1 bis 3"},
      {"swap", household, R"(F "3" ENTER "4" ENTER ENTER)", "Rückgängig: Tausch Nr. 3 und 4"},
      {"standing entry added", household,
       R"(V "-30" ENTER "01.05.95" ENTER ENTER "12" ENTER "Abo" ENTER ENTER ENTER)",
       "Rückgängig: Dauerauftrag  Abo  -30.00"},
      {"standing order booked at once", household,
       R"(ENTER "-30" ENTER "15.01.95" ENTER ENTER "12" ENTER "Abo" ENTER ENTER ENTER)",
       "Rückgängig: Dauerauftrag  Abo  -30.00"},
      {"standing entry changed", household,
       R"(D A "1" ENTER "01.06.95" ENTER ENTER ENTER ENTER ENTER ESC)",
       "Rückgängig: Änderung Dauerauftrag Nr. 1  Miete  -980.00"},
      {"standing entry deleted", household, R"(D L "1" ENTER ENTER ENTER ESC)",
       "Rückgängig: Löschen Dauerauftrag Nr. 1  Miete  -980.00"},
      {"key text", household, R"(T A "Miete" ENTER ENTER)", "Rückgängig: Tastentext A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LedgerRun h;
    c.setUp(h);
    UndoHistory history(h.state());
    h.run().history = &history;
    const std::string before = tablesOf(h.state());
    const std::string beforeFile = fileOf(h.state());

    h.play(c.keys, inLedger);
    const std::string after = tablesOf(h.state());
    // A script that changed nothing would let the comparisons below hold by themselves, so the
    // test stops here.
    ASSERT_NE(after, before);
    // One step, even where the keys write to two accounts or fold 50 bookings.
    EXPECT_EQ(history.undoSteps(), 1u);

    h.play("U", inLedger);
    EXPECT_EQ(tablesOf(h.state()), before);
    const std::string notice = c.notice;
    EXPECT_EQ(h.row(25).substr(1, notice.size()), notice);
    h.play("R", inLedger);
    EXPECT_EQ(tablesOf(h.state()), after);
    // Undoing after the redo shows that redo made the step undoable again. The file's bytes are a
    // second check, independent of what tablesOf prints.
    h.play("U", inLedger);
    EXPECT_EQ(fileOf(h.state()), beforeFile);
  }
}

TEST(Undo, AccountNamesAndNewAccountsToo) {
  LedgerRun h;
  household(h);
  UndoHistory history(h.state());
  h.run().history = &history;
  const std::string before = tablesOf(h.state());
  // Rename account 1, open a third account, then delete account 1.
  h.play(R"(ENTER "Giro" ENTER DOWN DOWN ENTER "Neu" ENTER L ENTER ESC)",
         [](ksd::Run& run) { accountsList(run); });
  // The index went from 1 to 2 with the new account and back to 1 with the deletion, which also
  // moved the old second account to index 0.
  ASSERT_EQ(h.state().lastAccountIndex, 1);
  ASSERT_EQ(h.account(0).name, "Konto 2");
  EXPECT_EQ(history.undoSteps(), 3u);
  h.play("U", inLedger);
  EXPECT_EQ(h.account(0).name, "Giro");
  EXPECT_EQ(h.state().lastAccountIndex, 2);
  // Undoing the new account while its ledger is shown shows the last one left.
  int shown = 2;
  // The undo removes the account at index 2 while it is shown. ledgerScreen writes the
  // replacement, index 1, back through the reference; the screen counts from 1 and prints 2.
  h.play("U", [&](ksd::Run& run) { ledgerScreen(run, shown); });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(h.row(1).substr(0, 9), " 2 Konto ");
  h.play("U", inLedger);
  EXPECT_EQ(tablesOf(h.state()), before);
  const std::string notice = "Rückgängig: Kontobezeichnung Nr. 1";
  EXPECT_EQ(h.row(25).substr(1, notice.size()), notice);
}

// Undone in one account's ledger and redone in another's: the notice names
// the account whose line number it gives.
TEST(Undo, ANoticeShownInAnotherAccountNamesTheStepsAccount) {
  LedgerRun h;
  household(h);
  UndoHistory history(h.state());
  h.run().history = &history;
  h.play(R"(ENTER "-1" ENTER ENTER ENTER ENTER "Eins" ENTER ENTER ENTER)", inLedger);
  h.play("U", inLedger);
  const std::string undone = "Rückgängig: Buchung Nr. 21  Eins  -1.00";
  EXPECT_EQ(h.row(25).substr(1, undone.size()), undone);
  // Index 1, while the step belongs to index 0. The redo notice therefore gains "Konto 1", which
  // the undo in the step's own ledger did without.
  int second = 1;
  h.play("R", [&](ksd::Run& run) { ledgerScreen(run, second); });
  const std::string notice = "Wiederholt: Konto 1  Buchung Nr. 21  Eins  -1.00";
  EXPECT_EQ(h.row(25).substr(1, notice.size()), notice);
}

TEST(Undo, StepsGoBackInOrderAndANewStepEndsRedo) {
  LedgerRun h;
  household(h);
  UndoHistory history(h.state());
  h.run().history = &history;
  const std::string start = tablesOf(h.state());
  h.play(R"(ENTER "-1" ENTER ENTER ENTER ENTER "Eins" ENTER ENTER "-2" ENTER ENTER ENTER ENTER )"
         R"("Zwei" ENTER ENTER ENTER)",
         inLedger);
  EXPECT_EQ(history.undoSteps(), 2u);  // every confirmed booking is a step
  h.play("U", inLedger);
  EXPECT_EQ(h.line(0, h.lineCount(0)).text, "Eins");
  h.play("U", inLedger);
  EXPECT_EQ(tablesOf(h.state()), start);

  // Nothing left: the warning tone, and row 25 keeps the command keys.
  const size_t tones = h.sound().tones.size();
  h.play("U", inLedger);
  ASSERT_EQ(h.sound().tones.size(), tones + 1);
  EXPECT_EQ(h.sound().tones.back(), (Tone{1000, 1}));
  EXPECT_EQ(h.row(25).substr(0, 14), "ESC=Hauptmenü");

  // Brings back "Eins" alone, so "Zwei" still waits for redo when "Drei" is booked. The new step
  // empties the redo list, the next R finds nothing, and the ledger ends with "Eins", "Drei".
  h.play("R", inLedger);
  h.play(R"(ENTER "-3" ENTER ENTER ENTER ENTER "Drei" ENTER ENTER ENTER)", inLedger);
  EXPECT_EQ(history.redoSteps(), 0u);
  h.play("R", inLedger);
  EXPECT_EQ(h.line(0, h.lineCount(0)).text, "Drei");
  EXPECT_EQ(h.line(0, h.lineCount(0) - 1).text, "Eins");
}

}  // namespace
}  // namespace ksd::test
