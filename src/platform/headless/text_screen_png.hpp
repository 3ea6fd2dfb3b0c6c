#pragma once
#include <string>

#include "platform/graphics_screen.hpp"
#include "platform/psf_font.hpp"
#include "platform/text_screen.hpp"

namespace ksd {

// Paints a text page into the 640x350 framebuffer as a colour monitor shows
// it: each cell its 8x14 glyph in its foreground on its background. Blinking
// cells are drawn in their steady colours, so a picture never catches the
// off phase. Without a font, or for a byte the font lacks, the cell is its
// background alone.
void paintTextPage(const Page& page, const ConsoleFont* font, GraphicsScreen& out);

// Writes a text page as a 640x350 palette PNG in the EGA colours. Throws
// std::runtime_error.
void writeTextPagePng(const Page& page, const ConsoleFont* font, const std::string& path);

}  // namespace ksd
