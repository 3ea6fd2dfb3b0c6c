#include "platform/terminal/frame_painter.hpp"

#include <algorithm>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/terminal/color_mapping.hpp"

namespace ksd {

FramePainter::FramePainter(TerminalCodes codes)
    : codes_(std::move(codes)),
      normal_(attributeCode(codes_.normal)),
      bold_(attributeCode(codes_.bold)),
      blink_(attributeCode(codes_.blink)) {
  for (int color = 0; color < 16 && codes_.foreground; ++color) {
    foreground_[color] = attributeCode(codes_.foreground(color));
    background_[color] = attributeCode(codes_.background(color));
  }
  for (int col = 0; col < kCols; ++col) {
    if (codes_.moveToColumn) toColumn_[col] = codes_.moveToColumn(col);
    if (col == 1 && !codes_.right.empty()) {
      right_[col] = codes_.right;
    } else if (col > 0 && codes_.moveRight) {
      right_[col] = codes_.moveRight(col);
    }
  }
}

const std::string& FramePainter::placement(int row, int col) const {
  std::string& code = placement_[row][col];
  if (code.empty()) code = codes_.moveTo(row, col);
  return code;
}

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
void FramePainter::penChange(const TerminalCell& wanted, Pen& pen, std::string& out) const {
  Pen next = wanted.pen;
  if (!wanted.exact) {
    next.fg = pen.fg;
    next.bold = pen.bold;
  }
  AttributeSequence codes;
  if ((pen.bold && !next.bold) || (pen.blink && !next.blink)) {
    codes.add(normal_);
    pen = Pen{};
    if (!wanted.exact) {
      next.fg = -1;
      next.bold = false;
    }
  }
  if (pen.fg != next.fg) codes.add(foreground_[next.fg]);
  if (pen.bg != next.bg) codes.add(background_[next.bg]);
  if (next.bold && !pen.bold) codes.add(bold_);
  if (next.blink && !pen.blink) codes.add(blink_);
  pen = next;
  codes.appendTo(out);
}

// The shortest way from the cursor to (row, col): placed there, to the
// column in the same row, to the right or to the left, or back to the
// first column and down.
std::string FramePainter::move(int row, int col) const {
  if (row == row_ && col == col_) return {};
  std::string best = placement(row, col);
  auto consider = [&best](const std::string& way) {
    if (!way.empty() && way.size() < best.size()) best = way;
  };
  if (row_ < 0 || col_ < 0) return best;
  if (row == row_) {
    consider(toColumn_[col]);
    if (col > col_) consider(right_[col - col_]);
    if (col < col_ && !codes_.left.empty() && static_cast<size_t>(col_ - col) < best.size()) {
      std::string back;
      for (int c = col; c < col_; ++c) back += codes_.left;
      consider(back);
    }
  }
  const int down = row - row_;
  if (down < 0 || codes_.carriageReturn.empty() || (down > 0 && codes_.down.empty()) ||
      (col > 0 && right_[col].empty()))
    return best;
  const size_t size = codes_.carriageReturn.size() +
                      static_cast<size_t>(down) * codes_.down.size() + right_[col].size();
  if (size < best.size()) {
    best = codes_.carriageReturn;
    for (int i = 0; i < down; ++i) best += codes_.down;
    best += right_[col];
  }
  return best;
}

// The cells from `from` up to `to` (at most kLongestRewrite) of a row as
// they are to show, written again from `pen`; `pens` the pen of each.
std::string FramePainter::rewrite(int row, int from, int to, Pen& pen, RewritePens& pens) const {
  std::string out;
  for (int c = from; c < to; ++c) {
    penChange(wanted_[row][c], pen, out);
    appendUtf8(out, wanted_[row][c].ch);
    pens[c - from] = pen;
  }
  return out;
}

// Brings the cursor to a cell to be written and the pen to its attributes:
// moved there, or over the few cells before it written again where that is
// shorter.
void FramePainter::reach(int row, int col, std::string& out) {
  if (row == row_ && col == col_) {
    penChange(wanted_[row][col], pen_, out);
    return;
  }
  Pen moved = pen_;
  std::string byMove = move(row, col);
  penChange(wanted_[row][col], moved, byMove);
  if (row == row_ && col_ >= 0 && col > col_ && col - col_ <= kLongestRewrite) {
    Pen rewritten = pen_;
    RewritePens pens;
    std::string byRewrite = rewrite(row, col_, col, rewritten, pens);
    penChange(wanted_[row][col], rewritten, byRewrite);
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
  (*shown_)[row][col] = {wanted_[row][col].ch, pen_};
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
