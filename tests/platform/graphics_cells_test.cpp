#include <gtest/gtest.h>

#include "platform/cell_graphics.hpp"

namespace ksd {
namespace {

// Cell (row, col), counted from 1, covers x = 8(col-1).., y = 14(row-1)..
int cellX(int col) {
  return (col - 1) * kGlyphWidth;
}
int cellY(int row) {
  return (row - 1) * kGlyphHeight;
}

TEST(CellGraphics, EmptyScreenIsBlank) {
  GraphicsScreen g;
  const GraphicsCells cells = cellGraphics(g);
  EXPECT_EQ(cells[0][0], (GraphicsCell{U' ', 7, 0}));
  EXPECT_EQ(cells[24][79], (GraphicsCell{U' ', 7, 0}));
}

TEST(CellGraphics, SolidHalvesBecomeHalfBlocks) {
  GraphicsScreen g;
  // Cell 5,10: green on top, red below.
  g.fillBox(cellX(10), cellY(5), cellX(10) + 7, cellY(5) + 6, 2);
  g.fillBox(cellX(10), cellY(5) + 7, cellX(10) + 7, cellY(5) + 13, 4);
  // Cell 6,10: a bar's lower end covers only the top half.
  g.fillBox(cellX(10), cellY(6), cellX(10) + 7, cellY(6) + 6, 2);
  // Cell 7,10: a bar edge covering six of the eight columns still counts.
  g.fillBox(cellX(10) + 2, cellY(7), cellX(10) + 7, cellY(7) + 13, 4);
  const GraphicsCells cells = cellGraphics(g);
  EXPECT_EQ(cells[4][9], (GraphicsCell{U'\u2580', 2, 4}));
  EXPECT_EQ(cells[5][9], (GraphicsCell{U'\u2580', 2, 0}));
  EXPECT_EQ(cells[6][9], (GraphicsCell{U'\u2588', 4, 4}));
}

TEST(CellGraphics, ThinLinesBecomeBraille) {
  GraphicsScreen g;
  g.line(0, cellY(3) + 8, 639, cellY(3) + 8, 8);     // in the third dot row
  g.line(cellX(20) + 5, 0, cellX(20) + 5, 349, 11);  // in the right dot column
  const GraphicsCells cells = cellGraphics(g);
  EXPECT_EQ(cells[2][0], (GraphicsCell{U'\u2800' + 0x04 + 0x20, 8, 0}));
  EXPECT_EQ(cells[9][19], (GraphicsCell{U'\u2800' + 0x08 + 0x10 + 0x20 + 0x80, 11, 0}));
  // Where the line crosses the grid, the cell takes the line's colour, even
  // with fewer pixels.
  EXPECT_EQ(cells[2][19].ch, U'\u2800' + 0x04 + 0x20 + 0x08 + 0x10 + 0x80);
  EXPECT_EQ(cells[2][19].fg, 11);
  g.line(cellX(30), cellY(8) + 3, cellX(30) + 7, cellY(8) + 3, 8);
  g.setPixel(cellX(30) + 1, cellY(8) + 12, 13);
  EXPECT_EQ(cellGraphics(g)[7][29].fg, 13);
}

TEST(CellGraphics, TextCellsStayText) {
  GraphicsScreen g;
  g.setFontDirectory("/nonexistent/");
  g.fillBox(0, 0, 639, 349, 2);
  g.printText(13, 7, "Ja\xE1", 7);  // Ja and ß in code page 437
  const GraphicsCells cells = cellGraphics(g);
  EXPECT_EQ(cells[12][6], (GraphicsCell{U'J', 7, 0}));
  EXPECT_EQ(cells[12][8], (GraphicsCell{U'\u00DF', 7, 0}));
  EXPECT_EQ(cells[12][9], (GraphicsCell{U'\u2588', 2, 2}));
}

}  // namespace
}  // namespace ksd
