/*
 * Maps PC colours to curses numbers by swapping the blue and red bits: 3 becomes 6, and 11 becomes
 * 14.
 */
#include "platform/terminal/color_mapping.hpp"

namespace ksd {

int cursesColor(int pcColor) {
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDark[pcColor & 7] + ((pcColor & 8) ? 8 : 0);
}

CursesColors cursesColorsFor(int pcFg, int pcBg, bool sixteenColors) {
  if (sixteenColors) return {cursesColor(pcFg), cursesColor(pcBg), false};
  return {cursesColor(pcFg & 7), cursesColor(pcBg & 7), (pcFg & 8) != 0};
}

}  // namespace ksd
