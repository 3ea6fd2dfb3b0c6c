/*
 * Checks how a terminal's attribute reply is read for sixel support and how oversized pictures are
 * fitted.
 */
#include "platform/terminal/sixel_support.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

TEST(SixelSupport, DeviceAttributesListingFourMeanSixel) {
  EXPECT_TRUE(attributesListSixel("\x1b[?63;1;2;4;6;9;15;22c"));  // xterm -ti vt340
  EXPECT_TRUE(attributesListSixel("\x1b[?4c"));
  EXPECT_FALSE(attributesListSixel("\x1b[?1;2c"));  // tmux, default xterm
  // Here 14 contains the digit 4 but is another attribute, so whole numbers must be compared.
  EXPECT_FALSE(attributesListSixel("\x1b[?62;14;22c"));
  EXPECT_FALSE(attributesListSixel(""));
}

TEST(SixelSupport, PixelSizesAboveTheLargestSideAreScaledDownInProportion) {
  struct Case {
    int width, height, fittedWidth, fittedHeight;
  };
  // The limit is 4096. For 2000x40000 the width becomes 2000 * 4096 / 40000 = 204.8, cut to 204; a
  // side never falls below 1 here.
  for (const Case& c :
       {Case{1280, 800, 1280, 800}, Case{4096, 4096, 4096, 4096}, Case{8192, 4096, 4096, 2048},
        Case{65535, 65535, 4096, 4096}, Case{65535, 1, 4096, 1}, Case{2000, 40000, 204, 4096}}) {
    int width = c.width, height = c.height;
    fitPixelSize(width, height);
    EXPECT_EQ(width, c.fittedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(height, c.fittedHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace ksd
