#include "platform/terminal/frame_painter.hpp"

#include <algorithm>
#include <utility>

#include "platform/cp437.hpp"

namespace ksd {

FramePainter::FramePainter(TerminalCodes codes) : codes_(std::move(codes)) {}

void FramePainter::forget() {
  shown_.reset();
  pen_.reset();
  row_ = col_ = -1;
  cursorShown_.reset();
}

FramePainter::Pen FramePainter::penOf(const FrameCell& cell) const {
  return {cursesColorsFor(cell.fg, cell.bg, codes_.sixteenColors), cell.blink};
}

// An attribute can only be switched off together with all others, so losing
// one starts from normal and sets everything the cell needs.
void FramePainter::usePen(const Pen& pen, std::string& out) {
  if (pen_ && *pen_ == pen) return;
  const bool fresh =
      !pen_ || (pen_->colors.bold && !pen.colors.bold) || (pen_->blink && !pen.blink);
  if (fresh) out += codes_.normal;
  if (codes_.foreground) {
    if (fresh || pen_->colors.fg != pen.colors.fg) out += codes_.foreground(pen.colors.fg);
    if (fresh || pen_->colors.bg != pen.colors.bg) out += codes_.background(pen.colors.bg);
  }
  if (pen.colors.bold && (fresh || !pen_->colors.bold)) out += codes_.bold;
  if (pen.blink && (fresh || !pen_->blink)) out += codes_.blink;
  pen_ = pen;
}

void FramePainter::moveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += codes_.moveTo(row, col);
  row_ = row;
  col_ = col;
}

// Unchanged cells just before the next changed one, in the current colours,
// are cheaper to write again than to jump over when the run is short.
void FramePainter::rewriteGap(const Frame& frame, int row, int col, std::string& out) {
  constexpr int kLongestGap = 6;
  if (row != row_ || col_ < 0 || col <= col_ || col - col_ > kLongestGap || !pen_) return;
  std::string gap;
  for (int c = col_; c < col; ++c) {
    if (!(penOf(frame.cells[row][c]) == *pen_)) return;
    appendUtf8(gap, frame.cells[row][c].ch);
  }
  if (gap.size() >= codes_.moveTo(row, col).size()) return;
  out += gap;
  col_ = col;
}

void FramePainter::placeCursor(const Frame& frame, std::string& out) {
  if (frame.cursorVisible) {
    moveTo(std::clamp(frame.cursorRow, 1, kRows) - 1, std::clamp(frame.cursorCol, 1, kCols) - 1,
           out);
    if (cursorShown_ != true) out += codes_.showCursor;
  } else if (cursorShown_ != false) {
    out += codes_.hideCursor;
  }
  cursorShown_ = frame.cursorVisible;
}

std::string FramePainter::paint(const Frame& frame) {
  std::string out;
  const bool whole = !shown_;
  if (whole) {
    // Cleared in the terminal's own colours: every cell is written after.
    out += codes_.normal;
    out += codes_.clear;
    pen_.reset();
    row_ = col_ = 0;
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (r == kRows - 1 && c == kCols - 1 && !codes_.lastCellStays) continue;
      const FrameCell& cell = frame.cells[r][c];
      if (!whole && shown_->cells[r][c] == cell) continue;
      rewriteGap(frame, r, c, out);
      moveTo(r, c, out);
      usePen(penOf(cell), out);
      appendUtf8(out, cell.ch);
      // After the last column the cursor waits to wrap: where it is depends
      // on the terminal.
      if (++col_ >= kCols) row_ = col_ = -1;
    }
  }
  placeCursor(frame, out);
  shown_ = frame;
  return out;
}

}  // namespace ksd
