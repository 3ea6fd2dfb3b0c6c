/*
 * Checks how indexed images become sixel strings and how the graphics screen is scaled before it
 * is encoded. Tiny images are compared with the exact output, while whole screens are checked for
 * pixels that must survive scaling and for the length of the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sixel_encoder.hpp"

namespace ksd {
namespace {

IndexedImage image(int width, int height, std::initializer_list<uint8_t> pixels) {
  return {width, height, std::vector<uint8_t>(pixels)};
}

// The part after the 16 colour registers and before the string terminator.
std::string body(const std::string& sixel) {
  // The definition of register 15 is the last one, so the next # selects the first colour of the
  // image. The 2 taken off the end are the terminator, ESC and a backslash.
  const size_t lastRegister = sixel.find("#15;2;");
  const size_t start = sixel.find('#', lastRegister + 1);
  return sixel.substr(start, sixel.size() - 2 - start);
}

TEST(SixelEncoder, HeaderRasterAndColourRegisters) {
  const std::string s = encodeSixel(image(3, 2, {0, 0, 0, 0, 0, 0}), egaPalette());
  EXPECT_EQ(s.rfind("\x1bP0;1;0q\"1;1;3;2#0;2;0;0;0#1;2;0;0;67#2;2;0;67;0", 0), 0u) << s;
  EXPECT_NE(s.find("#6;2;67;33;0"), std::string::npos);  // brown
  EXPECT_NE(s.find("#15;2;100;100;100"), std::string::npos);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
}

// A sixel character is ? plus six bits, with the top pixel in bit 0, so a full column is ? + 63 =
// ~. $ goes back to the left edge to lay another colour over the same band, and - starts the next
// band. Three equal characters are written out, five become !5@.
TEST(SixelEncoder, BandsColoursAndRunLengths) {
  struct Case {
    const char* name;
    IndexedImage in;
    const char* expected;
  } cases[] = {
      // Three black sixels of two rows (bits 0 and 1: '?' + 3 = 'B').
      {"short run repeated", image(3, 2, {0, 0, 0, 0, 0, 0}), "#0BBB"},
      {"long run counted", image(5, 1, {2, 2, 2, 2, 2}), "#2!5@"},
      // Colour 0 everywhere but x = 1; the empty tail of colour 4 is left out.
      {"two colours in a band", image(3, 1, {0, 4, 0}), "#0@?@$#4?@"},
      // Seven rows: a second band after '-' holds the seventh row (bit 0).
      {"second band", image(1, 7, {1, 1, 1, 1, 1, 1, 1}), "#1~-#1@"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(body(encodeSixel(c.in, egaPalette())), c.expected) << c.name;
}

TEST(SixelScale, ShrinkingKeepsOnePixelLines) {
  GraphicsScreen g;
  g.line(0, 100, 639, 100, 7);  // one pixel high
  g.line(321, 0, 321, 349, 11);
  g.fillBox(0, 0, 9, 9, 2);
  const IndexedImage small = scaleGraphics(g, 484, 329);
  EXPECT_EQ(small.width, 484);
  EXPECT_EQ(small.height, 329);
  bool line = false, column = false;
  // Row 100 of 350 lands on row 100 * 329 / 350 = 94 of the smaller image.
  for (int x = 0; x < small.width; ++x) line = line || small.at(x, 100 * 329 / 350) == 7;
  for (int x = 0; x < small.width; ++x) column = column || small.at(x, 50) == 11;
  EXPECT_TRUE(line);
  EXPECT_TRUE(column);
  EXPECT_EQ(small.at(0, 0), 2);
  EXPECT_EQ(small.at(200, 200), 0);
  const IndexedImage large = scaleGraphics(g, 1280, 700);
  // At double width, source column 321 fills columns 642 and 643 and nothing beyond.
  EXPECT_EQ(large.at(642, 5), 11);
  EXPECT_EQ(large.at(643, 5), 11);
  EXPECT_EQ(large.at(644, 5), 0);
}

TEST(SixelScale, WholeChartStaysSmall) {
  GraphicsScreen g;
  for (int i = 0; i <= 20; ++i) g.line(58, 22 + 14 * i, 639, 22 + 14 * i, 8, 0xF0F0);
  g.fillBox(100, 100, 300, 200, 2);
  const std::string s = sixelOfGraphics(g, 640, 350);
  EXPECT_LT(s.size(), 40000u);
  EXPECT_EQ(s.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace ksd
