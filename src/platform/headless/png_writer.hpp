#pragma once
#include <string>

#include "platform/graphics_screen.hpp"

namespace ksd {

// The standard EGA palette of the 16 colour indexes, as 0xRRGGBB.
extern const unsigned kEgaPalette[16];

// Writes the framebuffer as a 4-bit palette PNG. Throws std::runtime_error.
void writeGraphicsPng(const GraphicsScreen& graphics, const std::string& path);

}  // namespace ksd
