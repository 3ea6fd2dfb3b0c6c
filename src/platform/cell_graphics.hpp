#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics_screen.hpp"

namespace ksd {

// One terminal cell of the graphics screen shown in the 80x25 grid: a
// Unicode character and final colour indexes.
struct GraphicsCell {
  char32_t ch = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const GraphicsCell&) const = default;
};
using GraphicsCells = std::array<std::array<GraphicsCell, kCols>, kRows>;

// The graphics screen for a terminal without pixel graphics. Every 8x14
// cell becomes: its text when text was written there; a half block when
// each 8x7 half is either all black or at least three quarters one colour
// (bars keep their colours); otherwise a braille pattern of 2x4 dots in the
// cell's most frequent colour (thin lines stay thin). Data wins over the
// grid: the grid's dark grey shows only in cells that nothing else touches,
// elsewhere it counts as black. A white outline that crosses a bar stays:
// its dots in white on the bar's colour.
GraphicsCells cellGraphics(const GraphicsScreen& graphics);

}  // namespace ksd
