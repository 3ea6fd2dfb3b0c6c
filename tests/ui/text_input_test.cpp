/*
 * Tests the input functions of the toolkit: line input, the text line editor, number input and the
 * single key wait. Each test puts a scripted keyboard into a HeadlessRun, calls an input function
 * and checks the returned text, the cells on the screen or the tones. Keys come from a key script,
 * from raw key codes, or from TerminalInputs, which also models pastes, refused characters and
 * several inputs arriving in one read. Inputs are used up in order, so successive calls in a test
 * continue where the one before stopped.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "platform/cp437.hpp"
#include "platform/headless/script_keyboard.hpp"
#include "platform/run_error.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Takes key codes directly, without the key-script syntax. The run's own keyboard is replaced, so
// atKey() needs a setKeys() first if it is to be used afterwards.
void useKeys(HeadlessRun& h, std::vector<Key> keys) {
  h.platform().keyboard = std::make_unique<ScriptKeyboard>(std::move(keys));
}

// What a terminal keyboard reads: keys, pastes and refused characters, each
// input a read of its own or several in one read (a burst). A key wait drops
// what is left of the read before.
class TerminalInputs : public Keyboard {
 public:
  using Read = std::vector<KeyboardInput>;
  // Each input becomes a read of its own, so readSameBurst() finds nothing after it.
  explicit TerminalInputs(std::vector<KeyboardInput> inputs) {
    for (KeyboardInput& input : inputs) reads_.push_back({std::move(input)});
  }
  explicit TerminalInputs(std::vector<Read> reads) : reads_(std::move(reads)) {}
  // Clears only the remainder of the read already begun; the reads still in reads_ count as not
  // yet arrived and survive.
  void discardTypeAhead() override { rest_.clear(); }

 protected:
  // Hands out the remainder of the current read before fetching the next. A scripted read must
  // hold at least one input, as takeRest() takes the front without a check.
  KeyboardInput readInput() override {
    if (!rest_.empty()) return takeRest();
    if (next_ >= reads_.size()) throw EndOfScript{};
    rest_.assign(reads_[next_].begin(), reads_[next_].end());
    ++next_;
    return takeRest();
  }
  // Never fetches a new read: an empty result tells the caller that the burst is over.
  std::optional<KeyboardInput> readSameBurst() override {
    if (rest_.empty()) return std::nullopt;
    return takeRest();
  }

 private:
  KeyboardInput takeRest() {
    KeyboardInput input = rest_.front();
    rest_.pop_front();
    return input;
  }
  std::vector<Read> reads_;
  size_t next_ = 0;
  std::deque<KeyboardInput> rest_;
};

void useInputs(HeadlessRun& h, std::vector<KeyboardInput> inputs) {
  h.platform().keyboard = std::make_unique<TerminalInputs>(std::move(inputs));
}

KeyboardInput typed(Key k) {
  return KeyboardInput::ofKey(k);
}
KeyboardInput pasted(const std::string& text) {
  return KeyboardInput::ofText(text);
}

TEST(Paste, GoesIntoTheWaitingFieldUnderItsRules) {
  HeadlessRun h;
  // Cut at the field's length; the rest of the paste is not typed ahead.
  useInputs(h, {pasted("haus25-2026"), typed(key::enter()), typed(Key('x')), typed(key::enter())});
  EXPECT_EQ(lineInput(h.run(), "", 10, 68, 8), "haus25-2");
  EXPECT_EQ(lineInput(h.run(), "", 10, 68, 8), "x");

  // The paste lands between typed keys: "A", then "b c", then "D" make "Ab cD", with the cursor in
  // the sixth cell.
  useInputs(h, {typed(Key('A')), pasted("b c"), typed(Key('D')), typed(key::enter())});
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, ""), "Ab cD");
  EXPECT_EQ(h.text(24, 10, 6), "Ab cD▄");
}

TEST(Paste, IsDroppedWholeWhereNoTextFieldWaits) {
  HeadlessRun h;
  // The key wait passes over the paste and returns x. The empty line afterwards shows that "ab"
  // was not kept for the next field.
  useInputs(h, {pasted("ab"), typed(Key('x')), typed(key::enter())});
  EXPECT_EQ(waitKey(h.run()), Key('x'));
  EXPECT_EQ(lineInput(h.run(), "", 24, 1), "");
}

// One read with a key for each byte, so "\b" in the text arrives as the key with code 8.
TerminalInputs::Read typedText(const std::string& text) {
  TerminalInputs::Read read;
  for (char c : text) read.push_back(KeyboardInput::ofKey(Key(c)));
  return read;
}

void useReads(HeadlessRun& h, std::vector<TerminalInputs::Read> reads) {
  h.platform().keyboard = std::make_unique<TerminalInputs>(std::move(reads));
}

// Over a slow link the keys typed at a field arrive in one read: the field
// takes them all, up to and including the first key that is no text; what
// follows that key in the read was typed ahead of the next prompt.
TEST(Burst, IsTypedIntoTheWaitingField) {
  HeadlessRun h;
  useReads(h, {typedText("1523,40")});
  // The script ends without Enter, so the field never returns; the cells show that all seven
  // characters were taken first.
  EXPECT_THROW(lineInput(h.run(), "", 10, 68), EndOfScript);
  EXPECT_EQ(h.text(10, 68, 7), "1523,40");

  // The backspace turns "haus" into "hau" and the s restores it, then Enter ends the field. The
  // "xy" behind Enter must not reach the second field, which gets only "z" from the next read.
  TerminalInputs::Read withEnter = typedText("haus\bs");
  withEnter.push_back(typed(key::enter()));
  for (KeyboardInput& k : typedText("xy")) withEnter.push_back(k);
  useReads(h, {withEnter, typedText("z"), {typed(key::enter())}});
  EXPECT_EQ(lineInput(h.run(), "", 10, 68, 8), "haus");
  EXPECT_EQ(lineInput(h.run(), "", 11, 68, 8), "z");

  // A paste and a transliterated character in the burst go in as well.
  useReads(h, {{typed(Key('a')), pasted("EUR"), typed(Key('b')), typed(key::enter())}});
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, ""), "aEURb");
}

TEST(Burst, IsDroppedAtACommandWaitAndWhenItBeginsWithAKey) {
  HeadlessRun h;
  // The first wait takes 1 and the 2 from the same read is lost, so the second wait gets 3.
  useReads(h, {typedText("12"), typedText("3")});
  EXPECT_EQ(waitKey(h.run()), Key('1'));
  EXPECT_EQ(waitKey(h.run()), Key('3'));

  // Esc begins the read and ends the field; the a behind it is dropped and the next field starts
  // with b.
  useReads(h, {{typed(key::esc()), typed(Key('a'))}, {typed(Key('b')), typed(key::enter())}});
  EXPECT_EQ(lineInputOrEscape(h.run(), "", 10, 68), std::nullopt);
  EXPECT_EQ(lineInput(h.run(), "", 10, 68), "b");
}

TEST(TypedCharacter, WithoutAnyFormGivesTheWarningToneAndLeavesTheField) {
  HeadlessRun h;
  // The refused character adds nothing to the text and sounds one tone, and the field goes on to
  // take b.
  useInputs(h, {typed(Key('a')), KeyboardInput::refusal(), typed(Key('b')), typed(key::enter())});
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, ""), "ab");
  ASSERT_EQ(h.sound().tones.size(), 1u);
  EXPECT_EQ(h.sound().tones[0].hertz, 1000);
}

TEST(TextLineEditor, TypesOverTheInitialTextAndEndsWithEnter) {
  // "Mietex" loses two characters to become "Miet", then gains "ab".
  HeadlessRun h("\"x\" BKSP BKSP \"ab\" ENTER");
  std::string text = textLineEditor(h.run(), 24, 10, "Miete");
  EXPECT_EQ(text, "Mietab");
  // The field is 29 cells wide: six of text, the cursor, and 22 underscores. Column 17 is the
  // first underscore, in a colour other than the text's.
  EXPECT_EQ(h.text(24, 10, 29), "Mietab" + std::string(23, '_').replace(0, 1, "▄"));
  EXPECT_EQ(h.fg(24, 10), 13);
  EXPECT_EQ(h.fg(24, 17), 9);
}

TEST(TextLineEditor, RefusesThe30thCharacter) {
  HeadlessRun h("\"" + std::string(31, 'a') + "\" ENTER");
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, ""), std::string(29, 'a'));
}

TEST(TextLineEditor, EscTabAndExtendedKeysTypeABlank) {
  // Four keys between the letters, hence four blanks.
  HeadlessRun h("\"a\" ESC TAB F1 UP \"b\" ENTER");
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, ""), "a    b");
}

TEST(TextLineEditor, DelEmptiesAndBackspaceStopsAtTheStart) {
  // Del clears "Strom", the second backspace finds nothing to remove, and Left leaves no blank
  // here, unlike the keys in the test above.
  HeadlessRun h("DEL \"x\" BKSP BKSP LEFT \"y\" ENTER");
  EXPECT_EQ(textLineEditor(h.run(), 24, 10, "Strom"), "y");
  EXPECT_EQ(h.text(24, 10, 3), "y▄_");
}

TEST(LineInput, TakesPrintableCharactersAfterThePrompt) {
  HeadlessRun h("\"Haus\" BKSP \"ö\" ENTER");
  setColor(h.run(), 11, 0);
  std::string text = lineInput(h.run(), "Name: ", 24, 5);
  // The result is compared through cp(), while the screen helper returns UTF-8.
  EXPECT_EQ(text, cp("Hauö"));
  EXPECT_EQ(h.text(24, 5, 11), "Name: Hauö ");
  EXPECT_EQ(h.fg(24, 12), 11);
}

TEST(LineInput, IgnoresControlAndExtendedKeys) {
  HeadlessRun h;
  // Only a and b may remain; every other key before Enter must vanish without ending the field or
  // leaving a blank.
  useKeys(h, {Key('a'), Key('\n'), Key(26), key::esc(), Key('\t'), Key(127), key::f(1), key::del(),
              Key('\0'), Key('b'), key::enter()});
  std::string text = lineInput(h.run(), "", 24, 1);
  EXPECT_EQ(text, "ab");
}

TEST(LineInput, StopsAtTheLengthLimitAndTheEndOfTheRow) {
  HeadlessRun h("\"abcdefghij\" ENTER \"" + std::string(20, 'z') + "\" ENTER");
  EXPECT_EQ(lineInput(h.run(), "", 24, 1, 8), "abcdefgh");
  // Without a length given, the row is the limit: columns 71 to 80 hold ten characters.
  EXPECT_EQ(lineInput(h.run(), "", 24, 71), std::string(10, 'z'));
}

TEST(LineInput, EscapeGivesUpOnlyWhenAsked) {
  HeadlessRun h("\"ab\" ESC");
  // The "ab" already typed is given up too: the result is nullopt, not a partial text.
  EXPECT_EQ(lineInputOrEscape(h.run(), "", 24, 1), std::nullopt);
  h.setKeys("\"ab\" ENTER");
  EXPECT_EQ(lineInputOrEscape(h.run(), "", 24, 1), "ab");
}

TEST(NumberInput, ReadsAWholeNumberEmptyGivesZero) {
  struct Case {
    // The cases include both ends of the 16-bit range, a sign, and blanks around the digits.
    const char* keys;
    int value;
  } cases[] = {
      {"\"12\" ENTER", 12},         {"\"-7\" ENTER", -7}, {"ENTER", 0},
      {"\"  5 \" ENTER", 5},        {"\"+3\" ENTER", 3},  {"\"32767\" ENTER", 32767},
      {"\"-32768\" ENTER", -32768},
  };
  for (const Case& c : cases) {
    HeadlessRun h(c.keys);
    EXPECT_EQ(numberInput(h.run(), "Nr. ", 24, 2), c.value) << c.keys;
    EXPECT_TRUE(h.sound().tones.empty()) << c.keys;
  }
}

TEST(NumberInput, AsksAgainForNonNumbersAndValuesBeyond16Bits) {
  // 65537 would become 1 if it were cut to 16 bits, so the range must be checked before narrowing.
  for (const char* bad : {"65537", "32768", "-32769", "abc", "12x", "1.5", "+-3", "-"}) {
    HeadlessRun h(std::string("\"") + bad + "\" ENTER \"4\" ENTER");
    EXPECT_EQ(numberInput(h.run(), "Nr. ", 24, 2), 4) << bad;
    EXPECT_EQ(h.sound().tones.size(), 1u) << bad;
    // The refused entry is gone from the field.
    EXPECT_EQ(h.text(24, 2, 8), "Nr. 4   ") << bad;
  }
}

TEST(NumberInput, QuestionMarkFollowsThePrompt) {
  HeadlessRun h("\"3\" ENTER");
  // The flag puts "? " between the prompt and the entry, which moves the 3 two cells to the right.
  EXPECT_EQ(numberInput(h.run(), "Welche ", 24, 2, true), 3);
  EXPECT_EQ(h.text(24, 2, 10), "Welche ? 3");
}

}  // namespace
}  // namespace ksd
