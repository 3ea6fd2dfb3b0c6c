/*
 * Tests the names of keys, the scripts that spell out key presses and the key value itself. Names
 * are turned into keys and back, and compared with the PC's scan codes. Scripts mix names, quoted
 * text and single characters; parseKeyScript turns them into a list of keys, with characters in
 * code page 437, or throws an error that names the bad token.
 */
#include "platform/keys.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cp437.hpp"
#include "testkit/platform/key_print.hpp"

namespace ksd {
namespace {

TEST(KeyNames, EveryNameReadsBackAsItsKey) {
  const char* names[] = {"ENTER", "ESC",  "TAB",   "BKSP",  "DEL",   "INS",   "HOME",
                         "END",   "PGUP", "PGDN",  "UP",    "DOWN",  "LEFT",  "RIGHT",
                         "F1",    "F10",  "ALT+1", "ALT+9", "ALT+0", "ALT+A", "ALT+Z"};
  for (const char* name : names) {
    auto key = keyFromName(name);
    // ASSERT, not EXPECT, because the next line dereferences the key.
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(keyName(*key), name);
  }
}

TEST(KeyNames, MatchTheScanCodesOfThePc) {
  EXPECT_EQ(*keyFromName("F1"), key::extended(59));
  EXPECT_EQ(*keyFromName("HOME"), key::extended(71));
  EXPECT_EQ(*keyFromName("UP"), key::extended(72));
  EXPECT_EQ(*keyFromName("PGUP"), key::extended(73));
  EXPECT_EQ(*keyFromName("LEFT"), key::extended(75));
  EXPECT_EQ(*keyFromName("RIGHT"), key::extended(77));
  EXPECT_EQ(*keyFromName("END"), key::extended(79));
  EXPECT_EQ(*keyFromName("DOWN"), key::extended(80));
  EXPECT_EQ(*keyFromName("PGDN"), key::extended(81));
  EXPECT_EQ(*keyFromName("DEL"), key::extended(83));
  EXPECT_EQ(*keyFromName("ENTER"), Key('\r'));
  // The digits follow the keyboard row, where 0 stands after 9: ALT+1 is 120, ALT+0 is 129.
  EXPECT_EQ(key::scanCode(*keyFromName("ALT+1")), 120);
  EXPECT_EQ(key::scanCode(*keyFromName("ALT+0")), 129);
  // Letters, too, are numbered by their place on the keyboard, not in the alphabet: Q is 16, C is
  // 46.
  EXPECT_EQ(key::scanCode(key::altLetter('c')), 46);
  EXPECT_EQ(key::altLetter('C'), key::altLetter('c'));
  EXPECT_EQ(key::scanCode(*keyFromName("ALT+Q")), 16);
  EXPECT_TRUE(key::altLetter('1').isNone());
  EXPECT_EQ(key::altDigit(key::alt(0)), 0);
  EXPECT_EQ(key::functionNumber(key::f(10)), 10);
  EXPECT_FALSE(keyFromName("F11").has_value());
  // Names are matched by case.
  EXPECT_FALSE(keyFromName("enter").has_value());
}

TEST(KeyNames, OtherKeysAreNamedByTheirText) {
  EXPECT_EQ(keyName(Key('\x84')), "ä");
  EXPECT_EQ(keyName(key::extended(15)), "SCAN+15");
}

TEST(KeyScript, TokensNamedQuotedAndSingle) {
  std::vector<Key> expected = {Key('1'),     Key('2'),    Key(','), Key('5'),  Key('0'),
                               key::enter(), key::alt(1), Key('x'), key::f(9), Key(cp("ä")[0])};
  // Quoted text gives one key per character; blanks, tabs and line ends separate tokens. The ä is
  // two bytes in UTF-8 but one key.
  EXPECT_EQ(parseKeyScript("  \"12,50\"\tENTER ALT+1\nx F9 ä "), expected);
}

TEST(KeyScript, QuotesKeepBlanksAndEscapes) {
  std::vector<Key> expected = {Key('a'), Key(' '), Key('"'), Key('\\'), Key('b')};
  EXPECT_EQ(parseKeyScript(R"("a \"\\b")"), expected);
  EXPECT_TRUE(parseKeyScript(R"("")").empty());
  EXPECT_EQ(parseKeyScript(R"("Grüße")"),
            (std::vector<Key>{Key('G'), Key('r'), Key(cp("ü")[0]), Key(cp("ß")[0]), Key('e')}));
}

TEST(KeyScript, BadTokensAreNamed) {
  // A misspelt name, a quote left open, two characters without quotes and a character that code
  // page 437 lacks.
  for (const char* bad : {"ENTRE", "\"open", "ab", "€"}) {
    try {
      parseKeyScript(std::string("ENTER ") + bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      // The open quote is recognised by the German word for quotation marks in the message, the
      // others by the token itself.
      EXPECT_NE(std::string(e.what()).find(bad[0] == '"' ? "Anführungszeichen" : bad),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(KeyValue, CharactersExtendedKeysAndNoKeyNeverMeet) {
  // F1's scan code is the code of ';', ALT+0's is beyond a character.
  EXPECT_NE(key::f(1), Key(';'));
  EXPECT_EQ(key::f(1).character(), '\0');
  EXPECT_EQ(Key(';').scanCode(), -1);
  // A NUL character is a key and differs from no key at all.
  EXPECT_NE(Key('\0'), Key());
  // 0x81 is 129, the scan code of ALT+0.
  EXPECT_NE(key::alt(0), Key('\x81'));
  // Where char is signed, '\xFF' equals -1, the value scanCode() gives for a character key; it
  // must still come back as a character.
  EXPECT_EQ(Key('\xFF').character(), '\xFF');
}

}  // namespace
}  // namespace ksd
