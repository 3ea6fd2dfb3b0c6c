/*
 * Tests the start-up line, the calendar check and the hand-over file. The start-up line is parsed
 * by position into a CommandLine, whose letters are then turned into numbers. The hand-over tests
 * write a standard HandOver to bytes and parse them back, changing a value or cutting the bytes in
 * between.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include "app/handover_file.hpp"
#include "platform/run_error.hpp"

namespace ksd {
namespace {

TEST(CommandLine, ReadsThePositions) {
  // By position: 0 for no preview, eight characters of date, the account letter C, the open
  // letter, a blank, then the directory. C means 3 accounts and overrides the default of 5.
  auto c = parseCommandLine("023.07.94C` C:\\DATEN\\");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->preview);
  EXPECT_EQ(c->date, "23.07.94");
  EXPECT_EQ(c->accountCount(5), 3);
  EXPECT_EQ(c->openAtOnce(), 0);
  EXPECT_EQ(c->dataDirectory, "C:\\DATEN\\");
  EXPECT_EQ(c->text(), "023.07.94C` C:\\DATEN\\");
}

TEST(CommandLine, ShorterThanFourteenEndsSilently) {
  EXPECT_FALSE(parseCommandLine("023.07.94C` C"));  // 13 characters
  EXPECT_TRUE(parseCommandLine("023.07.94C` C:"));
}

TEST(CommandLine, AccountLettersOutsideAToJGiveTheDefault) {
  // A to J stand for 1 to 10, so K is the first letter past the range and leaves the default of 3.
  // The last two rows show that the default itself is held to 1..10: 0 becomes 1 and 42 becomes
  // 10.
  struct Case {
    char letter;
    int defaultCount;
    int expected;
  } cases[] = {{'A', 3, 1}, {'J', 3, 10}, {'@', 4, 4}, {' ', 2, 2},
               {'K', 3, 3}, {'z', 3, 3},  {'@', 0, 1}, {'@', 42, 10}};
  for (const auto& k : cases) {
    CommandLine c;
    c.accountLetter = k.letter;
    EXPECT_EQ(c.accountCount(k.defaultCount), k.expected) << "letter " << k.letter;
  }
}

TEST(CommandLine, OpenAtOnceLetters) {
  CommandLine c;
  // The backquote is the character just before 'a', so counting from it gives 0 for none and 15
  // for 'o'. A blank also means none.
  for (auto [letter, position] : {std::pair{'`', 0}, {' ', 0}, {'a', 1}, {'o', 15}, {'z', 26}}) {
    c.openLetter = letter;
    EXPECT_EQ(c.openAtOnce(), position) << letter;
  }
  EXPECT_EQ(openLetterFor(0), '`');
  EXPECT_EQ(openLetterFor(3), 'c');
  EXPECT_EQ(accountLetterFor(10), 'J');
}

TEST(CalendarDate, ChecksDayMonthAndLeapYears) {
  // Year 00 has a 29 February, so it counts as a leap year. "1.03.95 " has the right length of
  // eight, but its digits and points stand in the wrong places.
  for (auto [date, ok] : {std::pair{"29.02.96", true},
                          {"29.02.00", true},
                          {"29.02.95", false},
                          {"31.04.95", false},
                          {"00.03.95", false},
                          {"31.12.49", true},
                          {"1.03.95 ", false},
                          {"", false},
                          {"32.01.95", false},
                          {"15.13.95", false}})
    EXPECT_EQ(isCalendarDate(date), ok) << date;
}

TEST(HandOverFile, KeepsTheItemOrder) {
  HandOver h = standardHandOver(4, "ABCDEFGHIJKLM");
  std::string bytes = handOverBytes(h);
  // After the block: colour 0, then colour, length and name for 1..12, then 13, 14, 15.
  EXPECT_NE(bytes.find("\r\n0\r\n1,31,\"Januar\"\r\n2,28,\"Februar\"\r\n"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("12,31,\"Dezember\"\r\n13\r\n14\r\n15\r\n"));
  HandOver back = parseHandOver(bytes);
  EXPECT_EQ(back.defaultAccountCount, 4);
  EXPECT_EQ(back.mainDirectory, "C:\\");
  EXPECT_EQ(back.codingText, "ABCDEFGHIJKLM");
  // The arrays count from 0, so index 2 is March; \x84 is the code page 437 a-umlaut.
  EXPECT_EQ(back.monthNames[2], "M\x84rz");
  EXPECT_EQ(back.monthLengths[1], 28);
}

// The strong form's switch travels to every run in the launcher's block,
// which stays as it was while it is off.
TEST(HandOverFile, CarriesStrongEncryptionOnlyWhenItIsOn) {
  HandOver h = standardHandOver(3, "X");
  const std::string off = handOverBytes(h);
  EXPECT_EQ(off.find("ENCRYPTION"), std::string::npos);
  EXPECT_FALSE(parseHandOver(off).strongEncryption);
  h.strongEncryption = true;
  EXPECT_TRUE(parseHandOver(handOverBytes(h)).strongEncryption);
}

TEST(HandOverFile, OutOfRangeValuesTakeTheStandard) {
  HandOver h = standardHandOver(3, "X");
  // Neither value survives the round trip: colour 4 returns to 4, and April, at index 3, to 30
  // days.
  h.colorTable[4] = 99;
  h.monthLengths[3] = 45;
  h.defaultAccountCount = 3;
  std::string bytes = handOverBytes(h);
  HandOver back = parseHandOver(bytes);
  EXPECT_EQ(back.colorTable[4], 4);
  EXPECT_EQ(back.monthLengths[3], 30);
}

TEST(HandOverFile, ShortOrDamagedFilesRaiseErrors) {
  std::string bytes = handOverBytes(standardHandOver(3, "X"));
  // The last cut removes the final "15" with its line end and the line end before it, so the input
  // stops after 14.
  for (size_t cut : {size_t{0}, size_t{3}, bytes.size() / 2, bytes.size() - 6}) {
    try {
      parseHandOver(bytes.substr(0, cut));
      ADD_FAILURE() << "no error at cut " << cut;
    } catch (const RunError& e) {
      // A cut can fall between two items or inside one, so either number is accepted.
      EXPECT_TRUE(e.number() == err::kInputPastEnd || e.number() == 13) << e.number();
    }
  }
  EXPECT_THROW(parseHandOver("abc\r\n"), RunError);
  EXPECT_THROW(parseHandOver("999999999999\r\n"), RunError);
}

}  // namespace
}  // namespace ksd
