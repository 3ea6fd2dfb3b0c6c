/*
 * Checks how raw curses input becomes the program's keys. Single inputs go through decodeKey and
 * escape sequences through decodeEscapeSequence, both driven by tables. The KeyDecoder tests feed
 * whole bursts, since only the end of a burst tells a lone ESC from ALT with a key or from a
 * sequence. Pasted text is the exception: it may run over several bursts and is given as one piece
 * of text once its end marker or endPaste arrives.
 */
#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "testkit/platform/key_print.hpp"

namespace ksd {
namespace {

struct DecodeCase {
  CursesInput input;
  std::optional<std::string> name;  // what it gives, as describe() names it; nullopt: nothing
};

// A key by its name, text as TEXT:<utf-8>, a refused character as REFUSED.
std::string describe(const KeyboardInput& input) {
  switch (input.kind) {
    case KeyboardInput::Kind::key:
      return keyName(input.key);
    case KeyboardInput::Kind::text:
      return "TEXT:" + cp437ToUtf8(input.text);
    case KeyboardInput::Kind::refused:
      return "REFUSED";
  }
  return {};
}

// GoogleTest uses this to print the parameter of a failed case, so that it shows the code or
// character instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << (c.input.isKeyCode ? "code " : "char ") << c.input.value;
}

// The flag keeps the two kinds apart, because the same number can mean different things: code(263)
// is the backspace key, while ch(263) would be the character U+0107.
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
    // Without a byte of code page 437: text that only a text field takes.
    {ch(0x20AC), "TEXT:EUR"},
    {ch(0x2013), "TEXT:-"},
    {ch(0x2026), "TEXT:..."},
    {ch(0x201C), "TEXT:\""},
    {ch(0x1F600), "REFUSED"},
};

class DecodeKeyTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeyTest, GivesTheProgramsKey) {
  const DecodeCase& c = GetParam();
  std::optional<KeyboardInput> decoded = decodeKey(c.input);
  if (!c.name) {
    // The streamed message is evaluated only when the check fails, so an empty optional is not
    // dereferenced here.
    EXPECT_FALSE(decoded.has_value()) << describe(*decoded);
  } else {
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(describe(*decoded), *c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeKeyTest, testing::ValuesIn(kCases));

TEST(DecodeKey, AltDigitsHaveCodesOfTheirOwn) {
  for (int d = 0; d <= 9; ++d) {
    EXPECT_EQ(decodeKey(code(altDigitCode(d))), KeyboardInput::ofKey(key::alt(d))) << d;
    // Octal 0777 is 511, the highest key code of curses, so codes above it are free for the
    // program's own use.
    EXPECT_GT(altDigitCode(d), 0777) << "must not clash with a curses code";
  }
}

TEST(DecodeKey, CharactersBecomeTheirCodePage437Byte) {
  EXPECT_EQ(decodeKey(ch(0xFC))->key, Key('\x81'));  // ü
  EXPECT_EQ(decodeKey(ch(0xB1))->key, Key('\xF1'));  // ± is a character, not ALT+1
  // Two Unicode pointers share byte 0x10: this one and U+25BA, the one that the byte itself
  // converts to.
  EXPECT_EQ(decodeKey(ch(0x25B6))->key, Key('\x10'));
}

TEST(EscapeSequence, ForeignSequencesGiveTheirKeys) {
  // The sequences stand without their leading ESC. Different terminals send different ones for the
  // same key, so HOME and F1 appear several times.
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
  // [ and O still wait for a letter, digits and ; for more parameters or a final byte, and [[ for
  // the one letter that follows it, as in [[A for F1.
  for (const char* partial : {"[", "[1", "[1;", "[[", "O", "[21"})
    EXPECT_FALSE(escapeSequenceComplete(partial)) << partial;
  EXPECT_TRUE(escapeSequenceComplete("[1;5A"));
  // Whole but meaningless (Ctrl+Up, F12): dropped rather than read as ESC [ 1 ...
  EXPECT_FALSE(decodeEscapeSequence("[1;5A").has_value());
  EXPECT_FALSE(decodeEscapeSequence("[24~").has_value());
}

// What the terminal sends, as the keyboard reads it: bursts of inputs that
// came within the ESC delay of each other, separated by "|".
struct BurstCase {
  const char* what;
  std::vector<std::vector<CursesInput>> bursts;
  std::vector<std::string> decoded;  // as describe() names them
};

// Turns each code point into a character input, never a key code, just as curses passes on bytes
// of a sequence it does not recognise.
std::vector<CursesInput> chars(std::u32string_view text) {
  std::vector<CursesInput> out;
  for (char32_t c : text) out.push_back(ch(static_cast<int>(c)));
  return out;
}

std::vector<std::string> decodeBursts(const std::vector<std::vector<CursesInput>>& bursts) {
  KeyDecoder decoder;
  std::vector<std::string> out;
  // The results are taken after each burst, and one decoder serves all bursts of a case. Both
  // matter for a split paste, whose state has to outlive endBurst.
  for (const auto& burst : bursts) {
    for (CursesInput input : burst) decoder.feed(input);
    decoder.endBurst();
    while (auto input = decoder.take()) out.push_back(describe(*input));
  }
  return out;
}

TEST(KeyDecoder, ReadsBurstsAsTheTerminalSendsThem) {
  // In the split paste the end marker is spread over three bursts: ESC, then [201, then ~x. The
  // decoder must hold these back, give TEXT:haus and read only the x as a key. In the paste with
  // line ends, CR, LF and the single ESC are dropped while the [X after it stays, and € becomes
  // EUR. Some literals are split because a hex digit such as c or 7 would be read into the \x1b
  // escape.
  const BurstCase cases[] = {
      {"lone ESC", {chars(U"\x1b")}, {"ESC"}},
      {"ESC and c in one read",
       {chars(U"\x1b"
              U"c")},
       {"ALT+C"}},
      {"ALT with shift",
       {chars(U"\x1b"
              U"X")},
       {"ALT+X"}},
      {"ESC, then c after the delay", {chars(U"\x1b"), chars(U"c")}, {"ESC", "c"}},
      {"ESC and a digit",
       {chars(U"\x1b"
              U"7")},
       {"ALT+7"}},
      {"ESC and O alone",
       {chars(U"\x1b"
              U"O")},
       {"ALT+O"}},
      {"ESC and punctuation mean nothing",
       {chars(U"\x1b"
              U".")},
       {}},
      {"two ESC", {chars(U"\x1b\x1b")}, {"ESC", "ESC"}},
      {"ESC and ENTER", {chars(U"\x1b\r")}, {"ESC", "ENTER"}},
      {"sequence curses did not know",
       {chars(U"\x1b[A"
              U"x")},
       {"UP", "x"}},
      {"meaningless sequence", {chars(U"\x1b[1;5A")}, {}},
      {"ESC and a curses key", {{ch(27), code(265)}}, {"ESC", "F1"}},
      {"typed ahead", {chars(U"ab\r")}, {"a", "b", "ENTER"}},
      {"paste", {chars(U"\x1b[200~haus25\x1b[201~")}, {"TEXT:haus25"}},
      {"paste split across reads",
       {chars(U"\x1b[200~h"), chars(U"a"), chars(U"us\x1b"), chars(U"[201"), chars(U"~x")},
       {"TEXT:haus", "x"}},
      {"paste with line ends, ESC and umlauts",
       {chars(U"\x1b[200~Caf\u00e9 \u20ac\r\n5\x1b[X\x1b[201~")},
       {"TEXT:Café EUR5[X"}},
      {"empty paste", {chars(U"\x1b[200~\x1b[201~")}, {}},
  };
  for (const BurstCase& c : cases) EXPECT_EQ(decodeBursts(c.bursts), c.decoded) << c.what;
}

TEST(KeyDecoder, PasteWithoutItsEndIsTakenWhenTheWaitEnds) {
  KeyDecoder decoder;
  for (CursesInput input : chars(U"\x1b[200~abc")) decoder.feed(input);
  // The end of a burst settles a pending ESC but not a paste, so nothing can be taken yet;
  // endPaste then gives what has been gathered, here abc.
  decoder.endBurst();
  EXPECT_TRUE(decoder.inPaste());
  EXPECT_FALSE(decoder.take().has_value());
  decoder.endPaste();
  EXPECT_EQ(decoder.take(), KeyboardInput::ofText("abc"));
  EXPECT_FALSE(decoder.inPaste());
}

TEST(KeyDecoder, DiscardDropsKeysAndThePasteBeingRead) {
  KeyDecoder decoder;
  // At the discard x and y are waiting as keys and ab is in an open paste.
  for (CursesInput input : chars(U"xy\x1b[200~ab")) decoder.feed(input);
  decoder.discard();
  // The c still belongs to the discarded paste, so it is dropped along with the end marker.
  // Without remembering the open paste, the decoder would give c as a typed key; z is the first
  // real one.
  for (CursesInput input : chars(U"c\x1b[201~z")) decoder.feed(input);
  decoder.endBurst();
  EXPECT_EQ(decoder.take(), KeyboardInput::ofKey(Key('z')));
  EXPECT_FALSE(decoder.take().has_value());
}

}  // namespace
}  // namespace ksd
