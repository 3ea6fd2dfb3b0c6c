#include "platform/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ksd {
namespace {

// The lengths the three checks give the first character of each text
// (0: none), and whether it is cut short.
TEST(Utf8, EachCheckTakesWhatItTrusts) {
  const struct {
    std::string text;
    size_t loose, leads, strict;
    char32_t code;
  } cases[] = {
      {"A", 1, 1, 1, U'A'},
      {"\xC3\xA4", 2, 2, 2, U'ä'},
      {"\xE2\x82\xAC", 3, 3, 3, U'€'},
      {"\xF0\x9F\x98\x80", 4, 4, 4, U'\U0001F600'},
      {"\xC0\xAF", 2, 0, 0, 0x2F},        // an overlong '/', lead C0
      {"\xE0\x80\xAF", 3, 3, 0, 0x2F},    // overlong in three bytes
      {"\xED\xA0\x80", 3, 3, 0, 0xD800},  // a UTF-16 surrogate
      {"\xF8\x88\x80\x80", 0, 0, 0, 0},   // no lead of four bytes or fewer
      {"\x80", 0, 0, 0, 0},               // a continuation byte alone
      {"\xC3\x28", 0, 0, 0, 0},           // a lead without its continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8CharacterAt(c.text, 0, Utf8Check::Loose).length, c.loose) << c.text;
    EXPECT_EQ(utf8CharacterAt(c.text, 0, Utf8Check::Leads).length, c.leads) << c.text;
    EXPECT_EQ(utf8CharacterAt(c.text, 0, Utf8Check::Strict).length, c.strict) << c.text;
    if (c.loose > 0) {
      EXPECT_EQ(utf8CharacterAt(c.text, 0, Utf8Check::Loose).code, c.code) << c.text;
    }
  }
  const Utf8Character cut = utf8CharacterAt("\xE2\x82", 0, Utf8Check::Strict);
  EXPECT_EQ(cut.length, 0u);
  EXPECT_TRUE(cut.cut);
}

}  // namespace
}  // namespace ksd
