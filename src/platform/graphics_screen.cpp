/*
 * Draws lines, boxes and character cells into an in-memory screen of one byte per pixel, with
 * colours masked to 0..15 in fills and text records. Line drawing and filling leave behind a
 * current position, from which lineTo continues. Printed characters are recorded in a cell grid as
 * well as drawn, and clear resets pixels, grid and position together. The font is loaded at the
 * first print or ensureFont call, unless setFont supplied one before.
 */
#include "platform/graphics_screen.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace ksd {
namespace {

// Bit 15 belongs to step 0 and the pattern repeats every 16 steps: 0xF000 draws steps 0 to 3,
// skips 4 to 15 and draws again at 16. The step must not be negative, or the shift would exceed
// 15.
bool styleBit(uint16_t style, int64_t step) {
  return (style >> (15 - step % 16)) & 1;
}

// a / b rounded to the nearest, halves up; b > 0. Wide, because a is a step
// count times a delta of two far-off ends.
int64_t roundedQuotient(__int128 a, int64_t b) {
  const __int128 twice = 2 * a + b;
  __int128 q = twice / (2 * b);
  // Division truncates toward zero, so a negative inexact quotient goes down one more: -5 / 3
  // gives -7 / 6 = -1, then -2.
  if (twice % (2 * b) != 0 && twice < 0) --q;
  return static_cast<int64_t>(q);
}

// The steps 0..n of a line along its longer axis for which that coordinate
// lies in [0, size): the only ones that can be visible, so that a far-off
// end costs nothing and the style stays in step with the full line.
void visibleSteps(int64_t start, int64_t direction, int64_t n, int size, int64_t& first,
                  int64_t& last) {
  if (direction > 0) {
    // Starting at -5 and going up, step 5 is the first at coordinate 0. A line wholly outside gets
    // first > last, so the caller's loop does not run.
    first = std::max<int64_t>(0, -start);
    last = std::min<int64_t>(n, size - 1 - start);
  } else {
    first = std::max<int64_t>(0, start - (size - 1));
    last = std::min<int64_t>(n, start);
  }
}

}  // namespace

GraphicsScreen::GraphicsScreen() {
  void* const pixels =
      ::mmap(nullptr, kPixelCount, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, not as null. Fresh anonymous pages are zero, so the screen
  // starts in colour 0.
  if (pixels == MAP_FAILED) throw std::bad_alloc();
  pixels_.reset(static_cast<uint8_t*>(pixels));
}

void GraphicsScreen::Unmap::operator()(uint8_t* pixels) const {
  ::munmap(pixels, kPixelCount);
}

void GraphicsScreen::clear(uint8_t color) {
  std::fill(pixels_.get(), pixels_.get() + kPixelCount, static_cast<uint8_t>(color & 15));
  text_ = GraphicsText{};
  posX_ = posY_ = 0;
}

void GraphicsScreen::line(int x1, int y1, int x2, int y2, uint8_t color, uint16_t style) {
  posX_ = x2, posY_ = y2;
  // Widened before subtracting, as the difference of two ints can overflow an int.
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  // A single point has no longer axis, and n is the divisor below.
  if (n == 0) {
    if (styleBit(style, 0)) setPixel(x1, y1, color);
    return;
  }
  const int64_t major = alongX ? x1 : y1, minor = alongX ? y1 : x1;
  const int64_t majorDelta = alongX ? dx : dy, minorDelta = alongX ? dy : dx;
  const int64_t direction = majorDelta > 0 ? 1 : -1;
  int64_t first = 0, last = -1;
  visibleSteps(major, direction, n, alongX ? kGraphicsWidth : kGraphicsHeight, first, last);
  for (int64_t i = first; i <= last; ++i) {
    if (!styleBit(style, i)) continue;
    const int64_t a = major + direction * i;
    // From (0,0) to (4,2) y runs 0, 1, 1, 2, 2; halves going up gives the same pixels from either
    // end.
    const int64_t b = minor + roundedQuotient(static_cast<__int128>(i) * minorDelta, n);
    if (b < 0 || b >= (alongX ? kGraphicsHeight : kGraphicsWidth)) continue;
    if (alongX)
      setPixel(static_cast<int>(a), static_cast<int>(b), color);
    else
      setPixel(static_cast<int>(b), static_cast<int>(a), color);
  }
}

void GraphicsScreen::lineTo(int x, int y, uint8_t color, uint16_t style) {
  line(posX_, posY_, x, y, color, style);
}

void GraphicsScreen::box(int x1, int y1, int x2, int y2, uint8_t color) {
  line(x1, y1, x2, y1, color);
  line(x2, y1, x2, y2, color);
  line(x2, y2, x1, y2, color);
  line(x1, y2, x1, y1, color);
  // The last side ended at the first corner, so the position is set to the second.
  posX_ = x2, posY_ = y2;
}

void GraphicsScreen::fillBox(int x1, int y1, int x2, int y2, uint8_t color) {
  posX_ = x2, posY_ = y2;
  const int left = std::max(std::min(x1, x2), 0),
            right = std::min(std::max(x1, x2), kGraphicsWidth - 1);
  const int top = std::max(std::min(y1, y2), 0),
            bottom = std::min(std::max(y1, y2), kGraphicsHeight - 1);
  for (int y = top; y <= bottom; ++y)
    std::fill(pixels_.get() + y * kGraphicsWidth + left,
              pixels_.get() + y * kGraphicsWidth + right + 1, static_cast<uint8_t>(color & 15));
}

void GraphicsScreen::printText(int row, int col, std::string_view text, uint8_t color) {
  if (row < 1 || row > kRows) return;
  ensureFont();
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c < 1) continue;
    if (c > kCols) break;
    const auto ch = static_cast<uint8_t>(text[i]);
    text_[row - 1][c - 1] = {ch, static_cast<uint8_t>(color & 15), true};
    // Without a font the cell is painted in colour 0, though the text is still recorded.
    drawGlyph(row, c, ch, color);
  }
}

void GraphicsScreen::drawGlyph(int row, int col, uint8_t ch, uint8_t color) {
  const int x0 = (col - 1) * kGlyphWidth, y0 = (row - 1) * kGlyphHeight;
  const ConsoleFont::Glyph* glyph = font_ ? &font_->glyphs[ch] : nullptr;
  for (int dy = 0; dy < kGlyphHeight; ++dy) {
    const uint8_t bits = glyph ? (*glyph)[static_cast<size_t>(dy)] : 0;
    // Bit 7 is the leftmost pixel; clear bits paint 0, so a character covers what was beneath it.
    for (int dx = 0; dx < kGlyphWidth; ++dx)
      setPixel(x0 + dx, y0 + dy, (bits >> (7 - dx)) & 1 ? color : 0);
  }
}

void GraphicsScreen::setFontDirectory(std::string directory) {
  fontDirectory_ = std::move(directory);
  font_.reset();
  fontTried_ = false;
  fontError_.clear();
}

const std::string& GraphicsScreen::ensureFont() {
  if (!fontTried_) {
    // Set before loading, so a failed load is not repeated at each print; setFontDirectory allows
    // another try.
    fontTried_ = true;
    ConsoleFontLoad load = loadConsoleFont(fontDirectory_);
    font_ = std::move(load.font);
    fontError_ = std::move(load.error);
  }
  return fontError_;
}

void GraphicsScreen::setFont(std::shared_ptr<const ConsoleFont> font) {
  font_ = std::move(font);
  // Keeps ensureFont from replacing this font, or a deliberate null, with one from the directory.
  fontTried_ = true;
  fontError_ = font_ ? "" : "no font";
}

}  // namespace ksd
