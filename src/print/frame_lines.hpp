#pragma once
#include <cstdint>
#include <vector>

#include "print/print_document.hpp"

namespace ksd {

// How a frame character reaches the edges of its cell: no line, a single
// or a double line, to the left, right, top and bottom.
enum class Stroke : uint8_t { None, Single, Double };
struct BoxArms {
  Stroke left = Stroke::None, right = Stroke::None, up = Stroke::None, down = Stroke::None;
  bool any() const;
};

// The arms of a code page 437 box-drawing character; no arms for others.
BoxArms boxArms(uint8_t ch);

// A condensed character takes this part of a normal one (17 against 10 to
// the inch).
inline constexpr double kCondensedWidth = 10.0 / 17.0;

// Where each cell of a line starts, in normal character widths, and where
// the line ends (one entry more than the line has cells).
std::vector<double> cellOffsets(const PrintLine& line);

// A piece of frame line on a page: horizontal at line `at` (its middle is at
// + 0.5), or vertical at the position `at` in character widths; from..to in
// character widths along a line, in lines down the page.
struct FrameSegment {
  double at = 0, from = 0, to = 0;
  Stroke stroke = Stroke::Single;
  bool operator==(const FrameSegment&) const = default;
};
struct PageFrame {
  std::vector<FrameSegment> horizontal, vertical;
  // drawn[line][cell]: the cell is drawn as lines and holds no text.
  std::vector<std::vector<bool>> drawn;
};

// The frame lines of a page, joined where they meet. Box-drawing characters
// become lines; so do the '-' and '=' of a line made of nothing else (the
// frames of the line types that print them as characters). A vertical arm
// that reaches a horizontal line in the next line runs on to it, and one
// that reaches nothing is left out, so that frames end in the lines they
// meet instead of in stubs.
PageFrame pageFrame(const PrintPage& page);

}  // namespace ksd
