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
  // Where the line crosses the grid, the cell shows the line alone.
  EXPECT_EQ(cells[2][19], (GraphicsCell{U'\u2800' + 0x08 + 0x10 + 0x20 + 0x80, 11, 0}));
  g.line(cellX(30), cellY(8) + 3, cellX(30) + 7, cellY(8) + 3, 8);
  g.setPixel(cellX(30) + 1, cellY(8) + 12, 13);
  EXPECT_EQ(cellGraphics(g)[7][29].fg, 13);
}

TEST(CellGraphics, BarsKeepTheirShapeOverTheGridAndAnOutlineStaysOnThem) {
  GraphicsScreen g;
  for (int y = 3; y < 350; y += 14) g.line(0, y, 639, y, 8);  // a grid line in every cell row
  // Cell 5,10: a bar over the grid, three quarters of the cell wide.
  g.fillBox(cellX(10) + 2, cellY(5), cellX(10) + 7, cellY(5) + 13, 2);
  // Cells 8,20..21: a bar and a white outline across it, its left edge in
  // cell 20 and its top edge in the upper dot row of both.
  g.fillBox(cellX(20) + 2, cellY(8), cellX(21) + 7, cellY(8) + 13, 4);
  g.box(cellX(20) + 1, cellY(8) + 1, cellX(22), cellY(9), 15);
  const GraphicsCells cells = cellGraphics(g);
  EXPECT_EQ(cells[4][9], (GraphicsCell{U'\u2588', 2, 2}));
  EXPECT_EQ(cells[2][40], (GraphicsCell{U'\u2800' + 0x01 + 0x08, 8, 0}));  // the grid alone
  EXPECT_EQ(cells[7][19], (GraphicsCell{U'\u2800' + 0x01 + 0x02 + 0x04 + 0x40 + 0x08, 15, 4}));
  EXPECT_EQ(cells[7][20], (GraphicsCell{U'\u2800' + 0x01 + 0x08, 15, 4}));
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
