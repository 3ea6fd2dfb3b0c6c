/*
 * Checks the translation of PC colour numbers to curses ones for terminals with sixteen or eight
 * colours.
 */
#include "platform/terminal/color_mapping.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

// The two numberings swap the bits for red and blue and share green and the bright bit, so 1
// becomes 4 and 14 becomes 11.
TEST(ColorMapping, PcColoursToCursesColours) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColor(pc), expected[pc]) << pc;
}

TEST(ColorMapping, SixteenColoursKeepBrightBackgrounds) {
  EXPECT_EQ(cursesColorsFor(14, 1, true), (CursesColors{11, 4, false}));
  EXPECT_EQ(cursesColorsFor(0, 7, true), (CursesColors{0, 7, false}));
  EXPECT_EQ(cursesColorsFor(1, 12, true), (CursesColors{4, 9, false}));
}

// Without bright colours the value 8 is taken off: foreground 14 maps to 11 and shows as 3 in
// bold, while background 12 maps to 9 and becomes plain 1.
TEST(ColorMapping, EightColoursShowBrightForegroundsBoldAndFoldBackgrounds) {
  EXPECT_EQ(cursesColorsFor(14, 1, false), (CursesColors{3, 4, true}));
  EXPECT_EQ(cursesColorsFor(15, 12, false), (CursesColors{7, 1, true}));
  EXPECT_EQ(cursesColorsFor(4, 8, false), (CursesColors{1, 0, false}));
}

}  // namespace
}  // namespace ksd
