/*
 * Passes chart drawing on to the graphics screen, after resolving the logical colour and narrowing
 * the 64-bit coordinates to int.
 */
#include "report/chart_canvas.hpp"

#include <algorithm>

namespace ksd {
namespace {

// Far enough outside the 640x350 screen that a clipped line keeps its
// direction closely, small enough for the framebuffer's arithmetic.
constexpr int64_t kCoordinateLimit = 1 << 24;

// Clamps before the cast: a value beyond int would change on narrowing and could land on the
// visible screen. 20000000 becomes 16777216.
int held(int64_t v) {
  return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

uint8_t ChartCanvas::finalColor(int logical) const {
  const int c = run_.state.colorTable[static_cast<size_t>(logical & 15)];
  return static_cast<uint8_t>(c < 0 || c > 15 ? (logical & 15) : c);
}

void ChartCanvas::line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color, uint16_t style) {
  g_.line(held(x1), held(y1), held(x2), held(y2), finalColor(color), style);
}

void ChartCanvas::lineTo(int64_t x, int64_t y, int color) {
  g_.lineTo(held(x), held(y), finalColor(color));
}

void ChartCanvas::moveTo(int64_t x, int64_t y) {
  g_.moveTo(held(x), held(y));
}

void ChartCanvas::box(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color) {
  g_.box(held(x1), held(y1), held(x2), held(y2), finalColor(color));
}

void ChartCanvas::fillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color) {
  g_.fillBox(held(x1), held(y1), held(x2), held(y2), finalColor(color));
}

void ChartCanvas::text(int row, int col, std::string_view text, int color) {
  g_.printText(row, col, text, finalColor(color));
}

}  // namespace ksd
