#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_screen.hpp"

namespace ksd {

// An image of colour indexes 0..15, row by row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The framebuffer resized to width x height. Each target pixel takes the
// most frequent non-black colour of the source pixels it covers, so that
// one-pixel lines survive shrinking; black only where all of them are black.
IndexedImage scaleGraphics(const GraphicsScreen& graphics, int width, int height);

// The sixel bytes of an image: the device control string with raster
// attributes, the 16 colour registers from palette (0xRRGGBB), then bands of
// six rows, each colour of a band as run-length encoded sixels.
std::string encodeSixel(const IndexedImage& image, const std::array<unsigned, 16>& palette);

// The EGA palette of the 16 colour indexes.
std::array<unsigned, 16> egaPalette();

// The framebuffer as a sixel image of the given pixel size.
std::string sixelOfGraphics(const GraphicsScreen& graphics, int width, int height);

}  // namespace ksd
