#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace ksd {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One character cell: a code page 437 byte and its final colours (0..15).
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

using Page = std::array<std::array<Cell, kCols>, kRows>;

// The 80x25 text screen with two pages: one that is drawn on and one that is
// displayed. Rows and columns count from 1 as on the screens; writes outside
// the screen are dropped. Colours here are final colours; the colour table
// lies above, in the screen toolkit.
class TextScreen {
 public:
  TextScreen();

  void setDrawPage(int page) { drawPage_ = page & 1; }
  void setDisplayPage(int page) { displayPage_ = page & 1; }
  int drawPage() const { return drawPage_; }
  int displayPage() const { return displayPage_; }

  void setColors(int fg, int bg, bool blink);
  void setForeground(int fg, bool blink);
  void setBackground(int bg);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  bool blinking() const { return blink_; }

  // Moves the print position (and the cursor) to row, col.
  void locate(int row, int col);
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  // The cursor shows only while a line input reads at the print position.
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  // Prints code page 437 bytes from the print position in the current colours.
  void print(std::string_view text);
  void printAt(int row, int col, std::string_view text) {
    locate(row, col);
    print(text);
  }
  // Fills the drawing page with blanks in the current colours; position 1,1.
  void clear();

  const Page& page(int n) const { return pages_[n & 1]; }
  Page& page(int n) { return pages_[n & 1]; }
  const Page& displayed() const { return pages_[displayPage_]; }
  const Cell& cell(int row, int col) const;  // of the drawing page

 private:
  std::array<Page, 2> pages_{};
  int drawPage_ = 0;
  int displayPage_ = 0;
  int fg_ = 7, bg_ = 0;
  bool blink_ = false;
  int row_ = 1, col_ = 1;
  bool cursorVisible_ = false;
};

}  // namespace ksd
