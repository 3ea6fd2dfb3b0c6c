/*
 * Checks the framed status box in the top five screen rows and the byte count behind free memory.
 * The drawing tests set fields of a HeadlessRun's state, call drawStatusBox, then read characters
 * and colours back by row and column, both counted from 1. The memory test draws nothing: it fills
 * accounts and compares fileBytes and freeMemory directly.
 */
#include "ui/status_box.hpp"

#include <gtest/gtest.h>

#include "platform/memory.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Frame characters take several bytes in UTF-8, so std::string(n, c) can't repeat them; this
// appends the whole piece n times.
std::string repeat(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(StatusBox, RowsOneToFiveAsDrawn) {
  HeadlessRun h;
  h.state().currentFileName = "HAUS.KTO";
  h.state().lastAccessDate = "11.03.95";
  drawStatusBox(h.run());
  EXPECT_EQ(h.row(1), "╔" + repeat("═", 32) + "╤" + repeat("═", 15) + "╤" + repeat("═", 29) + "╗");
  EXPECT_EQ(h.row(2), "║" + std::string(32, ' ') + "│ Arb.-Speicher │ Konto Datei     : HAUS.KTO" +
                          std::string(2, ' ') + "║");
  EXPECT_EQ(h.text(3, 34, 17), "│ 599992  Bytes │");
  EXPECT_EQ(h.text(3, 52, 26), "Letzter Zugriff : 11.03.95");
  // The divider at column 34 ends after row 3, so row 4 is blank from column 2 to 49 and row 5 has
  // a single junction, at column 50.
  EXPECT_EQ(h.row(4), "║" + std::string(48, ' ') + "│ Datum heute     : 20.03.95" +
                          std::string(2, ' ') + "║");
  EXPECT_EQ(h.row(5), "╚" + repeat("═", 48) + "╧" + repeat("═", 29) + "╝");
  EXPECT_EQ(h.row(6), std::string(80, ' '));
}

TEST(StatusBox, ColoursOfFrameLabelsAndValues) {
  HeadlessRun h;
  h.state().currentFileName = "HAUS.KTO";
  drawStatusBox(h.run());
  struct Case {
    int row, col, fg, bg;
  } cases[] = {
      {1, 1, 4, 0},   {1, 34, 4, 0},  {4, 50, 4, 0},  {2, 36, 12, 0},
      {3, 36, 14, 0}, {2, 52, 15, 0}, {2, 70, 12, 0}, {3, 52, 15, 0},
      {3, 70, 11, 0}, {4, 70, 13, 0}, {6, 1, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.fg(c.row, c.col), c.fg) << c.row << "," << c.col;
    EXPECT_EQ(h.bg(c.row, c.col), c.bg) << c.row << "," << c.col;
  }
  EXPECT_EQ(h.bg(6, 1), 7);
  EXPECT_FALSE(h.blink(4, 70));
}

TEST(StatusBox, WorkingDateBlinksInPreviewMode) {
  HeadlessRun h;
  h.state().previewMode = true;
  drawStatusBox(h.run());
  // The eight characters of the date fill columns 70 to 77.
  for (int col = 70; col < 78; ++col) EXPECT_TRUE(h.blink(4, col)) << col;
  EXPECT_EQ(h.fg(4, 70), 13);
  EXPECT_FALSE(h.blink(4, 52));
  EXPECT_FALSE(h.blink(2, 36));
}

TEST(FreeMemory, CountsTheTextsOfUsedSlotsAndIsNeverNegative) {
  HeadlessRun h;
  RunState& s = h.state();
  // An index, not a count: accounts 0 and 1 enter the sum, account 2 doesn't.
  s.lastAccountIndex = 1;
  s.account(0).name = "Giro";           // 4
  s.account(0).keyTexts[0] = "Miete ";  // 6
  s.account(0).standingCount = 1;
  s.account(0).slot(1) = {"01.04.95", "Miete", "A12", -50000};  // 8+5+3+8
  s.account(0).slot(50) = {"01.01.95", "Vortrag", "-", 0};      // 8+7+1+8
  s.account(0).lastSlot = 51;
  s.account(0).slot(51) = {"02.01.95", "", "B", 100};      // 8+0+1+8
  s.account(0).slot(52) = {"03.01.95", "unused", "C", 1};  // beyond lastSlot
  s.account(1).name = "Spar";  // 4, empty account: only its carry-forward (8)
  s.account(2).name = "not in the file";
  // Account 0 gives its name, key text and slots 1, 50 and 51; with account 1 the sum is 87.
  EXPECT_EQ(fileBytes(s), 4 + 6 + 24 + 24 + 17 + 4 + 8);
  EXPECT_EQ(freeMemory(s), Memory::kBudget - fileBytes(s));

  s.account(0).slot(51).text = std::string(700000, 'x');
  EXPECT_EQ(freeMemory(s), 0);
}

}  // namespace
}  // namespace ksd
