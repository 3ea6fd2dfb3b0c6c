/*
 * Drives the accounts list with scripted keys on a headless run, then checks the screen cells or
 * the account data left behind. A test first names its accounts, which also sets the last index,
 * and then runs the list until the keys are used up. A script that stops inside a prompt leaves
 * that prompt on screen for checking; one that goes on to ENTER or ESC shows what was stored or
 * kept.
 */
#include "app/accounts_list.hpp"

#include <gtest/gtest.h>

#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Fills the accounts from index 0 and sets the last index to match: two names give 1. The run must
// have room for as many accounts as there are names.
void nameAccounts(HeadlessRun& h, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* n : names) h.state().account(i++).name = n;
  h.state().lastAccountIndex = i - 1;
}

void runList(HeadlessRun& h) {
  h.runUntilKeysEnd([](ksd::Run& run) { accountsList(run); });
}

TEST(AccountsList, DrawsTheAccountsAndTheirCommands) {
  // With no keys the list is only drawn. Room for five accounts gives rows 9..13, so number 5
  // stands on row 13 although only two accounts are named.
  HeadlessRun h("", 5);
  nameAccounts(h, {"GIRO", "SPARBUCH"});
  runList(h);
  EXPECT_EQ(h.text(7, 9, 39), "Nr.     K o n t o b e z e i c h n u n g");
  EXPECT_EQ(h.fg(7, 9), 0);
  EXPECT_EQ(h.bg(7, 9), 7);
  EXPECT_EQ(h.text(13, 8, 2), " 5");
  EXPECT_EQ(h.fg(13, 8), 14);
  EXPECT_EQ(h.text(10, 17, 8), "SPARBUCH");
  EXPECT_EQ(h.fg(10, 17), 4);
  EXPECT_EQ(h.text(20, 9, 51), "Kontobezeichnung  ändern     1  -  2   +  > ENTER <");
  EXPECT_EQ(h.text(21, 9, 51), "Neues  Konto  eröffnen             3   +  > ENTER <");
  EXPECT_EQ(h.text(22, 9, 50), "Konto  löschen               1  -  2   +   >  L  <");
  EXPECT_EQ(h.fg(21, 9), 1);
  EXPECT_EQ(h.text(25, 6, 69),
            "ESC  =  H a u p t m e n u e           Mit  Cursor - Tasten  auswählen");
  EXPECT_EQ(h.fg(25, 6), 12);
  EXPECT_EQ(h.bg(25, 1), 0);
  // Row 1 selected: ">", 50 blanks, "<" in 12 on 0, the name in 11.
  EXPECT_EQ(h.text(9, 16, 1), ">");
  EXPECT_EQ(h.text(9, 67, 1), "<");
  EXPECT_EQ(h.fg(9, 16), 12);
  EXPECT_EQ(h.bg(9, 40), 0);
  EXPECT_EQ(h.fg(9, 17), 11);
}

TEST(AccountsList, OneAccountOfOneShowsNeitherCreateNorDelete) {
  // The only place is taken, so there is no free row to create in, and a sole account cannot be
  // deleted.
  HeadlessRun h("", 1);
  nameAccounts(h, {"GIRO"});
  runList(h);
  EXPECT_EQ(h.text(21, 9, 20), std::string(20, ' '));
  EXPECT_EQ(h.text(22, 9, 20), std::string(20, ' '));
}

TEST(AccountsList, CursorReachesTheAccountsAndTheFirstFreeRow) {
  // Two names occupy rows 9 and 10, and row 11 is the first free one. The selection wraps over
  // these three rows: a third DOWN returns to 9, and UP from 9 goes to 11.
  for (auto [keys, row] : {std::pair{"DOWN DOWN", 11}, {"DOWN DOWN DOWN", 9}, {"UP", 11}}) {
    HeadlessRun h(keys, 5);
    nameAccounts(h, {"GIRO", "SPARBUCH"});
    runList(h);
    for (int r = 9; r <= 13; ++r)
      EXPECT_EQ(h.text(r, 16, 1), r == row ? ">" : " ") << keys << " row " << r;
  }
}

TEST(AccountsList, NamingTheFirstFreeRowCreatesTheAccount) {
  // Two DOWNs reach index 2, the free row. The typed name loses its leading blanks, and the last
  // index grows from 1 to 2.
  HeadlessRun h("DOWN DOWN ENTER \"  Drittes\" ENTER ESC", 5);
  nameAccounts(h, {"GIRO", "SPARBUCH"});
  runList(h);
  EXPECT_EQ(h.state().lastAccountIndex, 2);
  EXPECT_EQ(h.state().account(2).name, "Drittes");
  EXPECT_EQ(h.state().account(2).lastSlot, 0);
}

TEST(AccountsList, RenameShowsThePromptAndEmptyInputKeepsTheName) {
  // The keys stop after the first ENTER, so the prompt and the field colours can be checked while
  // the rename is still open.
  HeadlessRun h("ENTER", 5);
  nameAccounts(h, {"GIRO"});
  runList(h);
  EXPECT_EQ(h.text(21, 17, 47), "KONTOBEZEICHNUNG  eingeben  ( max. 50 Zeichen )");
  EXPECT_EQ(h.fg(9, 16), 4);
  EXPECT_EQ(h.bg(9, 16), 11);
  EXPECT_EQ(h.fg(9, 17), 0);
  // The second run opens the field again, confirms it empty and leaves with ESC.
  h.setKeys("ENTER ENTER ESC");
  runList(h);
  EXPECT_EQ(h.state().account(0).name, "GIRO");
  EXPECT_EQ(h.state().lastAccountIndex, 0);
}

TEST(AccountsList, RenameFieldShowsExactlyWhatWillBeStored) {
  HeadlessRun h("DOWN ENTER \"Tag\"", 5);
  nameAccounts(h, {"Giro", "Sparbuch"});
  runList(h);
  // The 52 cells are the two markers plus a field of 50: three letters and 47 blanks. The old name
  // is longer than the new one, so any leftover letters would show here.
  EXPECT_EQ(h.text(10, 16, 52), ">Tag" + std::string(47, ' ') + "<");

  const std::string longName = "DOWN ENTER \"" + std::string(60, 'x') + "\"";
  // This script has no closing ENTER, so the field is seen while open; the next run adds ENTER to
  // compare the stored name with it.
  HeadlessRun typing(longName, 5);
  nameAccounts(typing, {"Giro", "Sparbuch"});
  runList(typing);
  EXPECT_EQ(typing.text(10, 16, 52), ">" + std::string(50, 'x') + "<");
  HeadlessRun stored(longName + " ENTER ESC", 5);
  nameAccounts(stored, {"Giro", "Sparbuch"});
  runList(stored);
  EXPECT_EQ(stored.state().account(1).name, std::string(50, 'x'));
}

TEST(AccountsList, TypedNamesAreCleanedAndCut) {
  struct Case {
    std::string input, name;
  } cases[] = {{"  Konto", "Konto"},
               {"a,b,c", "a.b,c"},
               {"Kasse \"Bar\"", "Kasse 'Bar'"},
               {std::string(60, 'x'), std::string(50, 'x')},
               {"\x01\x1f  X", "X"},
               {"   ", ""}};
  // Without quotes only the first comma changes, so "a,b,c" keeps its second one. Control
  // characters ahead of the name go along with the blanks, and 60 characters are cut to 50.
  for (const Case& c : cases) EXPECT_EQ(accountNameFromInput(c.input), c.name) << c.input;
}

// Marks every kind of content with the account's own name and count, so that anything left behind
// by a move can be told apart. Bookings start at slot 51, after the carry-forward in slot 50: 3
// bookings give a last slot of 53.
void fillAccount(Account& a, const std::string& name, int bookings) {
  a.name = name;
  a.standingCount = 1;
  a.slot(1).text = name + " Dauerauftrag";
  a.slot(50).amount = 100 * bookings;
  a.lastSlot = 50 + bookings;
  for (int s = 51; s <= a.lastSlot; ++s) a.slot(s).text = name;
  a.keyTexts[3] = name + " D";
}

TEST(AccountsList, DeletingMovesTheLaterAccountsDownWithEverything) {
  // The first run ends at the question, so its text can be checked before anything is deleted. The
  // second run asks again and confirms.
  HeadlessRun h("DOWN L", 4);
  RunState& s = h.state();
  for (int i = 0; i < 4; ++i) fillAccount(s.account(i), "K" + std::to_string(i + 1), i + 1);
  s.lastAccountIndex = 3;
  runList(h);
  EXPECT_EQ(h.text(21, 20, 39), "Konto   Nr.  2   wirklich  löschen   ??");
  EXPECT_EQ(h.fg(21, 20), 1);
  EXPECT_EQ(h.text(23, 20, 38), "> ESC <  =  Nein      > ENTER <  =  Ja");
  h.setKeys("DOWN L ENTER ESC");
  runList(h);
  ASSERT_EQ(s.lastAccountIndex, 2);
  for (int i = 1; i <= 2; ++i) {
    const Account& a = s.account(i);
    // With index 1 removed, K3 moves to index 1 and K4 to index 2, hence i + 2. K3 brought 3
    // bookings, so its last slot is 50 + 1 + 2 = 53.
    const std::string name = "K" + std::to_string(i + 2);
    EXPECT_EQ(a.name, name);
    EXPECT_EQ(a.lastSlot, 50 + i + 2);
    EXPECT_EQ(a.slot(1).text, name + " Dauerauftrag");
    EXPECT_EQ(a.lastLine().text, name);
    EXPECT_EQ(a.keyTexts[3], name + " D");
    EXPECT_EQ(a.slotLimit(), s.slotLimit);
  }
  // The place vacated at the end must be as empty as a new one but keep its slot limit, or old
  // data would reappear in the next account created there.
  const Account& freed = s.account(3);
  EXPECT_EQ(freed.name, "");
  EXPECT_EQ(freed.lastSlot, 0);
  EXPECT_EQ(freed.standingCount, 0);
  EXPECT_EQ(freed.slot(1).text, "");
  EXPECT_EQ(freed.slot(50).amount, 0);
  EXPECT_EQ(freed.keyTexts[3], "");
  EXPECT_EQ(freed.slotLimit(), s.slotLimit);
}

TEST(AccountsList, DeleteNeedsTwoAccountsAnExistingRowAndEnter) {
  struct Case {
    const char* keys;
    std::initializer_list<const char*> names;
  } cases[] = {{"L ESC", {"GIRO"}},                    // only one account
               {"DOWN DOWN L ESC", {"GIRO", "SPAR"}},  // the free row
               {"L x ESC", {"GIRO", "SPAR"}},          // not confirmed
               {"DOWN l ESC ESC", {"GIRO", "SPAR"}}};  // ESC keeps it too
  for (const Case& c : cases) {
    HeadlessRun h(c.keys, 5);
    nameAccounts(h, c.names);
    // Taken before the run, since the cases start with different numbers of accounts.
    const int last = h.state().lastAccountIndex;
    runList(h);
    EXPECT_EQ(h.state().lastAccountIndex, last) << c.keys;
    EXPECT_EQ(h.state().account(0).name, "GIRO") << c.keys;
  }
}

}  // namespace
}  // namespace ksd
