/*
 * Parses profile texts held in memory and checks the resulting profile or the kind of damage.
 * twentySequences() gives the smallest complete file, and the tests append to it, cut it or swap
 * single fields. The reader takes title, name and twenty sequences in that order, then an optional
 * line type and line characters. Its second argument is the line type that holds when the file
 * names none.
 */
#include "print/printer_profile_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.hpp"
#include "print/line_types.hpp"

namespace ksd {
namespace {

// Title, name and twenty sequences; sequence n sends the single byte n, so a
// shifted field shows up in every later sequence.
std::string twentySequences() {
  std::string s = "\"Profil fuer Tests\"\r\n\"Testdrucker 9\"\r\n";
  for (int n = 1; n <= 20; ++n)
    s += "\"Folge " + std::to_string(n) + "\"," + std::to_string(n) + ",-1\r\n";
  return s;
}

TEST(PrinterProfileReader, ReadsNameAndTwentySequencesInOrder) {
  ProfileReading r = readPrinterProfile(twentySequences(), 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.profile.printerName, "Testdrucker 9");
  for (int n = 1; n <= 20; ++n)
    EXPECT_EQ(r.profile.controlSequences[n - 1], std::string(1, static_cast<char>(n))) << n;
}

TEST(PrinterProfileReader, EndingAfterTheTwentiethSequenceKeepsLineTypeAndUsesDefaults) {
  ProfileReading r = readPrinterProfile(twentySequences(), 2);
  ASSERT_TRUE(r.ok());
  // The 2 passes through as line type, yet the characters are those of type 0: the two defaults
  // are independent.
  EXPECT_EQ(r.profile.lineType, 2);
  EXPECT_EQ(r.profile.lineCharacters, lineCharactersOf(0));
}

// The two characters are read as a number, so Typ12 gives 12, and text that is no number gives 0.
// The 7 passed in must not survive, since the field is there even when it is empty.
TEST(PrinterProfileReader, LineTypeComesFromTheLastTwoCharactersOfItsField) {
  struct Case {
    const char* field;
    int lineType;
  } cases[] = {{"\"Linientyp  1\"", 1}, {"Linientyp 2", 2}, {"Typ12", 12}, {"\"\"", 0}, {"x", 0}};
  for (const auto& c : cases) {
    ProfileReading r = readPrinterProfile(twentySequences() + c.field + "\r\n", 7);
    ASSERT_TRUE(r.ok()) << c.field;
    EXPECT_EQ(r.profile.lineType, c.lineType) << c.field;
  }
}

TEST(PrinterProfileReader, MissingLineCharactersTakeTheLineTypeZeroDefaults) {
  // Type 1 would have a plain hyphen as its third character, so the box-drawing line of type 0
  // shows which defaults were taken.
  ProfileReading r = readPrinterProfile(twentySequences() + "\"Linientyp 1\"\r\n=\r\n#\r\n", 0);
  ASSERT_TRUE(r.ok());
  auto defaults = lineCharactersOf(0);
  EXPECT_EQ(r.profile.lineCharacters[0], "=");
  EXPECT_EQ(r.profile.lineCharacters[1], "#");
  EXPECT_EQ(r.profile.lineCharacters[2], defaults[2]);
  EXPECT_EQ(r.profile.lineCharacters[3], defaults[3]);
  EXPECT_EQ(r.profile.lineCharacters[4], defaults[4]);
}

TEST(PrinterProfileReader, BlankLineCharacterNeedsQuotes) {
  // Five characters on one line; the last is a quoted blank, the fourth an
  // unquoted blank that leading-blank skipping turns into an empty field.
  ProfileReading r =
      readPrinterProfile(twentySequences() + "\"Linientyp 1\"\r\n=,=,-,  ,\" \"\r\n", 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.profile.lineCharacters[2], "-");
  // An empty field counts as given, so no default is put in its place.
  EXPECT_EQ(r.profile.lineCharacters[3], "");
  EXPECT_EQ(r.profile.lineCharacters[4], " ");
}

TEST(PrinterProfileReader, SequenceBytes) {
  struct Case {
    const char* fields;
    std::string bytes;
  } cases[] = {
      {"0,-1", ""},                           // the single byte 0 means nothing
      {"-1", ""},                             // an immediate end mark
      {"27,0,-1", std::string("\x1b\0", 2)},  // 0 inside a sequence is sent
      {"0,0,-1", std::string(2, '\0')},
      {" 27 , 64 ,-5", "\x1b@"},  // any negative number ends it; blanks around
      {"255,-99999999999", "\xff"},
      {"27,\r\n 69,\r\n-1", "\x1b\x45"},  // byte fields may run over lines
  };
  for (const auto& c : cases) {
    std::string file = twentySequences();
    // The match starts at the comma before the byte, so first + 1 keeps that comma and the four
    // characters 1,-1 give way to the new fields.
    size_t first = file.find(",1,-1");
    file.replace(first + 1, 4, c.fields);
    ProfileReading r = readPrinterProfile(file, 0);
    ASSERT_TRUE(r.ok()) << c.fields;
    EXPECT_EQ(r.profile.controlSequences[0], c.bytes) << c.fields;
    EXPECT_EQ(r.profile.controlSequences[1], "\x02") << c.fields;
  }
}

TEST(PrinterProfileReader, QuotedFieldsKeepCommasAndLeadingBlanks) {
  std::string file = twentySequences();
  // 15 is the length of the quoted name. Blanks before the opening quote and text after the
  // closing one are dropped, while blanks inside stay.
  file.replace(file.find("\"Testdrucker 9\""), 15, "  \"  Laser, A4\" ignored");
  ProfileReading r = readPrinterProfile(file, 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.profile.printerName, "  Laser, A4");
  EXPECT_EQ(r.profile.controlSequences[0], "\x01");
}

TEST(PrinterProfileReader, PlainFieldsLoseSurroundingBlanksAndLineEndsMayBeLfOnly) {
  std::string file = "Titel\nNadeldrucker   \n";
  for (int n = 1; n <= 20; ++n) file += "Folge," + std::to_string(n) + ",-1\n";
  // The byte \x1a ends the file for the reader; otherwise the words after it would be taken as the
  // line type field.
  ProfileReading r = readPrinterProfile(file + "\x1a garbage after the end-of-file mark", 0);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.profile.printerName, "Nadeldrucker");
  EXPECT_EQ(r.profile.controlSequences[19], "\x14");
  EXPECT_EQ(r.profile.lineCharacters, lineCharactersOf(0));
}

// Cutting at the last end mark leaves the twentieth sequence open, which counts as an early end
// and not as a finished sequence. An empty byte field is no number and does not pass for 0.
TEST(PrinterProfileReader, DamagedProfilesAreReportedNotRead) {
  std::string good = twentySequences();
  // Works on a copy, so good stays whole for the next row. The text sought must occur in it, since
  // replace throws on npos; ,5,-1 occurs once, in sequence 5.
  auto replaced = [&](const char* from, const char* to) {
    std::string s = good;
    s.replace(s.find(from), std::string(from).size(), to);
    return s;
  };
  struct Case {
    std::string bytes;
    ProfileDamage damage;
    int errorNumber;
  } cases[] = {
      {"", ProfileDamage::EndsEarly, 62},
      {"\"nur ein Titel\"\r\n", ProfileDamage::EndsEarly, 62},
      {good.substr(0, good.find("\"Folge 20\"")), ProfileDamage::EndsEarly, 62},
      {good.substr(0, good.rfind(",-1")), ProfileDamage::EndsEarly, 62},
      {replaced(",5,-1", ",256,-1"), ProfileDamage::ByteOutOfRange, 5},
      {replaced(",5,-1", ",ESC,-1"), ProfileDamage::NotANumber, 13},
      {replaced(",5,-1", ",2.5,-1"), ProfileDamage::NotANumber, 13},
      {replaced(",5,-1", ",,-1"), ProfileDamage::NotANumber, 13},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ProfileReading r = readPrinterProfile(cases[i].bytes, 0);
    EXPECT_EQ(r.damage, cases[i].damage) << "case " << i;
    EXPECT_EQ(errorNumberOf(r.damage), cases[i].errorNumber) << "case " << i;
  }
}

// The order is double line, its crossing, single line, its crossing, column bar. Type 2 has five
// blanks, not five empty strings.
TEST(LineTypes, CharactersOfTheThreeLineTypes) {
  auto join = [](const std::array<std::string, 5>& a) { return a[0] + a[1] + a[2] + a[3] + a[4]; };
  EXPECT_EQ(join(lineCharactersOf(0)), cp("═╪─┼│"));
  EXPECT_EQ(join(lineCharactersOf(1)), "==-- ");
  EXPECT_EQ(join(lineCharactersOf(2)), "     ");
}

}  // namespace
}  // namespace ksd
