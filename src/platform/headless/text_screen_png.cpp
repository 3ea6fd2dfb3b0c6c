/*
 * Renders a text page into a temporary GraphicsScreen, cell by cell, and hands that to the PNG
 * writer. Pixels are set directly, so the screen's own font and text cells play no part.
 */
#include "platform/headless/text_screen_png.hpp"

#include "platform/headless/png_writer.hpp"

namespace ksd {
namespace {

void paintCell(const Cell& cell, int row, int col, const ConsoleFont* font, GraphicsScreen& out) {
  const bool drawn = font && font->present[cell.ch];
  // Rows and columns count from 0 here, unlike in GraphicsScreen::printText().
  const int x0 = col * kGlyphWidth, y0 = row * kGlyphHeight;
  for (int dy = 0; dy < kGlyphHeight; ++dy) {
    const uint8_t bits = drawn ? font->glyphs[cell.ch][static_cast<size_t>(dy)] : 0;
    for (int dx = 0; dx < kGlyphWidth; ++dx)
      out.setPixel(x0 + dx, y0 + dy, (bits >> (7 - dx)) & 1 ? cell.fg : cell.bg);
  }
}

}  // namespace

void paintTextPage(const Page& page, const ConsoleFont* font, GraphicsScreen& out) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) paintCell(page[r][c], r, c, font, out);
}

void writeTextPagePng(const Page& page, const ConsoleFont* font, const std::string& path) {
  GraphicsScreen picture;
  paintTextPage(page, font, picture);
  writeGraphicsPng(picture, path);
}

}  // namespace ksd
