/*
 * Checks the layout, colours, waiting and sound of the message boxes. The first two tests work on
 * the column formula and the catalogue alone; the others show a box on a headless run and read the
 * drawing page, the recorded screens, the pauses and the tones. Positions count from 1, and the
 * frame spans columns 20 to 61.
 */
#include "ui/message_box.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// n counts pieces, not bytes: 40 double lines are 40 cells but 120 bytes, which std::string(40, c)
// could not build from one char.
std::string repeat(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(MessageBox, LinesAreCentredAroundColumn41WithHalvesToEven) {
  struct Case {
    // The column is 41 minus half the length, with halves going to the even number: 25 gives 28.5
    // and 27 gives 27.5, and both become 28.
    int length, column;
  } cases[] = {{24, 29}, {25, 28}, {27, 28}, {26, 28}, {30, 26}, {0, 41}, {40, 21}};
  for (const Case& c : cases)
    EXPECT_EQ(messageLineColumn(c.length), c.column) << "length " << c.length;
}

TEST(MessageBox, EveryLineFitsInsideTheFrame) {
  for (const MessageBoxDef& def : messageBoxCatalogue()) {
    const int n = static_cast<int>(def.box);
    // Addresses are compared, not contents: of two entries for one box the lookup can return only
    // one, so the other fails here.
    EXPECT_EQ(messageBoxDef(def.box), &def) << "box " << n << " is listed twice";
    for (const MessageLine& line : def.lines) {
      int len = static_cast<int>(line.text.size());
      EXPECT_LE(len, 40) << "box " << n;
      // The inside of the frame is columns 21 to 60. A line of 40 starts at 21 and ends at 60,
      // filling it exactly.
      EXPECT_GE(messageLineColumn(len), 21) << "box " << n;
      EXPECT_LE(messageLineColumn(len) + len - 1, 60) << "box " << n;
    }
  }
  EXPECT_EQ(messageBoxDef(Box::Unlisted), nullptr);
}

TEST(MessageBox, DrawsFrameTextsAndColoursOfTheDefinition) {
  HeadlessRun h;
  showMessageBox(h.run(), Box::DateAfterToday);  // 13 on 4 from row 10, one line in 12
  EXPECT_EQ(h.text(10, 20, 42), "╔" + repeat("═", 40) + "╗");
  EXPECT_EQ(h.text(11, 20, 42), "║     DATUM  muß größer  HEUTE  sein     ║");
  EXPECT_EQ(h.text(12, 20, 1), "╚");
  EXPECT_EQ(h.text(12, 61, 1), "╝");
  EXPECT_EQ(h.fg(11, 20), 13);
  // The text has 30 cells and starts at 41 - 15 = 26, so this is the first cell in the line's
  // colour instead of the frame's.
  EXPECT_EQ(h.fg(11, 26), 12);
  EXPECT_EQ(h.bg(11, 26), 4);
  EXPECT_EQ(h.bg(11, 21), 4);
  // The box ends with row 12, so the row below must stay blank.
  EXPECT_EQ(h.text(13, 20, 1), " ");
}

TEST(MessageBox, EmptyLinesAndUmlautsCountOneCellEach) {
  HeadlessRun h;
  showMessageBox(h.run(), Box::RepetitionsHelp);
  // The 27 characters between the blanks fill columns 28 to 54. Counting ä and ß as two each would
  // move the line to the left.
  EXPECT_EQ(h.text(6, 26, 31), "  Regelmäßige  Wiederholungen  ");
  EXPECT_EQ(h.text(9, 20, 42), "║" + std::string(40, ' ') + "║");
  EXPECT_EQ(h.text(16, 20, 1), "╚");
}

TEST(MessageBox, WaitCodesReturnWaitOrPause) {
  struct Case {
    Box box;
    std::vector<int> pauses;
    size_t keyWaits;
  } cases[] = {
      {Box::PleaseWait, {}, 0},           // returns at once
      {Box::PrinterNotReady, {}, 1},      // waits for a key
      {Box::Farewell, {1}, 0},            // one second
      {Box::ThirdWrongPassword, {2}, 0},  // two seconds
      {Box::StandingListFull, {2}, 0},
  };
  for (const Case& c : cases) {
    HeadlessRun h("ESC");
    showMessageBox(h.run(), c.box);
    EXPECT_EQ(h.sound().pauses, c.pauses) << "box " << static_cast<int>(c.box);
    size_t keyShots = 0;
    // Pauses record a screen too, so only the shots without the pause mark count as key waits.
    for (const auto& shot : h.display().shots()) keyShots += shot.pause ? 0 : 1;
    EXPECT_EQ(keyShots, c.keyWaits) << "box " << static_cast<int>(c.box);
  }
}

TEST(MessageBox, OnlyRedBoxesBeepHighThenLow) {
  // No keys are given here, so a box that waited for one would end the script.
  HeadlessRun red;
  showMessageBox(red.run(), Box::NumberTooLarge);
  EXPECT_EQ(red.sound().tones, (std::vector<Tone>{{2500, 1}, {1500, 1}}));

  HeadlessRun blue;
  showMessageBox(blue.run(), Box::PleaseWait);
  showMessageBox(blue.run(), Box::Farewell);
  EXPECT_TRUE(blue.sound().tones.empty());
}

TEST(MessageBox, BoxStaysOnScreenAfterReturning) {
  HeadlessRun h("x");
  showMessageBox(h.run(), Box::PleaseWait);
  // Read from the live page, because a recorded screen would still show the box if it had been
  // erased on return.
  EXPECT_NE(h.row(14).find("B I T T E    W A R T E N"), std::string::npos);
}

}  // namespace
}  // namespace ksd
