/*
 * Checks trimming at both ends, at the front and at the back, with the caller naming the
 * characters that count as blank.
 */
#include "model/text_blanks.hpp"

#include <gtest/gtest.h>

namespace ksd {
namespace {

// The second field is a set of characters, not a sequence: "\t 12\t" loses tab and space in any
// order. Blanks between words stay.
TEST(TextBlanks, TrimsTheBlanksItIsToldOfAtEitherEnd) {
  struct Case {
    const char* text;
    std::string_view blanks;
    const char* trimmed;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"  haus  ", kBlank, "haus", "haus  ", "  haus"},
      {"a b", kBlank, "a b", "a b", "a b"},
      {"   ", kBlank, "", "", ""},
      {"", kBlank, "", "", ""},
      {"\thaus ", kBlank, "\thaus", "\thaus ", "\thaus"},  // a tab is no blank here
      {"\t 12\t", " \t", "12", "12\t", "\t 12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimBlanks(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(withoutLeadingBlanks(c.text, c.blanks), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(withoutTrailingBlanks(c.text, c.blanks), c.trailing) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace ksd
