#include "platform/terminal/terminal_frame.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

TEST(TerminalFrame, PageCellsBecomeUnicodeWithTheirColours) {
  Page page{};
  page[0][0] = Cell{0xC9, 14, 1, false};
  page[24][79] = Cell{0x00, 12, 0, true};
  Frame frame = frameOfPage(page);
  EXPECT_EQ(frame.cells[0][0], (FrameCell{U'\u2554', 14, 1, false}));
  EXPECT_EQ(frame.cells[24][79], (FrameCell{U' ', 12, 0, true}));
}

TEST(TerminalFrame, HalfBlocksKeepThinLinesAndBothHalves) {
  GraphicsScreen g;
  for (int x = 0; x < 640; ++x) g.setPixel(x, 3, 14);  // a 1-pixel line in the top half
  for (int y = 7; y < 14; ++y)
    for (int x = 8; x < 16; ++x) g.setPixel(x, y, 4);  // a solid bottom half
  g.setPixel(9, 8, 2);                                 // one odd pixel in it
  Frame frame = frameOfGraphics(g);
  EXPECT_EQ(frame.cells[0][0], (FrameCell{U'\u2580', 14, 0, false}));
  EXPECT_EQ(frame.cells[0][1], (FrameCell{U'\u2580', 14, 4, false}));
  EXPECT_EQ(frame.cells[1][0], (FrameCell{U'\u2580', 0, 0, false}));
}

TEST(TerminalFrame, LastRowAndColumnOfPixelsAreCovered) {
  GraphicsScreen g;
  g.setPixel(639, 349, 9);
  EXPECT_EQ(frameOfGraphics(g).cells[24][79].bg, 9);
}

}  // namespace
}  // namespace ksd
