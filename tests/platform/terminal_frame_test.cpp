/*
 * Checks that code page 437 cells become Unicode cells with colours and blinking kept, and that
 * code 0 becomes a blank.
 */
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

}  // namespace
}  // namespace ksd
