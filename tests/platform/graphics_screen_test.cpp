/*
 * Checks drawing on the graphics screen by reading single pixels back. Lines are tested for their
 * style bits, ends and clipping, boxes for their corners and edges, and text for the cells it
 * records beside the pixels. Each test starts with a new, black screen, and drawing also moves a
 * current position from which lineTo goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics_screen.hpp"

namespace ksd {
namespace {

// The pixels of row y from x0 to x1 as '#' (colour) and '.' (black).
std::string rowPattern(const GraphicsScreen& g, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x) s += g.pixel(x, y) ? '#' : '.';
  return s;
}

TEST(GraphicsScreenLine, StylesSetPixelsFromTheHighBit) {
  // The first pixel takes the highest of the 16 style bits and the pattern repeats after the
  // lowest. 0x5151 is 0101 0001 0101 0001, which gives .#.#...#.#.#...# and then starts again with
  // .#.#.
  struct Case {
    uint16_t style;
    const char* pixels;  // the first 20 pixels of a line from x = 0
  } cases[] = {
      {0xFFFF, "####################"},
      {0xF0F0, "####....####....####"},
      {0x5151, ".#.#...#.#.#...#.#.#"},
  };
  for (const Case& c : cases) {
    GraphicsScreen g;
    g.line(0, 5, 100, 5, 3, c.style);
    EXPECT_EQ(rowPattern(g, 5, 0, 19), c.pixels) << std::hex << c.style;
  }
}

TEST(GraphicsScreenLine, ClearStyleBitsKeepWhatWasThere) {
  GraphicsScreen g;
  g.fillBox(0, 0, 15, 0, 9);
  // In 0xF0F0 the first four bits are set and the next four clear, so x = 0 is drawn over and x =
  // 4 keeps colour 9.
  g.line(0, 0, 15, 0, 4, 0xF0F0);
  EXPECT_EQ(g.pixel(0, 0), 4);
  EXPECT_EQ(g.pixel(4, 0), 9);
}

TEST(GraphicsScreenLine, EndsIncludedInEitherDirectionAndDiagonals) {
  GraphicsScreen g;
  g.line(10, 20, 10, 10, 2);  // upwards
  EXPECT_EQ(g.pixel(10, 10), 2);
  EXPECT_EQ(g.pixel(10, 20), 2);
  EXPECT_EQ(g.pixel(10, 21), 0);
  g.line(100, 100, 110, 105, 5);
  EXPECT_EQ(g.pixel(100, 100), 5);
  EXPECT_EQ(g.pixel(110, 105), 5);
  EXPECT_EQ(g.positionX(), 110);
  EXPECT_EQ(g.positionY(), 105);
  // Starts at (110, 105), where the last line ended, so the pixel at y = 108 lies on its way down.
  g.lineTo(110, 110, 6);
  EXPECT_EQ(g.pixel(110, 108), 6);
}

TEST(GraphicsScreenLine, ClipsFarOffEndsAndKeepsTheStyleInStep) {
  GraphicsScreen g;
  // Starts 4 pixels left of the screen: x = 0..3 are steps 4..7, all clear.
  g.line(-4, 7, 639, 7, 1, 0xF0F0);
  EXPECT_EQ(rowPattern(g, 7, 0, 11), "....####....");
  // Ends far beyond every edge: drawn where visible, nothing wraps.
  g.line(320, 175, 2000000000, 175, 14);
  EXPECT_EQ(g.pixel(639, 175), 14);
  // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so a plain int difference
  // would overflow. The slope is 1, so the line passes through (0, 0) and (349, 349).
  g.line(-2000000000, -2000000000, 2000000000, 2000000000, 12);
  EXPECT_EQ(g.pixel(0, 0), 12);
  EXPECT_EQ(g.pixel(349, 349), 12);
  g.line(700, -50, 900, 400, 13);  // wholly outside
  for (int y = 0; y < kGraphicsHeight; ++y) EXPECT_NE(g.pixel(639, y), 13);
}

TEST(GraphicsScreenBox, FilledBoxCoversBothCornersInAnyOrder) {
  GraphicsScreen g;
  g.fillBox(304, 347, 294, 337, 2);
  EXPECT_EQ(g.pixel(294, 337), 2);
  EXPECT_EQ(g.pixel(304, 347), 2);
  EXPECT_EQ(g.pixel(293, 340), 0);
  EXPECT_EQ(g.pixel(305, 340), 0);
  EXPECT_EQ(g.pixel(300, 336), 0);
  EXPECT_EQ(g.pixel(300, 348), 0);
  EXPECT_EQ(g.positionX(), 294);
  EXPECT_EQ(g.positionY(), 337);
}

TEST(GraphicsScreenBox, OutlineLeavesTheInsideAndClipsAtTheEdges) {
  GraphicsScreen g;
  g.box(10, 10, 20, 30, 15);
  EXPECT_EQ(g.pixel(10, 10), 15);
  EXPECT_EQ(g.pixel(20, 30), 15);
  EXPECT_EQ(g.pixel(15, 10), 15);
  EXPECT_EQ(g.pixel(10, 25), 15);
  EXPECT_EQ(g.pixel(15, 20), 0);
  g.fillBox(630, 340, 5000, 5000, 4);
  // The far corner (2, 2) still belongs to the box after clipping, and (3, 3) is the first pixel
  // outside it.
  g.fillBox(-100, -100, 2, 2, 4);
  EXPECT_EQ(g.pixel(639, 349), 4);
  EXPECT_EQ(g.pixel(0, 0), 4);
  EXPECT_EQ(g.pixel(3, 3), 0);
}

TEST(GraphicsScreenText, KeepsCellsAsTextAndDrawsThemOpaque) {
  GraphicsScreen g;
  g.setFontDirectory("/nonexistent/");
  g.fillBox(0, 0, 639, 349, 8);
  // Rows and columns count from 1 here but from 0 in text(). From column 78 only A, B and C fit
  // into the 80 columns.
  g.printText(25, 78, "ABCD", 13);
  EXPECT_TRUE(g.text()[24][77].written);
  EXPECT_EQ(g.text()[24][77].ch, 'A');
  EXPECT_EQ(g.text()[24][79].ch, 'C');
  EXPECT_EQ(g.text()[24][77].fg, 13);
  EXPECT_FALSE(g.text()[24][76].written);
  // Without a font the cells are black, not left as they were.
  EXPECT_EQ(g.pixel(77 * 8, 24 * 14), 0);
  // x = 615 is the last pixel of the cell before the text, so the black must not spill to the
  // left.
  EXPECT_EQ(g.pixel(76 * 8 + 7, 24 * 14), 8);
  EXPECT_FALSE(g.ensureFont().empty());
  g.clear();
  EXPECT_FALSE(g.text()[24][77].written);
  EXPECT_EQ(g.pixel(0, 0), 0);
}

}  // namespace
}  // namespace ksd
