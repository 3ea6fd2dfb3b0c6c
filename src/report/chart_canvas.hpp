#pragma once
#include <cstdint>
#include <string_view>

#include "platform/graphics_screen.hpp"
#include "ui/run.hpp"

namespace ksd {

// The graphics screen as the charts draw on it: logical colours through the
// run's colour table, and coordinates of any size (from values of any size),
// held to a range the framebuffer clips cheaply.
class ChartCanvas {
 public:
  explicit ChartCanvas(Run& run) : run_(run), g_(run.platform.graphics) {}

  void clear() { g_.clear(); }
  void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color,
            uint16_t style = kSolidStyle);
  void lineTo(int64_t x, int64_t y, int color);
  void moveTo(int64_t x, int64_t y);
  void box(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color);
  void fillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int color);
  // Text (code page 437) at a character cell, rows and columns from 1.
  void text(int row, int col, std::string_view text, int color);

 private:
  uint8_t finalColor(int logical) const;
  Run& run_;
  GraphicsScreen& g_;
};

// Grid line styles besides kSolidStyle: four pixels on, four off; and a
// sparse dotted pattern for the month columns.
inline constexpr uint16_t kDashedStyle = 0xF0F0;
inline constexpr uint16_t kDottedStyle = 0x5151;

}  // namespace ksd
