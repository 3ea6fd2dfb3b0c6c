/*
 * Checks which texts parseInteger takes as a number and which it refuses with nullopt. A table
 * tries the syntax flags one combination at a time, a second test compares the default syntax with
 * std::from_chars, and a third shows that the result type sets the limits.
 */
#include "model/integer_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>

namespace ksd {
namespace {

// With no flag set the whole text must be an optional minus and digits; blanks, a plus or a
// trailing letter refuse it.
constexpr IntegerSyntax kExact{};
constexpr IntegerSyntax kCommandLine{.leadingSpace = true, .plusSign = true};
constexpr IntegerSyntax kLeading{.leadingSpace = true, .plusSign = true, .trailingText = true};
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
  // The three flags print as 0 or 1 after the text, so a failure ending in 110 belongs to
  // kCommandLine and one ending in 001 to kTrailing.
  for (const Case& c : cases) {
    EXPECT_EQ(parseInteger(c.text, c.syntax), c.value)
        << '"' << c.text << "\" " << c.syntax.leadingSpace << c.syntax.plusSign
        << c.syntax.trailingText;
  }
}

// Short numbers take a quicker way than long ones: both read every text
// alike, whatever its length, sign or digits.
TEST(ParseInteger, ShortAndLongNumbersReadAlike) {
  // The values sit on both sides of a change in length or range: 18 and 19 digits, the int64_t
  // limits and one past the upper one, and 4294967295 against 4294967296 for uint32_t. The long
  // run of zeros has many digits but the value 1.
  for (const char* text : {"0",
                           "-0",
                           "9",
                           "-9",
                           "123456789",
                           "-123456789",
                           "999999999999999999",
                           "-999999999999999999",
                           "1000000000000000000",
                           "9223372036854775807",
                           "-9223372036854775808",
                           "9223372036854775808",
                           "12a",
                           "-",
                           "--1",
                           "1-",
                           "00000000000000000001",
                           "4294967295",
                           "4294967296",
                           "255",
                           "256"}) {
    std::optional<int64_t> want;
    int64_t value = 0;
    const std::string_view t(text);
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also succeeds on a leading number: for "12a" it yields 12 and stops at the
    // letter. Only the check of the end pointer turns that into the expected nullopt.
    if (error == std::errc{} && end == t.data() + t.size()) want = value;
    EXPECT_EQ(parseInteger<int64_t>(text), want) << text;
    uint32_t small = 0;
    // For an unsigned type from_chars takes no minus sign, so even "-0" is expected to be refused
    // here, though it reads as 0 above.
    const auto [smallEnd, smallError] = std::from_chars(t.data(), t.data() + t.size(), small);
    const std::optional<uint32_t> wantSmall =
        smallError == std::errc{} && smallEnd == t.data() + t.size() ? std::optional(small)
                                                                     : std::nullopt;
    EXPECT_EQ(parseInteger<uint32_t>(text), wantSmall) << text;
  }
}

TEST(ParseInteger, TheTypeSetsTheRangeAndTheSign) {
  EXPECT_EQ(parseInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
  // A minus is refused rather than wrapped round to a huge unsigned value.
  EXPECT_EQ(parseInteger<uint64_t>("-1"), std::nullopt);
  EXPECT_EQ(parseInteger<int64_t>("-9000000000"), -9000000000);
  EXPECT_EQ(parseInteger<int16_t>("32768"), std::nullopt);
}

}  // namespace
}  // namespace ksd
