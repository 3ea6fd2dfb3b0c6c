#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.hpp"
#include "testkit/key_print.hpp"

namespace ksd {
namespace {

struct DecodeCase {
  CursesInput input;
  std::optional<std::string> name;  // keyName of the result; nullopt: no key
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << (c.input.isKeyCode ? "code " : "char ") << c.input.value;
}

CursesInput code(int value) {
  return {true, value};
}
CursesInput ch(int value) {
  return {false, value};
}

// Curses codes as ncurses 6 defines them (KEY_F(1) = 265 ...).
const DecodeCase kCases[] = {
    {code(265), "F1"},
    {code(274), "F10"},
    {code(275), std::nullopt},  // F11
    {code(262), "HOME"},
    {code(360), "END"},
    {code(339), "PGUP"},
    {code(338), "PGDN"},
    {code(259), "UP"},
    {code(258), "DOWN"},
    {code(260), "LEFT"},
    {code(261), "RIGHT"},
    {code(331), "INS"},
    {code(330), "DEL"},
    {code(263), "BKSP"},
    {code(343), "ENTER"},
    {code(0x1C0), std::nullopt},  // a code without a meaning here
    {ch(13), "ENTER"},
    {ch(10), "ENTER"},
    {ch(9), "TAB"},
    {ch(27), "ESC"},
    {ch(127), "BKSP"},
    {ch(8), "BKSP"},
    {ch(0), std::nullopt},
    {ch('a'), "a"},
    {ch('#'), "#"},
    {ch(0xE4), "ä"},
    {ch(0xDF), "ß"},
    {ch(0x2554), "╔"},
    {ch(0xA0), "\u00A0"},
    {ch(0x20AC), std::nullopt},  // € has no code page 437 byte
    {ch(0x1F600), std::nullopt},
};

class DecodeKeyTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeyTest, GivesTheProgramsKey) {
  const DecodeCase& c = GetParam();
  std::optional<Key> key = decodeKey(c.input);
  if (!c.name) {
    EXPECT_FALSE(key.has_value()) << keyName(*key);
  } else {
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(keyName(*key), *c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeKeyTest, testing::ValuesIn(kCases));

TEST(DecodeKey, AltDigitsHaveCodesOfTheirOwn) {
  for (int d = 0; d <= 9; ++d) {
    EXPECT_EQ(decodeKey(code(altDigitCode(d))), key::alt(d)) << d;
    EXPECT_GT(altDigitCode(d), 0777) << "must not clash with a curses code";
  }
}

TEST(DecodeKey, CharactersBecomeTheirCodePage437Byte) {
  EXPECT_EQ(decodeKey(ch(0xFC)), Key('\x81'));  // ü
  EXPECT_EQ(decodeKey(ch(0xB1)), Key('\xF1'));  // ± is a character, not ALT+1
  EXPECT_EQ(decodeKey(ch(0x25B6)), Key('\x10'));
}

TEST(EscapeSequence, ForeignSequencesGiveTheirKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1~", "HOME"}, {"[4~", "END"},  {"OH", "HOME"},  {"[F", "END"},  {"[A", "UP"},
      {"OD", "LEFT"},  {"[5~", "PGUP"}, {"[6~", "PGDN"}, {"[3~", "DEL"}, {"[2~", "INS"},
      {"OP", "F1"},    {"[[A", "F1"},   {"[[E", "F5"},   {"[11~", "F1"}, {"[21~", "F10"},
  };
  for (auto [sequence, name] : cases) {
    EXPECT_TRUE(escapeSequenceComplete(sequence)) << sequence;
    auto key = decodeEscapeSequence(sequence);
    ASSERT_TRUE(key.has_value()) << sequence;
    EXPECT_EQ(keyName(*key), name) << sequence;
  }
}

TEST(EscapeSequence, EndsAtTheFinalByte) {
  for (const char* partial : {"[", "[1", "[1;", "[[", "O", "[21"})
    EXPECT_FALSE(escapeSequenceComplete(partial)) << partial;
  EXPECT_TRUE(escapeSequenceComplete("[1;5A"));
  // Whole but meaningless (Ctrl+Up, F12): dropped rather than read as ESC [ 1 ...
  EXPECT_FALSE(decodeEscapeSequence("[1;5A").has_value());
  EXPECT_FALSE(decodeEscapeSequence("[24~").has_value());
}

}  // namespace
}  // namespace ksd
