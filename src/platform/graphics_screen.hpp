#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "platform/psf_font.hpp"
#include "platform/text_screen.hpp"

namespace ksd {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;
static_assert(kGlyphWidth * kCols == kGraphicsWidth && kGlyphHeight * kRows == kGraphicsHeight);

// Line styles: bit 15 is the first pixel of a line, a set bit is drawn, a
// clear bit leaves the pixel as it was.
inline constexpr uint16_t kSolidStyle = 0xFFFF;

// A character cell written on the graphics screen, kept so that a cell-grid
// presentation can show it as text instead of as pixels.
struct GraphicsTextCell {
  uint8_t ch = ' ';
  uint8_t fg = 0;
  bool written = false;
};
using GraphicsText = std::array<std::array<GraphicsTextCell, kCols>, kRows>;

// The 640x350 graphics screen: a framebuffer of 16 final colour indexes, a
// drawing position, and text in 8x14 cells. Everything drawn outside the
// framebuffer is clipped.
class GraphicsScreen {
 public:
  // The framebuffer is a mapping of its own, zeroed by the system and
  // touched only when something is drawn (a run without charts never does);
  // from the heap it would take room the tables need.
  GraphicsScreen();

  // Black pixels, no text cells, drawing position 0,0.
  void clear(uint8_t color = 0);
  void setPixel(int x, int y, uint8_t color) {
    if (x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight)
      pixels_[y * kGraphicsWidth + x] = color & 15;
  }
  uint8_t pixel(int x, int y) const {
    if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return 0;
    return pixels_[y * kGraphicsWidth + x];
  }
  std::span<const uint8_t> pixels() const { return {pixels_.get(), kPixelCount}; }

  // A line from one end to the other, both included; the drawing position
  // becomes the second end.
  void line(int x1, int y1, int x2, int y2, uint8_t color, uint16_t style = kSolidStyle);
  // A line from the drawing position.
  void lineTo(int x, int y, uint8_t color, uint16_t style = kSolidStyle);
  void moveTo(int x, int y) { posX_ = x, posY_ = y; }
  int positionX() const { return posX_; }
  int positionY() const { return posY_; }
  // The outline or the whole area between two corners (in any order, both
  // included); the drawing position becomes the second corner.
  void box(int x1, int y1, int x2, int y2, uint8_t color);
  void fillBox(int x1, int y1, int x2, int y2, uint8_t color);

  // Code page 437 text from a character cell (rows, columns from 1), each
  // cell its glyph in the colour on black. Nothing wraps past column 80.
  void printText(int row, int col, std::string_view text, uint8_t color);
  const GraphicsText& text() const { return text_; }

  // Where the console fonts are read from, on the first text drawn. Without
  // readable fonts the text cells stay black but are still kept as text.
  void setFontDirectory(std::string directory);
  // Loads the fonts now if that has not been tried yet; the reason of a
  // failure, or empty.
  const std::string& ensureFont();
  void setFont(std::shared_ptr<const ConsoleFont> font);

 private:
  void drawGlyph(int row, int col, uint8_t ch, uint8_t color);

  static constexpr size_t kPixelCount = size_t{kGraphicsWidth} * kGraphicsHeight;
  struct Unmap {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], Unmap> pixels_;
  GraphicsText text_{};
  int posX_ = 0, posY_ = 0;
  std::string fontDirectory_ = kDefaultFontDirectory;
  std::shared_ptr<const ConsoleFont> font_;
  bool fontTried_ = false;
  std::string fontError_;
};

}  // namespace ksd
