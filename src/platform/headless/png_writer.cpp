/*
 * Packs the framebuffer's colour indexes two to a byte and hands them to libpng row by row, with
 * the sixteen EGA colours as the palette. The calls keep the order libpng needs: header and
 * palette, then the rows from the top, then the end.
 */
#include "platform/headless/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace ksd {

const unsigned kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void writeGraphicsPng(const GraphicsScreen& graphics, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error(path + " ist nicht schreibbar");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error in a later call by jumping back to this setjmp, so the branch serves a
  // failed write as well as a failed create.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error(path + " lässt sich nicht als PNG schreiben");
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kGraphicsWidth, kGraphicsHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = static_cast<png_byte>(kEgaPalette[i] >> 16);
    palette[i].green = static_cast<png_byte>(kEgaPalette[i] >> 8);
    palette[i].blue = static_cast<png_byte>(kEgaPalette[i]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  std::vector<png_byte> row(kGraphicsWidth / 2);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    // The left pixel takes the high four bits: indexes 1 and 15 give 0x1F. The width is even, so x
    // + 1 stays inside the row.
    for (int x = 0; x < kGraphicsWidth; x += 2)
      row[x / 2] = static_cast<png_byte>((graphics.pixel(x, y) << 4) | graphics.pixel(x + 1, y));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

}  // namespace ksd
