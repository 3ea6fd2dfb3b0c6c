#pragma once

namespace ksd {

// The colour number curses uses for a colour of the PC palette (0..15):
// the PC counts blue as 1 and red as 4, curses the other way round.
int cursesColor(int pcColor);

// How one cell's colours are shown on a terminal.
struct CursesColors {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool operator==(const CursesColors&) const = default;
};

// With 16 colours the bright ones are real colours 8..15. With 8, a bright
// foreground is shown bold and a bright background folds to its dark colour.
CursesColors cursesColorsFor(int pcFg, int pcBg, bool sixteenColors);

}  // namespace ksd
