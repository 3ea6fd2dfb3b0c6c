/*
 * Checks how box characters, dashes and equal signs on a printed page are turned into continuous
 * lines. boxArms tells which sides of a cell a character reaches; pageFrame joins such cells into
 * horizontal and vertical segments and marks the cells they cover in drawn, so that letters can be
 * told from lines. cellOffsets gives the horizontal position of each cell.
 */
#include "print/frame_lines.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"

namespace ksd {

// How gtest shows a segment of a failing case.
void PrintTo(const FrameSegment& s, std::ostream* out) {
  *out << "{at " << s.at << ", " << s.from << ".." << s.to << ", "
       << (s.stroke == Stroke::Double ? "double" : "single") << "}";
}

namespace {

// Builds a page from UTF-8 texts. The conversion to code page 437 makes each character one byte
// and so one cell, with both flags off.
PrintPage pageOf(std::initializer_list<const char*> utf8Lines) {
  PrintPage page;
  for (const char* text : utf8Lines) {
    PrintLine line;
    for (char c : cp(text)) line.push_back({static_cast<uint8_t>(c), false, false});
    page.lines.push_back(line);
  }
  return page;
}

TEST(FrameLines, ArmsOfTheBoxCharacters) {
  using enum Stroke;
  // The arms are listed in the order left, right, up, down; a letter has none.
  struct Case {
    const char* ch;
    BoxArms arms;
  } cases[] = {
      {"│", {None, None, Single, Single}},     {"─", {Single, Single, None, None}},
      {"┼", {Single, Single, Single, Single}}, {"═", {Double, Double, None, None}},
      {"╪", {Double, Double, Single, Single}}, {"┘", {Single, None, Single, None}},
      {"╔", {None, Double, None, Double}},     {"a", {}},
  };
  for (const Case& c : cases) {
    const BoxArms a = boxArms(static_cast<uint8_t>(cp(c.ch)[0]));
    EXPECT_TRUE(a.left == c.arms.left && a.right == c.arms.right && a.up == c.arms.up &&
                a.down == c.arms.down)
        << c.ch;
  }
}

TEST(FrameLines, ATableIsJoinedIntoLongLines) {
  const PageFrame f = pageFrame(pageOf({"Titel", "═╪══", "a│b", "─┼──", "c│d", "════"}));
  // One double line on top and at the bottom, one single line between.
  EXPECT_EQ(f.horizontal,
            (std::vector<FrameSegment>{
                {1, 0, 4, Stroke::Double}, {3, 0, 4, Stroke::Single}, {5, 0, 4, Stroke::Double}}));
  // The column line starts at the top crossing (nothing above it in the
  // title) and runs on into the bottom line.
  EXPECT_EQ(f.vertical, (std::vector<FrameSegment>{{1.5, 1.5, 5.5, Stroke::Single}}));
  EXPECT_TRUE(f.drawn[2][1]);
  EXPECT_FALSE(f.drawn[2][0]);
  EXPECT_FALSE(f.drawn[0][0]);
}

TEST(FrameLines, DashesAndEqualSignsAreLinesOnlyInALineOfTheirOwn) {
  // The six dashes after two blanks run from 2 to 8. A letter anywhere in the line, as in the
  // second and fourth, keeps its dashes as text.
  const PageFrame f = pageFrame(pageOf({"  ------", "a - b ===", "=====", "x--"}));
  EXPECT_EQ(f.horizontal,
            (std::vector<FrameSegment>{{0, 2, 8, Stroke::Single}, {2, 0, 5, Stroke::Double}}));
  EXPECT_FALSE(f.drawn[1][2]);
  EXPECT_FALSE(f.drawn[3][1]);
}

TEST(FrameLines, CondensedCellsAreNarrower) {
  PrintLine line(3);
  line[1].condensed = true;
  const std::vector<double> x = cellOffsets(line);
  // Three cells have four offsets, the last being the right edge: 0, 1, then 1 and 2 plus the
  // condensed width.
  ASSERT_EQ(x.size(), 4u);
  EXPECT_DOUBLE_EQ(x[2], 1 + kCondensedWidth);
  EXPECT_DOUBLE_EQ(x[3], 2 + kCondensedWidth);
}

}  // namespace
}  // namespace ksd
