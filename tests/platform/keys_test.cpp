#include "platform/keys.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cp437.hpp"

namespace ksd {
namespace {

TEST(KeyNames, EveryNameReadsBackAsItsKey) {
  const char* names[] = {"ENTER", "ESC",  "TAB",   "BKSP",  "DEL",  "INS",  "HOME",
                         "END",   "PGUP", "PGDN",  "UP",    "DOWN", "LEFT", "RIGHT",
                         "F1",    "F10",  "ALT+1", "ALT+9", "ALT+0"};
  for (const char* name : names) {
    auto key = keyFromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(keyName(*key), name);
  }
}

TEST(KeyNames, MatchTheScanCodesOfThePc) {
  EXPECT_EQ(*keyFromName("F1"), Key("\0;", 2));
  EXPECT_EQ(*keyFromName("HOME"), Key("\0G", 2));
  EXPECT_EQ(*keyFromName("UP"), Key("\0H", 2));
  EXPECT_EQ(*keyFromName("PGUP"), Key("\0I", 2));
  EXPECT_EQ(*keyFromName("LEFT"), Key("\0K", 2));
  EXPECT_EQ(*keyFromName("RIGHT"), Key("\0M", 2));
  EXPECT_EQ(*keyFromName("END"), Key("\0O", 2));
  EXPECT_EQ(*keyFromName("DOWN"), Key("\0P", 2));
  EXPECT_EQ(*keyFromName("PGDN"), Key("\0Q", 2));
  EXPECT_EQ(*keyFromName("DEL"), Key("\0S", 2));
  EXPECT_EQ(*keyFromName("ENTER"), "\r");
  EXPECT_EQ(key::scanCode(*keyFromName("ALT+1")), 120);
  EXPECT_EQ(key::scanCode(*keyFromName("ALT+0")), 129);
  EXPECT_EQ(key::altDigit(key::alt(0)), 0);
  EXPECT_EQ(key::functionNumber(key::f(10)), 10);
  EXPECT_FALSE(keyFromName("F11").has_value());
  EXPECT_FALSE(keyFromName("enter").has_value());
}

TEST(KeyNames, OtherKeysAreNamedByTheirText) {
  EXPECT_EQ(keyName(Key(1, '\x84')), "ä");
  EXPECT_EQ(keyName(key::extended(15)), "SCAN+15");
}

TEST(KeyScript, TokensNamedQuotedAndSingle) {
  std::vector<Key> expected = {"1",          "2",         ",", "5",       "0",
                               key::enter(), key::alt(1), "x", key::f(9), cp("ä")};
  EXPECT_EQ(parseKeyScript("  \"12,50\"\tENTER ALT+1\nx F9 ä "), expected);
}

TEST(KeyScript, QuotesKeepBlanksAndEscapes) {
  std::vector<Key> expected = {"a", " ", "\"", "\\", "b"};
  EXPECT_EQ(parseKeyScript(R"("a \"\\b")"), expected);
  EXPECT_TRUE(parseKeyScript(R"("")").empty());
  EXPECT_EQ(parseKeyScript(R"("Grüße")"), (std::vector<Key>{"G", "r", cp("ü"), cp("ß"), "e"}));
}

TEST(KeyScript, BadTokensAreNamed) {
  for (const char* bad : {"ENTRE", "\"open", "ab", "€"}) {
    try {
      parseKeyScript(std::string("ENTER ") + bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad[0] == '"' ? "quote" : bad), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace ksd
