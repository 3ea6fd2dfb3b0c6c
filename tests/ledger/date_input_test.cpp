/*
 * Feeds scripted keys to enterDate through a HeadlessRun and checks both the date it returns and
 * what it leaves behind: the echo, the prompt, the help boxes and the tones. Each run starts from
 * the working date 20.03.95, and the DateRule passed in decides on which side of that day a date
 * must lie. A refused date is asked again, so one script can hold several attempts; it has to end
 * with a date the rule accepts.
 */
#include "ledger/date_input.hpp"

#include <gtest/gtest.h>

#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Working date and default 20.03.95, as the headless run sets it.
TEST(EnterDate, CompletesWhatIsTypedAndEchoesOnRow23) {
  struct Case {
    const char* keys;
    DateRule rule;
    const char* date;
  } cases[] = {
      {"\"0703\" ENTER", DateRule::NotAfterWorkingDate, "07.03.95"},
      {"\"7\" ENTER", DateRule::NotAfterWorkingDate, "07.03.95"},
      {"\"07-03-94\" ENTER", DateRule::NotAfterWorkingDate, "07.03.94"},
      {"\" 07,03,94 \" ENTER", DateRule::NotAfterWorkingDate, "07.03.94"},
      {"ENTER", DateRule::NotAfterWorkingDate, "20.03.95"},
      {"\"23\" ENTER", DateRule::AfterWorkingDate, "23.03.95"},
  };
  for (const Case& c : cases) {
    HeadlessRun h(c.keys);
    // Missing parts are filled in from 20.03.95: "7" becomes 07.03.95, while "0703" gives day and
    // month and lacks only the year.
    EXPECT_EQ(enterDate(h.run(), c.rule, 24, "20.03.95"), c.date) << c.keys;
    EXPECT_EQ(h.text(23, 6, 8), c.date) << c.keys;
    EXPECT_EQ(h.fg(23, 6), 5);
    EXPECT_EQ(h.bg(23, 6), 7);
    EXPECT_TRUE(h.sound().tones.empty()) << c.keys << ": no box on the first attempt";
  }
}

TEST(EnterDate, PromptOnABlankedRowInCyanOnBlack) {
  HeadlessRun h("ENTER");
  enterDate(h.run(), DateRule::NotAfterWorkingDate, 24, "20.03.95");
  const auto& shot = h.display().shots().front();
  EXPECT_EQ(rowText(shot.page, 24), "     Datum   ( tt.mm.jj )  " + std::string(53, ' '));
  EXPECT_EQ(h.fg(24, 6), 11);
  EXPECT_EQ(h.bg(24, 1), 0);
  EXPECT_EQ(shot.cursorRow, 24);
  // The prompt takes 27 columns, so the input begins in column 28.
  EXPECT_EQ(shot.cursorCol, 28);
}

TEST(EnterDate, RefusedDateShowsTheHelpBoxDuringTheNextAttempt) {
  HeadlessRun h("\"23\" ENTER \"7.3.94\" ENTER \"29.02.92\" ENTER");
  EXPECT_EQ(enterDate(h.run(), DateRule::NotAfterWorkingDate, 24, "20.03.95"), "29.02.92");
  const auto& shots = h.display().shots();
  ASSERT_GE(shots.size(), 4u);
  // Keys 1..3 answer the first attempt, which has no box; the date help box (top row 6)
  // stays while the next date is typed, and beeps at each refusal.
  EXPECT_EQ(rowText(shots[2].page, 7).find("Datum bitte 6 stellig"), std::string::npos);
  EXPECT_NE(rowText(shots[3].page, 7).find("Datum bitte 6 stellig   230794"), std::string::npos);
  EXPECT_NE(rowText(shots.back().page, 7).find("Datum bitte 6 stellig"), std::string::npos);
  // Two refusals, 23.03.95 and 7.3.94, give two tone pairs; 29.02.92 is a real leap day and passes
  // silently.
  EXPECT_EQ(h.sound().tones, (std::vector<Tone>{{2500, 1}, {1500, 1}, {2500, 1}, {1500, 1}}));
}

TEST(EnterDate, DateNotAfterTodayShowsTheAfterTodayBoxForFutureEntries) {
  // ENTER offers 20.03.95 itself, which is refused because the rule demands a later day; 21.03.95
  // is the first to pass.
  HeadlessRun h("ENTER \"21\" ENTER");
  EXPECT_EQ(enterDate(h.run(), DateRule::AfterWorkingDate, 24, "20.03.95"), "21.03.95");
  EXPECT_NE(h.shotRow(11).find("DATUM  muß größer  HEUTE  sein"), std::string::npos);
}

TEST(EnterDate, PreviewModeTakesAnyValidDateForLedgerLines) {
  HeadlessRun h("\"23\" ENTER");
  // Lifts the upper limit: 23.03.95 lies after the working date and still passes.
  h.state().previewMode = true;
  EXPECT_EQ(enterDate(h.run(), DateRule::NotAfterWorkingDate, 24, "20.03.95"), "23.03.95");
}

TEST(EnterDate, ShortDefaultStillLetsTheUserLeave) {
  HeadlessRun h("\"12\" ENTER");
  EXPECT_EQ(enterDate(h.run(), DateRule::NotAfterWorkingDate, 24, ""), "12.03.95");
}

TEST(EnterDate, ControlKeysNeverReachTheDate) {
  HeadlessRun h("\"07\" TAB F1 \".03.94\" ENTER");
  EXPECT_EQ(enterDate(h.run(), DateRule::NotAfterWorkingDate, 24, "20.03.95"), "07.03.94");
}

}  // namespace
}  // namespace ksd
