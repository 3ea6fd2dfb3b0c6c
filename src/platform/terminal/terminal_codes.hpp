#pragma once
#include <functional>
#include <string>

namespace ksd {

// The control sequences of one terminal that painting needs (from terminfo).
// A parametrised one is empty when the terminal lacks it.
struct TerminalCodes {
  std::string clear;   // whole screen, cursor home
  std::string normal;  // all attributes off
  std::string bold;
  std::string blink;
  std::string showCursor;
  std::string hideCursor;
  std::function<std::string(int row, int col)> moveTo;  // from 0
  std::function<std::string(int col)> moveToColumn;     // from 0, the row kept
  std::function<std::string(int count)> moveRight;
  std::string right;           // one column to the right
  std::string left;            // one column to the left
  std::string carriageReturn;  // to the row's first column
  std::string down;            // one row down (to the first column too, on some ttys)
  std::function<std::string(int color)> foreground;  // empty: no colours
  std::function<std::string(int color)> background;
  bool sixteenColors = false;
  // Whether writing the bottom right cell leaves the screen where it is.
  bool lastCellStays = true;
};

// The codes of the terminal whose description curses has loaded.
TerminalCodes terminalCodes();

// The codes of the terminal named `term`, for tools that only compute the
// bytes (the terminal itself is not touched); false when it is unknown.
bool terminalCodesFor(const char* term, TerminalCodes& codes);

}  // namespace ksd
