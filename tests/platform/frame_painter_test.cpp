#include "platform/terminal/frame_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/attribute_codes.hpp"

namespace ksd {
namespace {

#define ESC "\x1b"

// The codes as xterm has them, with eight or 256 colours.
TerminalCodes xtermCodes(bool sixteenColors = true) {
  TerminalCodes codes;
  codes.clear = ESC "[H" ESC "[2J";
  codes.normal = ESC "(B" ESC "[m";
  codes.bold = ESC "[1m";
  codes.blink = ESC "[5m";
  codes.showCursor = ESC "[?25h";
  codes.hideCursor = ESC "[?25l";
  codes.moveTo = [](int r, int c) {
    return ESC "[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
  };
  codes.moveToColumn = [](int c) { return ESC "[" + std::to_string(c + 1) + "G"; };
  codes.moveRight = [](int n) { return ESC "[" + std::to_string(n) + "C"; };
  codes.right = ESC "[C";
  codes.left = "\b";
  codes.carriageReturn = "\r";
  codes.down = "\n";
  auto color = [](int base, int n) {
    return ESC "[" + std::to_string(n < 8 ? base + n : base + 60 + n - 8) + "m";
  };
  codes.foreground = [color](int n) { return color(30, n); };
  codes.background = [color](int n) { return color(40, n); };
  codes.sixteenColors = sixteenColors;
  return codes;
}

void put(Frame& f, int row, int col, const std::string& text, uint8_t fg, uint8_t bg,
         bool blink = false) {
  for (size_t i = 0; i < text.size(); ++i)
    f.cells[static_cast<size_t>(row)][static_cast<size_t>(col) + i] = {
        static_cast<char32_t>(text[i]), fg, bg, blink};
}

// A painter that has already painted `before`.
FramePainter painterShowing(const Frame& before, TerminalCodes codes = xtermCodes()) {
  FramePainter p(std::move(codes));
  p.paint(before);
  return p;
}

// A ledger line: number, text and amount in three colours on one grey
// background. The background is sent once; the blank between number and
// text is cheaper to write again than to jump over, and so are the blanks
// before the amount, in the text's colour.
TEST(FramePainter, SendsOnlyChangedCellsAndOnlyTheColourThatChanges) {
  Frame before;
  put(before, 3, 0, "0001 Miete   -980.00", 0, 7);
  Frame after = before;
  put(after, 3, 0, "0002", 15, 7);
  put(after, 3, 5, "Lohn ", 0, 7);
  put(after, 3, 13, "1250.00", 4, 7);
  FramePainter p = painterShowing(before);
  EXPECT_EQ(p.paint(after), ESC "[4;1H" ESC "[97;47m0002 " ESC "[30mLohn    " ESC "[31m1250.00");
  EXPECT_EQ(p.paint(after), "");
}

// From the cell after one written at (0-based) row 5, column 40, to a cell
// written next.
TEST(FramePainter, ReachesTheNextCellByTheShortestMove) {
  struct Case {
    int row, col;
    const char* move;
  } cases[] = {
      {5, 42, " "},         // blanks are shorter written again
      {5, 44, "   "},       //
      {5, 47, ESC "[6C"},   // than moved over, up to three
      {5, 71, ESC "[72G"},  // to the column, shorter than 30 to the right
      {5, 40, "\b"},        // the cell just written, again
      {5, 38, "\b\b\b"},
      {5, 3, ESC "[4G"},    // back
      {6, 0, "\r\n"},       // the start of the next row
      {8, 0, "\r\n\n\n"},   // a few rows down
      {6, 5, ESC "[7;6H"},  // placed: "\r\n" ESC "[5C" is as long
      {12, 11, ESC "[13;12H"},
      {2, 40, ESC "[3;41H"},  // up
  };
  for (const Case& c : cases) {
    Frame before;
    Frame first = before;
    put(first, 5, 40, "X", 7, 0);
    Frame second = first;
    put(second, c.row, c.col, "Y", 7, 0);
    FramePainter p = painterShowing(before);
    EXPECT_EQ(p.paint(first), ESC "[6;41H" ESC "[37mX");
    EXPECT_EQ(p.paint(second), std::string(c.move) + "Y") << c.row << "," << c.col;
  }
}

// After the last column the cursor waits to wrap, differently in each
// terminal: the next cell is reached by placing the cursor.
TEST(FramePainter, PlacesTheCursorAfterTheLastColumn) {
  Frame first;
  put(first, 5, 79, "X", 7, 0);
  Frame second = first;
  put(second, 6, 0, "Y", 7, 0);
  FramePainter p = painterShowing(Frame{});
  p.paint(first);
  EXPECT_EQ(p.paint(second), ESC "[7;1HY");
}

// Each pair of cells written one after the other, with their colours and
// blink: the attribute codes between them.
TEST(FramePainter, ChangesOnlyTheAttributesThatChangeInOneSequence) {
  struct Case {
    bool sixteenColors;
    FrameCell from, to;
    const char* codes;
  } cases[] = {
      {true, {U'A', 1, 7}, {U'B', 4, 7}, ESC "[31m"},
      {true, {U'A', 1, 7}, {U'B', 1, 3}, ESC "[46m"},
      {true, {U'A', 1, 7}, {U'B', 14, 3}, ESC "[93;46m"},
      {true, {U'A', 7, 0}, {U'B', 7, 0, true}, ESC "[5m"},
      {true, {U'A', 7, 0, true}, {U'B', 7, 0}, ESC "(B" ESC "[0;37;40m"},
      {true, {U'A', 15, 0}, {U'B', 7, 0}, ESC "[37m"},
      // Eight colours: bright is bold, which only normal ends.
      {false, {U'A', 7, 1}, {U'B', 15, 1}, ESC "[1m"},
      {false, {U'A', 15, 1}, {U'B', 7, 1}, ESC "(B" ESC "[0;37;44m"},
      {false, {U'A', 15, 1}, {U'B', 14, 1}, ESC "[33m"},
      {false, {U'A', 7, 0}, {U'B', 7, 9}, ESC "[44m"},
      // A blank shows only its background.
      {true, {U'A', 4, 7}, {U' ', 2, 7}, ""},
      {true, {U'A', 4, 7}, {U' ', 2, 1}, ESC "[44m"},
      {false, {U'A', 15, 0}, {U' ', 7, 0}, ""},
      {true, {U'A', 7, 0, true}, {U' ', 7, 0}, ESC "(B" ESC "[0;40m"},
  };
  for (const Case& c : cases) {
    Frame before;
    put(before, 0, 0, "xx", 2, 5);
    Frame first = before;
    first.cells[0][0] = c.from;
    first.cells[0][1] = c.to;
    FramePainter p = painterShowing(before, xtermCodes(c.sixteenColors));
    const std::string bytes = p.paint(first);
    const std::string fromChar(1, static_cast<char>(c.from.ch));
    const size_t start = bytes.find(fromChar, bytes.find('H')) + 1;
    EXPECT_EQ(bytes.substr(start, bytes.size() - start - 1), c.codes)
        << static_cast<char>(c.from.ch) << int{c.from.fg} << "/" << int{c.from.bg} << " to "
        << static_cast<char>(c.to.ch) << int{c.to.fg} << "/" << int{c.to.bg};
  }
}

// Some terminals draw the cursor in the foreground of its cell: a blank
// under it is written again in its own foreground.
TEST(FramePainter, WritesTheBlankUnderTheCursorInItsOwnForeground) {
  Frame blank;
  Frame first = blank;
  put(first, 3, 10, "Ab", 4, 7);
  put(first, 3, 12, "   ", 2, 7);
  FramePainter p = painterShowing(blank);
  EXPECT_EQ(p.paint(first), ESC "[4;11H" ESC "[31;47mAb   ");
  Frame typing = first;
  typing.cursorVisible = true;
  typing.cursorRow = 4;
  typing.cursorCol = 14;
  EXPECT_EQ(p.paint(typing), "\b\b" ESC "[32m \b" ESC "[?25h");
  EXPECT_EQ(p.paint(first), ESC "[?25l");
}

TEST(FramePainter, AfterForgettingPaintsEveryCellOnAClearedScreen) {
  Frame f;
  put(f, 24, 79, "Z", 7, 0);
  FramePainter p = painterShowing(Frame{});
  p.forget();
  const std::string whole = p.paint(f);
  EXPECT_EQ(whole.rfind(ESC "(B" ESC "[m" ESC "[H" ESC "[2J" ESC "[40m ", 0), 0u)
      << whole.substr(0, 40);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), ' '), 80 * 25 - 1);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), 'Z'), 1);
}

TEST(FramePainter, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
  Frame f;
  put(f, 24, 79, "Z", 7, 0);
  TerminalCodes codes = xtermCodes();
  codes.lastCellStays = false;
  FramePainter p = painterShowing(Frame{}, codes);
  EXPECT_EQ(p.paint(f), "");
}

std::string joined(const std::vector<std::string>& codes) {
  AttributeSequence sequence;
  for (const std::string& code : codes) sequence.add(attributeCode(code));
  std::string out;
  sequence.appendTo(out);
  return out;
}

TEST(AttributeCodes, JoinsSgrCodesAndKeepsTheRestAsItIs) {
  EXPECT_EQ(joined({ESC "[33m", ESC "[44m"}), ESC "[33;44m");
  EXPECT_EQ(joined({ESC "(B" ESC "[m", ESC "[38;5;200m", ESC "[1m"}),
            ESC "(B" ESC "[0;38;5;200;1m");
  EXPECT_EQ(joined({ESC "[m\x0f", ESC "[31m"}), "\x0f" ESC "[0;31m");
  EXPECT_EQ(joined({ESC "[m\x0f"}), "\x0f" ESC "[m");
  EXPECT_EQ(joined({}), "");
  // Not attribute codes alone: sent as they are.
  EXPECT_EQ(joined({ESC "[31m", ESC "[2J"}), ESC "[31m" ESC "[2J");
  EXPECT_EQ(joined({"<bold>", ESC "[31m"}), "<bold>" ESC "[31m");
}

}  // namespace
}  // namespace ksd
