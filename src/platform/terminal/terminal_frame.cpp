#include "platform/terminal/terminal_frame.hpp"

#include "platform/cp437.hpp"

namespace ksd {
namespace {

constexpr int kCellWidth = kGraphicsWidth / kCols;        // 8
constexpr int kHalfHeight = kGraphicsHeight / kRows / 2;  // 7
static_assert(kCellWidth * kCols == kGraphicsWidth && kHalfHeight * 2 * kRows == kGraphicsHeight);
constexpr char32_t kUpperHalfBlock = U'\u2580';

}  // namespace

Frame frameOfPage(const Page& page) {
  Frame frame;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = page[r][c];
      frame.cells[r][c] = {cp437ToUnicode(cell.ch), static_cast<uint8_t>(cell.fg & 15),
                           static_cast<uint8_t>(cell.bg & 15), cell.blink};
    }
  return frame;
}

uint8_t dominantColor(const GraphicsScreen& graphics, int x, int y, int width, int height) {
  std::array<int, 16> counts{};
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx) ++counts[graphics.pixel(x + dx, y + dy) & 15];
  uint8_t best = 0;
  for (int color = 1; color < 16; ++color)
    if (counts[color] > counts[best] || (best == 0 && counts[color] > 0)) best = color;
  return best;
}

Frame frameOfGraphics(const GraphicsScreen& graphics) {
  Frame frame;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      int x = c * kCellWidth, y = r * kHalfHeight * 2;
      uint8_t top = dominantColor(graphics, x, y, kCellWidth, kHalfHeight);
      uint8_t bottom = dominantColor(graphics, x, y + kHalfHeight, kCellWidth, kHalfHeight);
      frame.cells[r][c] = {kUpperHalfBlock, top, bottom, false};
    }
  return frame;
}

}  // namespace ksd
