/*
 * Converts a text page or a graphics screen, cell by cell, into the frame the session paints.
 */
#include "platform/terminal/terminal_frame.hpp"

#include "platform/cell_graphics.hpp"
#include "platform/cp437.hpp"

namespace ksd {

// The cursor stays hidden at 1,1 here; showText sets it afterwards.
Frame frameOfPage(const Page& page) {
  Frame frame;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = page[r][c];
      // The mask keeps colours within 0..15, so 23 becomes 7.
      frame.cells[r][c] = {cp437ToUnicode(cell.ch), static_cast<uint8_t>(cell.fg & 15),
                           static_cast<uint8_t>(cell.bg & 15), cell.blink};
    }
  return frame;
}

// Graphics cells never blink.
Frame frameOfGraphics(const GraphicsScreen& graphics) {
  GraphicsCells cells = cellGraphics(graphics);
  Frame frame;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const GraphicsCell& cell = cells[r][c];
      frame.cells[r][c] = {cell.ch, static_cast<uint8_t>(cell.fg & 15),
                           static_cast<uint8_t>(cell.bg & 15), false};
    }
  return frame;
}

}  // namespace ksd
