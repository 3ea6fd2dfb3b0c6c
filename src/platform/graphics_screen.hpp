#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace ksd {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;

// The 640x350 graphics screen: a framebuffer of 16 colour indexes. Drawing
// outside it is clipped.
class GraphicsScreen {
 public:
  GraphicsScreen() : pixels_(kGraphicsWidth * kGraphicsHeight, 0) {}
  void clear(uint8_t color = 0) { std::fill(pixels_.begin(), pixels_.end(), color); }
  void setPixel(int x, int y, uint8_t color) {
    if (x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight)
      pixels_[y * kGraphicsWidth + x] = color & 15;
  }
  uint8_t pixel(int x, int y) const {
    if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return 0;
    return pixels_[y * kGraphicsWidth + x];
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
};

}  // namespace ksd
