#include "platform/terminal/frame_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ksd {
namespace {

// Readable codes: <r,c> moves (from 0), fN/bN colours, ! normal.
TerminalCodes fakeCodes(bool lastCellStays = true) {
  TerminalCodes codes;
  codes.clear = "<clear>";
  codes.normal = "!";
  codes.bold = "<bold>";
  codes.blink = "<blink>";
  codes.showCursor = "<show>";
  codes.hideCursor = "<hide>";
  codes.moveTo = [](int r, int c) {
    return "<" + std::to_string(r) + "," + std::to_string(c) + ">";
  };
  codes.foreground = [](int n) { return "f" + std::to_string(n); };
  codes.background = [](int n) { return "b" + std::to_string(n); };
  codes.sixteenColors = true;
  codes.lastCellStays = lastCellStays;
  return codes;
}

void put(Frame& f, int row, int col, const std::string& text, uint8_t fg, uint8_t bg) {
  for (size_t i = 0; i < text.size(); ++i)
    f.cells[static_cast<size_t>(row)][static_cast<size_t>(col) + i] = {
        static_cast<char32_t>(text[i]), fg, bg, false};
}

// A painter that has already painted `before`.
FramePainter painterShowing(const Frame& before, TerminalCodes codes = fakeCodes()) {
  FramePainter p(std::move(codes));
  p.paint(before);
  return p;
}

// A ledger line: number, text and amount in three colours on one grey
// background. The background is sent once; the blanks between text and
// amount are cheaper to write again than to jump over.
TEST(FramePainter, SendsOnlyChangedCellsAndOnlyTheColourThatChanges) {
  Frame before;
  put(before, 3, 0, "0001 Miete   -980.00", 0, 7);
  Frame after = before;
  put(after, 3, 0, "0002", 15, 7);
  put(after, 3, 5, "Lohn ", 0, 7);
  put(after, 3, 13, "1250.00", 4, 7);
  FramePainter p = painterShowing(before);
  EXPECT_EQ(p.paint(after), "<3,0>f15b70002<3,5>f0Lohn    f11250.00");
  EXPECT_EQ(p.paint(after), "");
}

TEST(FramePainter, KeepsTrackOfCursorAndAttributes) {
  Frame blank;
  Frame first = blank;
  put(first, 5, 40, "X", 7, 0);
  Frame second = first;
  put(second, 5, 2, "Y", 7, 0);  // left of where the last cell was written
  FramePainter p = painterShowing(blank);
  EXPECT_EQ(p.paint(first), "<5,40>X");
  EXPECT_EQ(p.paint(second), "<5,2>Y");

  // Blink cannot be switched off alone: normal, then the colours again.
  Frame blinking = second;
  blinking.cells[0][0] = {U'A', 7, 0, true};
  blinking.cells[0][1] = {U'B', 7, 0, false};
  EXPECT_EQ(p.paint(blinking), "<0,0><blink>A!f7b0B");

  Frame typing = blinking;
  typing.cursorVisible = true;
  typing.cursorRow = 25;
  typing.cursorCol = 31;
  EXPECT_EQ(p.paint(typing), "<24,30><show>");
  EXPECT_EQ(p.paint(blinking), "<hide>");
}

// With eight colours a bright one is its base colour in bold, and bold ends
// only with normal: the cell after a bright one starts from normal again.
TEST(FramePainter, EightColoursEndABrightColoursBoldWithNormal) {
  TerminalCodes codes = fakeCodes();
  codes.sixteenColors = false;
  Frame blank;
  Frame bright = blank;
  bright.cells[0][0] = {U'A', 15, 0, false};
  bright.cells[0][1] = {U'B', 7, 0, false};
  bright.cells[0][2] = {U'C', 14, 1, false};
  bright.cells[0][3] = {U'D', 6, 1, false};
  FramePainter p = painterShowing(blank, codes);
  EXPECT_EQ(p.paint(bright), "<0,0><bold>A!f7b0Bf3b4<bold>C!f3b4D");
}

TEST(FramePainter, AfterForgettingPaintsEveryCellOnAClearedScreen) {
  Frame f;
  put(f, 24, 79, "Z", 7, 0);
  FramePainter p = painterShowing(Frame{});
  p.forget();
  const std::string whole = p.paint(f);
  EXPECT_EQ(whole.rfind("!<clear>", 0), 0u) << whole.substr(0, 40);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), ' '), 80 * 25 - 1);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), 'Z'), 1);
}

TEST(FramePainter, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
  Frame f;
  put(f, 24, 79, "Z", 7, 0);
  FramePainter p = painterShowing(Frame{}, fakeCodes(false));
  EXPECT_EQ(p.paint(f), "");
}

}  // namespace
}  // namespace ksd
