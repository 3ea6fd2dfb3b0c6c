#include "platform/cell_graphics.hpp"

#include "platform/cp437.hpp"

namespace ksd {
namespace {

constexpr int kHalfHeight = kGlyphHeight / 2;
constexpr int kHalfPixels = kGlyphWidth * kHalfHeight;
constexpr int kSolidShare = kHalfPixels * 3 / 4;
constexpr char32_t kUpperHalf = U'\u2580';
constexpr char32_t kLowerHalf = U'\u2584';
constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kBrailleBase = U'\u2800';
// Pixel rows of the four braille dot rows of a 14-pixel cell.
constexpr int kDotRowStart[5] = {0, 4, 7, 11, 14};
// Braille dot bits by dot row, for the left and the right dot column.
constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

using ColorCounts = std::array<int, 16>;

ColorCounts countColors(const GraphicsScreen& g, int x0, int y0, int height) {
  ColorCounts counts{};
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + kGlyphWidth; ++x) ++counts[g.pixel(x, y)];
  return counts;
}

// The colour a half block can show for this half, or -1 when it is mixed.
int solidColor(const ColorCounts& counts) {
  if (counts[0] == kHalfPixels) return 0;
  int best = 1;
  for (int c = 2; c < 16; ++c)
    if (counts[c] > counts[best]) best = c;
  return counts[best] >= kSolidShare ? best : -1;
}

// Dark grey is the grid's colour: the grid is shown only in cells that
// nothing else touches, so that bars and lines keep their shape.
constexpr uint8_t kGridGrey = 8;
// White is the outline drawn over bars (the sum chart's difference): where
// it crosses a bar it keeps its colour, on the bar's colour.
constexpr uint8_t kOutlineWhite = 15;

bool isData(int color) {
  return color != 0 && color != kGridGrey;
}

// Counts in which the grid's pixels are background.
ColorCounts withoutGrid(ColorCounts counts) {
  counts[0] += counts[kGridGrey];
  counts[kGridGrey] = 0;
  return counts;
}

// The most frequent colour of the cell other than black and `except`; -1
// when there is none.
int mostFrequent(const ColorCounts& a, const ColorCounts& b, int except) {
  int best = -1;
  for (int c = 1; c < 16; ++c)
    if (c != except && a[c] + b[c] > 0 && (best < 0 || a[c] + b[c] > a[best] + b[best])) best = c;
  return best;
}

GraphicsCell halfBlocks(uint8_t top, uint8_t bottom) {
  if (top == bottom)
    return top == 0 ? GraphicsCell{U' ', 7, 0} : GraphicsCell{kFullBlock, top, top};
  if (top == 0) return {kLowerHalf, bottom, 0};
  return {kUpperHalf, top, bottom};
}

// The cell's pixels for which `lit` holds, as 2x4 braille dots.
template <class Lit>
char32_t braille(const GraphicsScreen& g, int x0, int y0, Lit lit) {
  uint8_t dots = 0;
  for (int row = 0; row < 4; ++row)
    for (int side = 0; side < 2; ++side) {
      bool any = false;
      for (int y = kDotRowStart[row]; y < kDotRowStart[row + 1] && !any; ++y)
        for (int x = side * 4; x < side * 4 + 4 && !any; ++x) any = lit(g.pixel(x0 + x, y0 + y));
      if (any) dots |= kDotBit[row][side];
    }
  return kBrailleBase + dots;
}

GraphicsCell gridCell(const GraphicsScreen& g, int x0, int y0, const ColorCounts& top,
                      const ColorCounts& bottom) {
  const int topColor = solidColor(top), bottomColor = solidColor(bottom);
  if (topColor >= 0 && bottomColor >= 0)
    return halfBlocks(static_cast<uint8_t>(topColor), static_cast<uint8_t>(bottomColor));
  return {braille(g, x0, y0, [](int c) { return c != 0; }), kGridGrey, 0};
}

GraphicsCell pixelCell(const GraphicsScreen& g, int x0, int y0) {
  const ColorCounts top = countColors(g, x0, y0, kHalfHeight);
  const ColorCounts bottom = countColors(g, x0, y0 + kHalfHeight, kHalfHeight);
  const int dataColor = mostFrequent(top, bottom, kGridGrey);
  if (dataColor < 0) return gridCell(g, x0, y0, top, bottom);

  const ColorCounts dataTop = withoutGrid(top), dataBottom = withoutGrid(bottom);
  const int under = mostFrequent(dataTop, dataBottom, kOutlineWhite);
  if (dataTop[kOutlineWhite] + dataBottom[kOutlineWhite] > 0 && under >= 0) {
    // The outline's dots, on the bar it crosses when that fills half the cell.
    const bool onBar = dataTop[under] + dataBottom[under] >= kHalfPixels;
    return {braille(g, x0, y0, [](int c) { return c == kOutlineWhite; }), kOutlineWhite,
            static_cast<uint8_t>(onBar ? under : 0)};
  }
  const int topColor = solidColor(dataTop), bottomColor = solidColor(dataBottom);
  if (topColor >= 0 && bottomColor >= 0)
    return halfBlocks(static_cast<uint8_t>(topColor), static_cast<uint8_t>(bottomColor));
  return {braille(g, x0, y0, isData), static_cast<uint8_t>(dataColor), 0};
}

}  // namespace

GraphicsCells cellGraphics(const GraphicsScreen& graphics) {
  GraphicsCells cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const GraphicsTextCell& text = graphics.text()[r][c];
      cells[r][c] = text.written ? GraphicsCell{cp437ToUnicode(text.ch), text.fg, 0}
                                 : pixelCell(graphics, c * kGlyphWidth, r * kGlyphHeight);
    }
  return cells;
}

}  // namespace ksd
