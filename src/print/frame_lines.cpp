/*
 * Turns the frame characters of a printed page into line segments. Each cell is first reduced to
 * the arms it sends to its four edges; pageFrame then emits half-cell pieces from each cell's
 * centre and joins those that touch. Horizontal pieces are joined as the cells are walked, while
 * vertical ones are collected by position across all lines and joined at the end.
 */
#include "print/frame_lines.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace ksd {
namespace {

constexpr Stroke N = Stroke::None, S = Stroke::Single, D = Stroke::Double;

// Code page 437 0xB3..0xDA, in the order left, right, up, down.
constexpr std::array<BoxArms, 0xDA - 0xB3 + 1> kBoxArms = {{
    {N, N, S, S},  // B3 │
    {S, N, S, S},  // B4 ┤
    {D, N, S, S},  // B5 ╡
    {S, N, D, D},  // B6 ╢
    {S, N, N, D},  // B7 ╖
    {D, N, N, S},  // B8 ╕
    {D, N, D, D},  // B9 ╣
    {N, N, D, D},  // BA ║
    {D, N, N, D},  // BB ╗
    {D, N, D, N},  // BC ╝
    {S, N, D, N},  // BD ╜
    {D, N, S, N},  // BE ╛
    {S, N, N, S},  // BF ┐
    {N, S, S, N},  // C0 └
    {S, S, S, N},  // C1 ┴
    {S, S, N, S},  // C2 ┬
    {N, S, S, S},  // C3 ├
    {S, S, N, N},  // C4 ─
    {S, S, S, S},  // C5 ┼
    {N, D, S, S},  // C6 ╞
    {N, S, D, D},  // C7 ╟
    {N, D, D, N},  // C8 ╚
    {N, D, N, D},  // C9 ╔
    {D, D, D, N},  // CA ╩
    {D, D, N, D},  // CB ╦
    {N, D, D, D},  // CC ╠
    {D, D, N, N},  // CD ═
    {D, D, D, D},  // CE ╬
    {D, D, S, N},  // CF ╧
    {S, S, D, N},  // D0 ╨
    {D, D, N, S},  // D1 ╤
    {S, S, N, D},  // D2 ╥
    {N, S, D, N},  // D3 ╙
    {N, D, S, N},  // D4 ╘
    {N, D, N, S},  // D5 ╒
    {N, S, N, D},  // D6 ╓
    {S, S, D, D},  // D7 ╫
    {D, D, S, S},  // D8 ╪
    {S, N, S, N},  // D9 ┘
    {N, S, N, S},  // DA ┌
}};

// A line of nothing but '-' and '=' is a frame line printed in characters;
// a few of them could be text, a row of them is not.
constexpr size_t kRuleMinimum = 5;

// Blanks are allowed but not counted: "--- ---" has six rule characters and is a frame line, "- =
// -" has three and stays text. One other character makes the whole line text.
bool isRuleLine(const PrintLine& line) {
  size_t rule = 0;
  for (const PrintCell& c : line) {
    if (c.ch == '-' || c.ch == '=')
      ++rule;
    else if (c.ch != ' ')
      return false;
  }
  return rule >= kRuleMinimum;
}

using ArmGrid = std::vector<std::vector<BoxArms>>;

// The grid has the shape of the page, line by line and cell by cell, so pageFrame can use the same
// indexes for the arms, the offsets and the drawn flags.
ArmGrid armsOf(const PrintPage& page) {
  ArmGrid grid(page.lines.size());
  for (size_t l = 0; l < page.lines.size(); ++l) {
    const PrintLine& line = page.lines[l];
    const bool rule = isRuleLine(line);
    grid[l].resize(line.size());
    for (size_t c = 0; c < line.size(); ++c) {
      const uint8_t ch = line[c].ch;
      if (rule && (ch == '-' || ch == '='))
        grid[l][c] = ch == '-' ? BoxArms{S, S, N, N} : BoxArms{D, D, N, N};
      else
        grid[l][c] = boxArms(ch);
    }
  }
  return grid;
}

// Lines differ in length, so a cell may have no neighbour above or below; that gives null.
const BoxArms* armsAt(const ArmGrid& grid, size_t line, size_t cell) {
  if (line >= grid.size() || cell >= grid[line].size()) return nullptr;
  return &grid[line][cell];
}

// Takes the null of armsAt and answers false for it.
bool isPureHorizontal(const BoxArms* a) {
  return a && a->up == N && a->down == N && (a->left != N || a->right != N);
}

// Joins pieces that touch and have the same stroke.
void appendJoined(std::vector<FrameSegment>& out, FrameSegment s) {
  // Only the last piece is compared, so the pieces of one line or column must arrive in order of
  // their start. Single pieces 0..0.5 and 0.5..1 at the same position become 0..1.
  if (!out.empty()) {
    FrameSegment& last = out.back();
    if (last.at == s.at && last.stroke == s.stroke && last.to >= s.from) {
      last.to = std::max(last.to, s.to);
      return;
    }
  }
  out.push_back(s);
}

}  // namespace

bool BoxArms::any() const {
  return left != N || right != N || up != N || down != N;
}

BoxArms boxArms(uint8_t ch) {
  if (ch < 0xB3 || ch > 0xDA) return {};
  // The table starts at 0xB3, so 0xC4 reads entry 17, the single horizontal line.
  return kBoxArms[ch - 0xB3];
}

// A running sum of cell widths: a normal cell followed by a condensed one gives 0, 1 and about
// 1.59.
std::vector<double> cellOffsets(const PrintLine& line) {
  std::vector<double> x(line.size() + 1, 0.0);
  for (size_t c = 0; c < line.size(); ++c)
    x[c + 1] = x[c] + (line[c].condensed ? kCondensedWidth : 1.0);
  return x;
}

PageFrame pageFrame(const PrintPage& page) {
  const ArmGrid grid = armsOf(page);
  PageFrame frame;
  frame.drawn.resize(page.lines.size());
  // The key is the exact centre, so vertical pieces of different lines join only where their
  // centres come out as the same value.
  std::map<double, std::vector<FrameSegment>> columns;
  for (size_t l = 0; l < page.lines.size(); ++l) {
    const std::vector<double> x = cellOffsets(page.lines[l]);
    frame.drawn[l].assign(page.lines[l].size(), false);
    const double top = static_cast<double>(l), middle = top + 0.5, bottom = top + 1.0;
    for (size_t c = 0; c < grid[l].size(); ++c) {
      const BoxArms& a = grid[l][c];
      if (!a.any()) continue;
      // Set even if a vertical arm is left out below, so the character is not printed as text
      // either.
      frame.drawn[l][c] = true;
      const double centre = (x[c] + x[c + 1]) / 2;
      const double line = static_cast<double>(l);
      if (a.left != N) appendJoined(frame.horizontal, {line, x[c], centre, a.left});
      if (a.right != N) appendJoined(frame.horizontal, {line, centre, x[c + 1], a.right});
      // Leaving here also keeps columns free of empty entries for purely horizontal cells.
      if (a.up == N && a.down == N) continue;
      auto& column = columns[centre];
      if (a.up != N) {
        const BoxArms* above = l > 0 ? armsAt(grid, l - 1, c) : nullptr;
        if (above && above->down != N)
          column.push_back({centre, top, middle, a.up});
        else if (isPureHorizontal(above))
          column.push_back({centre, top - 0.5, middle, a.up});
      }
      // The mirror case; on the last line there is no cell below and the arm is dropped.
      if (a.down != N) {
        const BoxArms* below = armsAt(grid, l + 1, c);
        if (below && below->up != N)
          column.push_back({centre, middle, bottom, a.down});
        else if (isPureHorizontal(below))
          column.push_back({centre, middle, bottom + 0.5, a.down});
      }
    }
  }
  for (auto& [at, pieces] : columns) {
    // appendJoined needs the pieces by ascending start.
    std::sort(pieces.begin(), pieces.end(),
              [](const FrameSegment& a, const FrameSegment& b) { return a.from < b.from; });
    for (const FrameSegment& s : pieces) appendJoined(frame.vertical, s);
  }
  return frame;
}

}  // namespace ksd
