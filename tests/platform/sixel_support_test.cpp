#include "platform/terminal/sixel_support.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

TEST(SixelSupport, DeviceAttributesListingFourMeanSixel) {
  EXPECT_TRUE(attributesListSixel("\x1b[?63;1;2;4;6;9;15;22c"));  // xterm -ti vt340
  EXPECT_TRUE(attributesListSixel("\x1b[?4c"));
  EXPECT_FALSE(attributesListSixel("\x1b[?1;2c"));  // tmux, default xterm
  EXPECT_FALSE(attributesListSixel("\x1b[?62;14;22c"));
  EXPECT_FALSE(attributesListSixel(""));
}

}  // namespace
}  // namespace ksd
