#include "platform/terminal/frame_painter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/terminal/attribute_codes.hpp"
#include "platform/terminal/color_mapping.hpp"

namespace ksd {
FramePainter::FramePainter(TerminalCodes codes) : codes_(std::move(codes)) {}

void FramePainter::forget() {
  shown_.reset();
  row_ = col_ = -1;
  cursorShown_.reset();
}

FramePainter::Cells FramePainter::wantedCells(const Frame& frame) const {
  Cells cells;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const FrameCell& cell = frame.cells[r][c];
      const CursesColors colors = cursesColorsFor(cell.fg, cell.bg, codes_.sixteenColors);
      Pen pen{-1, -1, colors.bold, cell.blink};
      if (codes_.foreground) {
        pen.fg = colors.fg;
        pen.bg = colors.bg;
      }
      cells[r][c] = {cell.ch, pen, cell.ch != U' '};
    }
  if (frame.cursorVisible)
    cells[std::clamp(frame.cursorRow, 1, kRows) - 1][std::clamp(frame.cursorCol, 1, kCols) - 1]
        .exact = true;
  return cells;
}

bool FramePainter::shows(const TerminalCell& shown, const TerminalCell& wanted) {
  if (shown.ch != wanted.ch || shown.pen.bg != wanted.pen.bg || shown.pen.blink != wanted.pen.blink)
    return false;
  return !wanted.exact || (shown.pen.fg == wanted.pen.fg && shown.pen.bold == wanted.pen.bold);
}

// An attribute can only be switched off together with all others, so losing
// one starts from normal and sets what the cell needs again.
std::string FramePainter::penChange(const TerminalCell& wanted, Pen& pen) const {
  Pen next = wanted.pen;
  if (!wanted.exact) {
    next.fg = pen.fg;
    next.bold = pen.bold;
  }
  std::vector<std::string> codes;
  if ((pen.bold && !next.bold) || (pen.blink && !next.blink)) {
    codes.push_back(codes_.normal);
    pen = Pen{};
    if (!wanted.exact) {
      next.fg = -1;
      next.bold = false;
    }
  }
  if (pen.fg != next.fg) codes.push_back(codes_.foreground(next.fg));
  if (pen.bg != next.bg) codes.push_back(codes_.background(next.bg));
  if (next.bold && !pen.bold) codes.push_back(codes_.bold);
  if (next.blink && !pen.blink) codes.push_back(codes_.blink);
  pen = next;
  return joinedAttributeCodes(codes);
}

std::optional<std::string> FramePainter::right(int count) const {
  if (count == 1 && !codes_.right.empty()) return codes_.right;
  if (codes_.moveRight) return codes_.moveRight(count);
  return std::nullopt;
}

// The shortest way from the cursor to (row, col): placed there, to the
// column in the same row, to the right or to the left, or back to the
// first column and down.
std::string FramePainter::move(int row, int col) const {
  if (row == row_ && col == col_) return {};
  std::string best = codes_.moveTo(row, col);
  auto consider = [&best](std::optional<std::string> way) {
    if (way && way->size() < best.size()) best = std::move(*way);
  };
  if (row_ < 0 || col_ < 0) return best;
  if (row == row_ && codes_.moveToColumn) consider(codes_.moveToColumn(col));
  if (row == row_ && col > col_) consider(right(col - col_));
  if (row == row_ && col < col_ && !codes_.left.empty()) {
    std::string back;
    for (int c = col; c < col_; ++c) back += codes_.left;
    consider(back);
  }
  const int down = row - row_;
  if (down >= 0 && !codes_.carriageReturn.empty() && (down == 0 || !codes_.down.empty())) {
    std::string way = codes_.carriageReturn;
    for (int i = 0; i < down; ++i) way += codes_.down;
    if (col == 0) {
      consider(way);
    } else if (auto across = right(col)) {
      consider(way + *across);
    }
  }
  return best;
}

// The cells from `from` up to `to` (at most kLongestRewrite) of a row as
// they are to show, written again from `pen`; `pens` the pen of each.
std::string FramePainter::rewrite(int row, int from, int to, Pen& pen, RewritePens& pens) const {
  std::string out;
  for (int c = from; c < to; ++c) {
    out += penChange(wanted_[row][c], pen);
    appendUtf8(out, wanted_[row][c].ch);
    pens[c - from] = pen;
  }
  return out;
}

// Brings the cursor to a cell to be written and the pen to its attributes:
// moved there, or over the few cells before it written again where that is
// shorter.
void FramePainter::reach(int row, int col, std::string& out) {
  Pen moved = pen_;
  std::string byMove = move(row, col);
  byMove += penChange(wanted_[row][col], moved);
  if (row == row_ && col_ >= 0 && col > col_ && col - col_ <= kLongestRewrite) {
    Pen rewritten = pen_;
    RewritePens pens;
    std::string byRewrite = rewrite(row, col_, col, rewritten, pens);
    byRewrite += penChange(wanted_[row][col], rewritten);
    if (byRewrite.size() < byMove.size()) {
      for (int c = col_; c < col; ++c) (*shown_)[row][c] = {wanted_[row][c].ch, pens[c - col_]};
      out += byRewrite;
      pen_ = rewritten;
      col_ = col;
      return;
    }
  }
  out += byMove;
  pen_ = moved;
  row_ = row;
  col_ = col;
}

void FramePainter::write(int row, int col, std::string& out) {
  reach(row, col, out);
  appendUtf8(out, wanted_[row][col].ch);
  (*shown_)[row][col] = {wanted_[row][col].ch, pen_, true};
  // After the last column the cursor waits to wrap: where it is depends on
  // the terminal.
  if (++col_ >= kCols) row_ = col_ = -1;
}

void FramePainter::placeCursor(const Frame& frame, std::string& out) {
  if (frame.cursorVisible) {
    const int row = std::clamp(frame.cursorRow, 1, kRows) - 1;
    const int col = std::clamp(frame.cursorCol, 1, kCols) - 1;
    out += move(row, col);
    row_ = row;
    col_ = col;
    if (cursorShown_ != true) out += codes_.showCursor;
  } else if (cursorShown_ != false) {
    out += codes_.hideCursor;
  }
  cursorShown_ = frame.cursorVisible;
}

std::string FramePainter::paint(const Frame& frame) {
  std::string out;
  if (!shown_) {
    // Cleared in the terminal's own colours: every cell is written after.
    out += codes_.normal;
    out += codes_.clear;
    shown_.emplace();
    pen_ = Pen{};
    row_ = col_ = 0;
  }
  wanted_ = wantedCells(frame);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      if (r == kRows - 1 && c == kCols - 1 && !codes_.lastCellStays) continue;
      if (!shows((*shown_)[r][c], wanted_[r][c])) write(r, c, out);
    }
  placeCursor(frame, out);
  return out;
}

}  // namespace ksd
