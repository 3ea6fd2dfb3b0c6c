/*
 * Checks how text pages are painted as pixels and written as PNG files. paintTextPage is tested on
 * a picture in memory, first with a small artificial font and then with none; writeTextPagePng and
 * RecordingDisplay are tested by reading their files back with libpng. Colours in memory are
 * palette numbers, while those read from a file are RGB values and are compared through
 * kEgaPalette.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/headless/png_writer.hpp"
#include "platform/headless/recording_display.hpp"
#include "platform/headless/text_screen_png.hpp"
#include "testkit/platform/temp_dir.hpp"

namespace ksd {
namespace {

using test::TempDir;

// Every glyph of 'A' lights its first and last pixel column; 0xB0 is
// missing from the font.
ConsoleFont edgeFont() {
  ConsoleFont font;
  font.glyphs['A'].fill(0x81);
  font.present['A'] = true;
  font.present[' '] = true;
  return font;
}

// An image read back from a file, three bytes per pixel, row after row without padding.
struct RgbImage {
  unsigned width = 0, height = 0;
  std::vector<png_byte> rgb;
  // Gives the pixel as 0xRRGGBB, the form in which it is compared with kEgaPalette. The
  // coordinates must lie inside the image, as they are not checked.
  unsigned at(int x, int y) const {
    const png_byte* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
  }
};

// Returns an image of width and height 0 when the file can't be opened or decoded, so a test sees
// the failure in the size.
RgbImage readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format has to be set before PNG_IMAGE_SIZE is used, because the buffer size depends on it.
  // libpng converts whatever the file holds to RGB.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
  out.width = image.width;
  out.height = image.height;
  return out;
}

TEST(TextScreenPng, CellsAreGlyphsInTheirColoursBlinkSteadyMissingGlyphsBlank) {
  Page page{};
  page[0][0] = {'A', 14, 1, false};
  page[24][79] = {'A', 15, 12, true};  // bright background, blinking
  page[12][40] = {0xB0, 10, 2, false};
  const ConsoleFont font = edgeFont();
  GraphicsScreen picture;
  paintTextPage(page, &font, picture);

  // A cell is 8 pixels wide and 14 high. Cell [24][79] therefore starts at x = 79 * 8 = 632 and y
  // = 24 * 14 = 336, and cell [12][40] at 320, 168.
  struct Case {
    int x, y;
    int color;
    const char* what;
  } cases[] = {
      {0, 0, 14, "lit pixel of row 1 column 1"},
      {1, 0, 1, "unlit pixel shows the background"},
      {7, 13, 14, "last pixel of the cell"},
      {8, 0, 0, "next cell: a default blank"},
      {632, 336, 15, "blinking cell drawn in its foreground"},
      {633, 349, 12, "bright background kept"},
      {320, 168, 2, "glyph the font lacks: background only"},
      {327, 181, 2, "glyph the font lacks: background only"},
  };
  for (const Case& c : cases) EXPECT_EQ(picture.pixel(c.x, c.y), c.color) << c.what;
}

TEST(TextScreenPng, WithoutFontEveryCellIsItsBackground) {
  Page page{};
  page[0][0] = {'A', 14, 5, false};
  GraphicsScreen picture;
  paintTextPage(page, nullptr, picture);
  EXPECT_EQ(picture.pixel(0, 0), 5);
  EXPECT_EQ(picture.pixel(7, 13), 5);
}

TEST(TextScreenPng, WritesA640x350PictureInTheEgaColours) {
  TempDir dir;
  Page page{};
  page[0][0] = {'A', 14, 1, false};
  const ConsoleFont font = edgeFont();
  writeTextPagePng(page, &font, dir.file("a.png"));
  RgbImage image = readPng(dir.file("a.png"));
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 350u);
  EXPECT_EQ(image.at(0, 0), kEgaPalette[14]);
  EXPECT_EQ(image.at(1, 0), kEgaPalette[1]);
  EXPECT_EQ(image.at(639, 349), kEgaPalette[0]);
  // A folder that does not exist is not created here; the write has to throw.
  EXPECT_THROW(writeTextPagePng(page, &font, dir.file("no/such/folder/a.png")), std::runtime_error);
}

bool consoleFontInstalled() {
  return loadConsoleFont(kDefaultFontDirectory).font != nullptr;
}

TEST(TextScreenPng, RecordingDisplayWritesEveryTextScreenNumberedWithGraphicsScreens) {
  if (!consoleFontInstalled()) GTEST_SKIP() << "console fonts not installed";
  TempDir dir;
  const std::string shots = dir.file("shots");  // made by the display
  // Text and graphics screens go to the same folder, so one count must run through both: the key
  // screen is 1, the graphics screen 2 and the pause screen 3.
  RecordingDisplay display({}, shots, shots);
  TextScreen screen;
  screen.setColors(15, 1, false);
  screen.clear();
  screen.printAt(1, 1, cp("Ä"));
  display.showForKey(screen);
  display.showGraphics(GraphicsScreen{});
  display.showForPause(screen, 2);

  RgbImage first = readPng(shots + "/screen-1.png");
  ASSERT_EQ(first.width, 640u);
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) lit += first.at(x, y) == kEgaPalette[15];
  // The glyph's exact shape depends on the installed font, so only a minimum of lit pixels among
  // the cell's 8 * 14 = 112 is asked for.
  EXPECT_GT(lit, 10) << "the glyph of Ä in white";
  EXPECT_EQ(first.at(100, 100), kEgaPalette[1]) << "blue background";
  EXPECT_EQ(readPng(shots + "/screen-2.png").at(0, 0), kEgaPalette[0]) << "graphics screen";
  EXPECT_EQ(readPng(shots + "/screen-3.png").width, 640u) << "pause screens count too";
}

}  // namespace
}  // namespace ksd
