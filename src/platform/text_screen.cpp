/*
 * Keeps two pages of cells; both share one print position and one set of colours, so switching the
 * drawing page changes neither.
 */
#include "platform/text_screen.hpp"

namespace ksd {

TextScreen::TextScreen() {
  for (auto& p : pages_)
    for (auto& r : p) r.fill(Cell{});
}

void TextScreen::setColors(int fg, int bg, bool blink) {
  fg_ = fg & 15;
  bg_ = bg & 15;
  blink_ = blink;
}

void TextScreen::setForeground(int fg, bool blink) {
  fg_ = fg & 15;
  blink_ = blink;
}

void TextScreen::setBackground(int bg) {
  bg_ = bg & 15;
}

// Positions are stored unchecked; print tests them for each character.
void TextScreen::locate(int row, int col) {
  row_ = row;
  col_ = col;
}

void TextScreen::print(std::string_view text) {
  Page& p = pages_[drawPage_];
  for (char c : text) {
    // Nothing wraps: five characters printed from column 78 fill 78 to 80, and the position ends
    // at 83.
    if (row_ >= 1 && row_ <= kRows && col_ >= 1 && col_ <= kCols) {
      p[row_ - 1][col_ - 1] = Cell{static_cast<uint8_t>(c), static_cast<uint8_t>(fg_),
                                   static_cast<uint8_t>(bg_), blink_};
    }
    ++col_;
  }
}

void TextScreen::clear() {
  // Blanks never blink, even while blink is set.
  Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_), false};
  for (auto& r : pages_[drawPage_]) r.fill(blank);
  row_ = 1;
  col_ = 1;
}

const Cell& TextScreen::cell(int row, int col) const {
  // Static, so the returned reference stays valid.
  static const Cell outside{};
  if (row < 1 || row > kRows || col < 1 || col > kCols) return outside;
  return pages_[drawPage_][row - 1][col - 1];
}

}  // namespace ksd
