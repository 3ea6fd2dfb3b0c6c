#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics_screen.hpp"
#include "platform/text_screen.hpp"

namespace ksd {

// One terminal cell as it is sent: a Unicode character and PC colours.
struct FrameCell {
  char32_t ch = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool blink = false;
  bool operator==(const FrameCell&) const = default;
};

// What the terminal shows: 80x25 cells and the cursor (rows, cols from 1).
struct Frame {
  std::array<std::array<FrameCell, kCols>, kRows> cells{};
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = false;
};

Frame frameOfPage(const Page& page);

// The graphics screen in the cell grid (half blocks, braille and text).
Frame frameOfGraphics(const GraphicsScreen& graphics);

}  // namespace ksd
