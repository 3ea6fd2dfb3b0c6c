/*
 * Types amounts into enterAmount in a headless run and checks the returned number, the echo on the
 * screen and the tones. The result is in hundredths unless a test calls useWholeUnits. The
 * arguments 24 and 40 are the row and column of the input, and the echo appears on the row above.
 */
#include "ledger/amount_input.hpp"

#include <gtest/gtest.h>

#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

void useWholeUnits(HeadlessRun& h) {
  h.state().amountScale = 1;
}

TEST(EnterAmount, ReadsCommaOrPointAndAMinusAnywhere) {
  // Text that is no number counts as 0 and makes no tone. 999999.99 reaches the limit of 99999999
  // hundredths.
  struct Case {
    const char* keys;
    int64_t amount;
  } cases[] = {
      {"\"12,50\" ENTER", 1250},
      {"\"-12.50\" ENTER", -1250},
      {"\"12.50-\" ENTER", -1250},
      {"\"12,50 -\" ENTER", -1250},
      {"ENTER", 0},
      {"\"abc\" ENTER", 0},
      {"\"999999.99\" ENTER", 99999999},
  };
  for (const Case& c : cases) {
    HeadlessRun h(c.keys);
    EXPECT_EQ(enterAmount(h.run(), 24, 40), c.amount) << c.keys;
    EXPECT_TRUE(h.sound().tones.empty()) << c.keys;
  }
}

TEST(EnterAmount, EchoColumnAndColourTellTheSign) {
  HeadlessRun credit("\"12,50\" ENTER");
  enterAmount(credit.run(), 24, 40);
  EXPECT_EQ(credit.text(23, 49, 10), "     12.50");
  EXPECT_EQ(credit.fg(23, 55), 0);
  EXPECT_EQ(credit.bg(23, 55), 7);

  // A debit is echoed without its minus; column 60 instead of 49 and another colour show the sign.
  HeadlessRun debit("\"-12,50\" ENTER");
  enterAmount(debit.run(), 24, 40);
  EXPECT_EQ(debit.text(23, 60, 10), "     12.50");
  EXPECT_EQ(debit.fg(23, 66), 4);
  EXPECT_EQ(debit.text(23, 49, 10), std::string(10, ' '));

  // Zero is echoed in the credit column.
  HeadlessRun empty("ENTER");
  enterAmount(empty.run(), 24, 40);
  EXPECT_EQ(empty.text(23, 49, 10), "      0.00");
}

TEST(EnterAmount, PromptAndInputColumn) {
  HeadlessRun h("\"5\" ENTER");
  enterAmount(h.run(), 24, 40);
  EXPECT_EQ(h.text(24, 1, 41), "    Betrag   ( Ausgaben = -xx.xx )     5 ");
  EXPECT_EQ(h.fg(24, 40), 11);
  EXPECT_EQ(h.bg(24, 40), 0);
}

TEST(EnterAmount, TooLargeShowsTheNumberTooLargeBoxAndAsksAgain) {
  // 1000000 would be 100000000 hundredths, one above the limit. The box takes no key for itself:
  // the 7 is already the new amount.
  HeadlessRun h("\"1000000\" ENTER \"7\" ENTER");
  EXPECT_EQ(enterAmount(h.run(), 24, 40), 700);
  EXPECT_EQ(h.sound().tones, (std::vector<Tone>{{2500, 1}, {1500, 1}}));
  EXPECT_NE(h.shotRow(11).find("Die Zahl ist zu groß"), std::string::npos);
  EXPECT_TRUE(h.sound().pauses.empty());
}

TEST(EnterAmount, WholeUnitsLimitAndRounding) {
  // The limit applies to the stored number, so whole units also end at 99999999. One refusal makes
  // two tones.
  struct Case {
    const char* keys;
    int64_t amount;
    size_t tones;
  } cases[] = {
      {"\"99999999\" ENTER", 99999999, 0},
      {"\"100000000\" ENTER \"1\" ENTER", 1, 2},
      {"\"12,50\" ENTER", 12, 0},  // the half goes to the even neighbour
      {"\"13,50\" ENTER", 14, 0},
  };
  for (const Case& c : cases) {
    HeadlessRun h(c.keys);
    useWholeUnits(h);
    EXPECT_EQ(enterAmount(h.run(), 24, 40), c.amount) << c.keys;
    EXPECT_EQ(h.sound().tones.size(), c.tones) << c.keys;
  }
}

}  // namespace
}  // namespace ksd
