/*
 * Apart from the first test, this drives a whole program run with scripted keys and fixture files,
 * and checks what follows when a file does not fit the tables. The run leaves a new command line
 * in restarts: the letter after the date gives the account count (A is 1, J is 10), and the next
 * character tells which list entry to open at once, ` for none and a for the first. For accounts
 * with too many slots the proposal agrees with accountCountForSlot.
 */
#include "app/refused_load_dialog.hpp"

#include <gtest/gtest.h>

#include "account_fixtures.hpp"
#include "program_session.hpp"

namespace ksd {
namespace {

using test::FixtureAccount;
using test::plainAccountFile;
using test::ProgramSession;

TEST(RefusedLoad, ProposesTheLargestCountWhoseTablesHoldTheSlot) {
  // The slots sit on both sides of the limits: 3048 still fits two accounts, 3049 only one. A
  // result of 0 means that not even a single account holds the slot, as with 5049.
  struct Case {
    int slot, count;
  } cases[] = {{1049, 9}, {1100, 9}, {1148, 9}, {1149, 8}, {2100, 3},
               {3048, 2}, {3049, 1}, {5048, 1}, {5049, 0}, {1048, 10}};
  for (const Case& c : cases) EXPECT_EQ(accountCountForSlot(c.slot), c.count) << c.slot;
}

// The accounts have no bookings, so only their number can cause a refusal.
std::vector<FixtureAccount> accounts(int n) {
  std::vector<FixtureAccount> list;
  for (int i = 1; i <= n; ++i) list.push_back({"KONTO " + std::to_string(i), 0});
  return list;
}

TEST(RefusedLoad, TooManyAccountsShowsBothCountsAndRestartsOpeningTheFile) {
  ProgramSession p("ENTER ENTER");
  p.dir().write("VIER.KTO", plainAccountFile(accounts(4)));
  p.run("020.03.95C` C:\\");
  ASSERT_GE(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95Da C:\\");
  const ScreenShot* box = nullptr;
  for (const ScreenShot& s : p.shots())
    if (rowText(s.page, 12).find("Diese Datei enthält mehr als") != std::string::npos) box = &s;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(test::shotText(*box, 13, 27, 10), " 3  Konten");
  EXPECT_EQ(test::shotText(*box, 13, 48, 5), "( 4 )");
  // The proposal fills the box's field as a number is printed: "KSD 4 ".
  EXPECT_EQ(test::shotText(*box, 15, 36, 9), "> KSD 4 <");
  EXPECT_EQ(box->page[12][26].fg, 14);
  // The restart opened the file at once with four accounts.
  EXPECT_EQ(p.headless().text(11, 20, 7), "KONTO 4");
}

TEST(RefusedLoad, ADigitChoosesTheCount) {
  // The letter follows the count: 6 gives F, and 0 stands for ten, J. The key x is no digit and
  // keeps the proposal, D for four accounts.
  for (auto [key, letter] : {std::pair{"6", 'F'}, {"0", 'J'}, {"x", 'D'}}) {
    ProgramSession p(std::string("ENTER ") + key);
    p.dir().write("VIER.KTO", plainAccountFile(accounts(4)));
    p.run("020.03.95C` C:\\", 1);
    ASSERT_EQ(p.restarts.size(), 1u) << key;
    EXPECT_EQ(p.restarts[0], std::string("020.03.95") + letter + "a C:\\") << key;
  }
}

TEST(RefusedLoad, TooManySlotsShowsTheBookingsPerAccount) {
  ProgramSession p("ENTER ENTER");
  // The fixture's number is the last slot, 50 above the number of bookings, so 2150 shows as 2100.
  // Letter J starts with ten accounts, whose slots end at 1048; three is the largest count that
  // holds slot 2150.
  p.dir().write("GROSS.KTO", plainAccountFile({{"GROSS", 2150}}));
  p.run("020.03.95J` C:\\", 1);
  ASSERT_EQ(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95Ca C:\\");
  const ScreenShot& box = p.shots().back();
  EXPECT_EQ(test::shotText(box, 13, 27, 17), " 1000 Buch./Konto");
  EXPECT_EQ(test::shotText(box, 13, 46, 8), "( 2100 )");
  EXPECT_EQ(test::shotText(box, 15, 38, 6), "KSD 3 ");
}

TEST(RefusedLoad, PreviewSurvivesTheRestart) {
  ProgramSession p("F8 \"31.12.95\" ENTER ENTER");
  p.dir().write("VIER.KTO", plainAccountFile(accounts(4)));
  p.run("020.03.95C` C:\\", 1);
  ASSERT_EQ(p.restarts.size(), 1u);
  // Flag 1 and the preview date take the place of 0 and 20.03.95, so the restarted program is in
  // preview again.
  EXPECT_EQ(p.restarts[0], "131.12.95Da C:\\");
}

// Files that no setting holds must end on the file list, not in a loop of
// refusals: more than 5000 bookings, or three accounts of which one needs
// the slots of a single-account setting.
TEST(RefusedLoad, FileThatNoSettingHoldsEndsOnTheFileList) {
  struct Case {
    const char* name;
    std::vector<FixtureAccount> accounts;
    const char* commandLine;
  } cases[] = {
      {"more than 5000 bookings", {{"RIESIG", 5100}}, "020.03.95A` C:\\"},
      {"three accounts, one with 3050 bookings",
       {{"A", 0}, {"B", 3100}, {"C", 0}},
       "020.03.95C` C:\\"},
  };
  for (const Case& c : cases) {
    ProgramSession p("ENTER ENTER");
    p.dir().write("X.KTO", plainAccountFile(c.accounts));
    p.run(c.commandLine);
    ASSERT_EQ(p.restarts.size(), 1u) << c.name;
    // Letter A gives the most slots per account, and ` opens nothing, so the same file is not
    // refused once more. For slot 5100 accountCountForSlot has only 0 to offer, yet the box
    // proposes 1.
    EXPECT_EQ(p.restarts[0], "020.03.95A` C:\\") << c.name;
    EXPECT_TRUE(p.shown("KSD 1 ", 15)) << c.name;
    // The keys ran out on the selection screen, entry 1 selected.
    EXPECT_EQ(p.headless().text(9, 14, 14), " X       .KTO ") << c.name;
    EXPECT_EQ(p.headless().bg(9, 14), 0) << c.name;
  }
}

}  // namespace
}  // namespace ksd
