#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/terminal/color_mapping.hpp"
#include "platform/terminal/terminal_frame.hpp"

namespace ksd {

// The control sequences of one terminal that painting needs (from terminfo).
struct TerminalCodes {
  std::string clear;   // whole screen, cursor home
  std::string normal;  // all attributes off
  std::string bold;
  std::string blink;
  std::string showCursor;
  std::string hideCursor;
  std::function<std::string(int row, int col)> moveTo;  // from 0
  std::function<std::string(int color)> foreground;     // empty: no colours
  std::function<std::string(int color)> background;
  bool sixteenColors = false;
  // Whether writing the bottom right cell leaves the screen where it is.
  bool lastCellStays = true;
};

// Turns frames into the bytes that bring the terminal from the frame it
// shows to the next one: the changed cells only, and of their colours and
// attributes only what differs from the cell written before, so that a run
// of cells in the same colours costs one colour change. Curses re-sends
// both colours of a pair at every change of pair, which on a ledger screen
// (many foregrounds on one background) is about a quarter of the bytes.
class FramePainter {
 public:
  explicit FramePainter(TerminalCodes codes);

  // The bytes to send for `frame`.
  std::string paint(const Frame& frame);
  // The terminal's content, attributes and cursor are not known any more
  // (a resize, an image, something curses drew): the next frame is painted
  // whole on a cleared screen.
  void forget();

 private:
  struct Pen {
    CursesColors colors;
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };
  Pen penOf(const FrameCell& cell) const;
  void usePen(const Pen& pen, std::string& out);
  void moveTo(int row, int col, std::string& out);
  void rewriteGap(const Frame& frame, int row, int col, std::string& out);
  void placeCursor(const Frame& frame, std::string& out);

  TerminalCodes codes_;
  std::optional<Frame> shown_;
  std::optional<Pen> pen_;
  int row_ = -1, col_ = -1;  // where the terminal's cursor is, -1: not known
  std::optional<bool> cursorShown_;
};

}  // namespace ksd
