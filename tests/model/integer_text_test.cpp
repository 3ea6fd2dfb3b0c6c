/*
 * Checks parseInteger against the syntaxes a caller can ask for and against the range of the
 * target type. The flags of IntegerSyntax each allow one departure from a bare number, and
 * whatever is not allowed, or does not fit the type, gives nullopt instead of a partial or wrapped
 * value.
 */
#include "model/integer_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace ksd {
namespace {

// With no flag set the number must fill the whole text. A minus sign and leading zeros are still
// accepted.
constexpr IntegerSyntax kExact{};
constexpr IntegerSyntax kCommandLine{.leadingSpace = true, .plusSign = true};
constexpr IntegerSyntax kLeading{.leadingSpace = true, .plusSign = true, .trailingText = true};
// Trailing text alone does not permit a blank in front, so "10,5" gives 10 but " 10" is refused.
constexpr IntegerSyntax kTrailing{.trailingText = true};

TEST(ParseInteger, EachSyntaxAcceptsWhatItSaysAndNothingElse) {
  struct Case {
    const char* text;
    IntegerSyntax syntax;
    std::optional<int> value;
  } cases[] = {
      {"42", kExact, 42},
      {"-7", kExact, -7},
      {"007", kExact, 7},
      {"", kExact, std::nullopt},
      {"-", kExact, std::nullopt},
      {"+5", kExact, std::nullopt},
      {" 5", kExact, std::nullopt},
      {"5 ", kExact, std::nullopt},
      {"5x", kExact, std::nullopt},
      {"0x10", kExact, std::nullopt},
      {"2147483647", kExact, 2147483647},
      {"2147483648", kExact, std::nullopt},  // beyond int: no wrap
      {"-2147483649", kExact, std::nullopt},
      {" \t5", kCommandLine, 5},
      {"+5", kCommandLine, 5},
      {" -5", kCommandLine, -5},
      {"+-5", kCommandLine, std::nullopt},  // one sign only
      {"-+5", kCommandLine, std::nullopt},
      {"+ 5", kCommandLine, std::nullopt},
      {"+", kCommandLine, std::nullopt},
      {"   ", kCommandLine, std::nullopt},
      {"5 ", kCommandLine, std::nullopt},
      {"2a", kLeading, 2},
      {" +3?", kLeading, 3},
      {"a2", kLeading, std::nullopt},
      {"10,5", kTrailing, 10},
      {" 10", kTrailing, std::nullopt},
  };
  for (const Case& c : cases) {
    // The message ends with the three flags as digits, for example 110 for kCommandLine.
    EXPECT_EQ(parseInteger(c.text, c.syntax), c.value)
        << '"' << c.text << "\" " << c.syntax.leadingSpace << c.syntax.plusSign
        << c.syntax.trailingText;
  }
}

TEST(ParseInteger, TheTypeSetsTheRangeAndTheSign) {
  EXPECT_EQ(parseInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
  // An unsigned type refuses the minus sign; it does not wrap to a large value.
  EXPECT_EQ(parseInteger<uint64_t>("-1"), std::nullopt);
  EXPECT_EQ(parseInteger<int64_t>("-9000000000"), -9000000000);
  EXPECT_EQ(parseInteger<int16_t>("32768"), std::nullopt);
}

}  // namespace
}  // namespace ksd
