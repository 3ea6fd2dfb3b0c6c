#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/terminal/attribute_codes.hpp"
#include "platform/terminal/terminal_codes.hpp"
#include "platform/terminal/terminal_frame.hpp"

namespace ksd {

// Turns frames into the bytes that bring the terminal from what it shows to
// the next frame: the changed cells only, each reached by the shortest move
// or by writing the few cells before it again, and of the attributes only
// those that change, joined into one sequence. A blank shows no foreground,
// so it keeps the one the cells before it left, except under a visible
// cursor (some terminals draw the cursor in the cell's foreground).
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
  // Colours as the terminal numbers them; -1 is the terminal's own colour,
  // as after normal.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
  };
  // A cell as the terminal shows it, or is to show it. Where the
  // foreground does not show (a blank), `exact` is false.
  struct TerminalCell {
    char32_t ch = U' ';
    Pen pen;
    bool exact = true;
  };
  using Cells = std::array<std::array<TerminalCell, kCols>, kRows>;
  // No move is longer than this many cells written again.
  static constexpr int kLongestRewrite = 8;
  using RewritePens = std::array<Pen, kLongestRewrite>;

  Cells wantedCells(const Frame& frame) const;
  static bool shows(const TerminalCell& shown, const TerminalCell& wanted);
  void penChange(const TerminalCell& wanted, Pen& pen, std::string& out) const;
  const std::string& placement(int row, int col) const;
  std::string move(int row, int col) const;
  std::string rewrite(int row, int from, int to, Pen& pen, RewritePens& pens) const;
  void reach(int row, int col, std::string& out);
  void write(int row, int col, std::string& out);
  void placeCursor(const Frame& frame, std::string& out);

  TerminalCodes codes_;
  // The parametrised codes, each worked out once (terminfo takes longer to
  // fill in a number than the painter to paint a cell); empty where the
  // terminal lacks one, a placement only once used.
  std::array<AttributeCode, 16> foreground_, background_;
  AttributeCode normal_, bold_, blink_;
  std::array<std::string, kCols> toColumn_, right_;
  mutable std::array<std::array<std::string, kCols>, kRows> placement_;
  std::optional<Cells> shown_;
  Cells wanted_;
  Pen pen_;
  int row_ = -1, col_ = -1;  // where the terminal's cursor is, -1: not known
  std::optional<bool> cursorShown_;
};

}  // namespace ksd
