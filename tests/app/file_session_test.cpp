/*
 * Plays whole sessions from the selection through opening and editing to the save dialog, then
 * compares the bytes on disk. The session's folder outlives a run, so a test can set new keys and
 * let a second run read what the first one wrote. Saving over an existing file keeps its former
 * content under the ending OLD, which is how the tests tell a save from a mere exit. Leaving a
 * file restarts the program at the selection with the default account count.
 */
#include "app/file_session.hpp"

#include <gtest/gtest.h>

#include "account_fixtures.hpp"
#include "program_session.hpp"

namespace ksd {
namespace {

using test::FixtureAccount;
using test::ProgramSession;

constexpr const char* kStart = "020.03.95@` C:\\";
// In an empty folder the first ENTER takes the new file entry, and the third accepts the two
// decimals offered. The two names go to account 1 and, after DOWN, to account 2. The keys stop
// inside the open file, so a test adds F9 and its answer to the save dialog.
constexpr const char* kCreateHaus =
    "ENTER \"haus\" ENTER ENTER ENTER \"Girokonto\" ENTER DOWN ENTER \"Sparbuch\" ENTER ESC";

// HAUS with the accounts Girokonto and Sparbuch, no bookings, 2 decimals,
// saved on 20.03.95: header, per account the separator and the account line,
// then 26 empty key texts per account.
std::string hausBytes() {
  // The second header field is the index of the last account, so 1 means two accounts. The third
  // is the check number, which is 0 in a file that is not coded.
  std::string out =
      "\"20.03.95*\",1,0\r\n"
      "\"********************\"\r\n"
      "\"Girokonto\",\" 100\",0,0\r\n"
      "\"********************\"\r\n"
      "\"Sparbuch\",\" 100\",0,0\r\n";
  for (int i = 0; i < 52; ++i) out += "\"\"\r\n";
  return out;
}

TEST(FileSession, NewFileWithTwoAccountsIsSavedPlainOnEnter) {
  ProgramSession p(std::string(kCreateHaus) + " F9 ENTER");
  p.run(kStart);
  ASSERT_TRUE(p.dir().exists("HAUS.KTO"));
  EXPECT_EQ(p.dir().read("HAUS.KTO"), hausBytes());
  // There was no earlier HAUS.KTO, so there is nothing to keep as OLD.
  EXPECT_FALSE(p.dir().exists("HAUS.OLD"));
  ASSERT_EQ(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95C` C:\\");
  // The next run lists the new file.
  EXPECT_EQ(p.headless().text(9, 15, 12), "HAUS    .KTO");
}

TEST(FileSession, NewFileWithoutDecimalsSavesTheFlagOne) {
  ProgramSession p("ENTER \"k\" ENTER 0 ESC F9 ENTER");
  p.run(kStart);
  // The account line holds 1 where two decimals give 100. ESC leaves the account without a name,
  // yet it is saved, and the header's 0 stands for one account.
  const std::string start =
      "\"20.03.95*\",0,0\r\n\"********************\"\r\n\"\",\" 1\",0,0\r\n\"\"\r\n";
  EXPECT_EQ(p.dir().read("K.KTO").substr(0, start.size()), start);
}

TEST(FileSession, NewFileDialogTextsAndSettings) {
  ProgramSession p("ENTER \"haus\" ENTER");
  p.run(kStart);
  auto& h = p.headless();
  EXPECT_EQ(h.text(10, 5, 60), "Datei-Namen eingeben   ( max. 8 Buchstaben   und ohne .KTO )");
  EXPECT_EQ(h.fg(10, 5), 1);
  EXPECT_EQ(h.text(11, 50, 26), "-------------     ^^^^^^^^");
  EXPECT_EQ(h.fg(11, 50), 5);
  EXPECT_EQ(h.text(12, 30, 23), "> ENTER <  =  Abbrechen");
  // The field keeps the name as typed, while the summary on row 17 shows it in upper case with its
  // ending.
  EXPECT_EQ(h.text(10, 68, 4), "haus");
  EXPECT_EQ(h.fg(10, 68), 14);
  EXPECT_EQ(h.text(17, 8, 8), "HAUS.KTO");
  EXPECT_EQ(h.fg(17, 8), 14);
  EXPECT_EQ(h.text(17, 30, 45), " 3  Konten mit max.  2500  Buchungen je Konto");
  EXPECT_EQ(h.fg(17, 30), 4);
  EXPECT_EQ(h.text(20, 5, 20), "Wieviele Komma-Stell");
  EXPECT_EQ(h.fg(20, 5), 1);
}

TEST(FileSession, RefusedNewFileNamesBeepAndAskAgain) {
  // The names break one rule apiece: a dot, a blank, nine characters, a colon, a device name and a
  // semicolon.
  for (const char* name : {"haus.1", "mein haus", "haushalt1", "c:x", "prn", "a;b"}) {
    ProgramSession p(std::string("ENTER \"") + name + "\" ENTER");
    p.run(kStart);
    auto& h = p.headless();
    EXPECT_EQ(h.sound().tones.back(), (Tone{1000, 1})) << name;
    EXPECT_EQ(h.text(10, 68, 12), std::string(12, ' ')) << name;  // an empty field again
    EXPECT_EQ(h.text(17, 8, 4), "    ") << name;
  }
}

TEST(FileSession, EmptyNewFileNameRestartsWithTheDefaultCount) {
  // ALT+5 causes the first restart, with five accounts. A name of blanks counts as empty and
  // causes the second, which returns to three.
  ProgramSession p("ALT+5 ENTER \"  \" ENTER");
  p.run(kStart, 2);
  ASSERT_EQ(p.restarts.size(), 2u);
  EXPECT_EQ(p.restarts[1], "020.03.95C` C:\\");
}

TEST(FileSession, ReopenedFileSavedCodedOpensWithItsPasswordOnly) {
  // The C in the save dialog picks coded saving, which then asks for the password.
  ProgramSession p("ENTER F9 C \"geheim\" ENTER");
  p.dir().write("HAUS.KTO", hausBytes());
  p.run(kStart);
  const std::string coded = p.dir().read("HAUS.KTO");
  EXPECT_EQ(p.dir().read("HAUS.OLD"), hausBytes());
  // These 13 characters are the date and the account index, which stay readable in a coded file.
  // The check number comes right after them.
  EXPECT_EQ(coded.substr(0, 13), "\"20.03.95*\",1");
  EXPECT_EQ(coded.find("Girokonto"), std::string::npos);
  EXPECT_NE(coded.substr(13, 3), ",0\r");  // a check number above 0

  p.setKeys("ENTER \"geheim\" ENTER");
  p.run(kStart);
  EXPECT_EQ(p.headless().text(8, 19, 11), " Girokonto ");  // the main menu, account 1 selected
  EXPECT_EQ(p.headless().text(9, 20, 8), "Sparbuch");

  // The third wrong password ends the program with a status other than 0 instead of returning to
  // the selection. The file must come through unchanged.
  p.setKeys("ENTER \"falsch1\" ENTER \"falsch2\" ENTER \"falsch3\" ENTER");
  RunOutcome end = p.run(kStart);
  EXPECT_TRUE(p.ended);
  EXPECT_NE(end.exitStatus, 0);
  EXPECT_TRUE(p.shown("3 x falsches K E N N W O R T", 13));
  EXPECT_EQ(p.dir().read("HAUS.KTO"), coded);
}

TEST(FileSession, OpeningBooksDueEntriesBeforeTheMainMenu) {
  // A monthly standing order from 01.03.95, saved on 19.02.95: due once by
  // 20.03.95.
  const std::string file =
      "\"19.02.95*\",0,0\r\n\"********************\"\r\n\"GIRO\",\" 100\",50,1\r\n"
      "\"01.03.95\",\"Miete\",\"M12\",-50000\r\n"
      "\"01.01.95\",\"" +
      cp("--- Ü B E R T R A G ---") + "\",\"\",0\r\n";
  ProgramSession p("ENTER");
  p.dir().write("GIRO.KTO", file);
  p.run(kStart);
  EXPECT_TRUE(p.restarts.empty());
  EXPECT_EQ(p.headless().text(6, 20, 5), "H   A");
  // The first run stopped in the main menu without saving, so the file still has the old state.
  // This run books the entry again and saves it.
  p.setKeys("ENTER F9 ENTER");
  p.run(kStart);
  const std::string saved = p.dir().read("GIRO.KTO");
  // The last ledger slot moves from 50 to 51 for the one new line, and the standing order moves on
  // a month to 01.04.95.
  EXPECT_NE(saved.find("\"GIRO\",\" 100\",51,1\r\n\"01.04.95\",\"Miete\",\"M12\""),
            std::string::npos);
  // The booked line follows the carry-forward and takes its date from the standing order, not from
  // the day of opening. The amount -50000 is in hundredths, so it is -500.00.
  EXPECT_NE(saved.find("\"\",0\r\n\"01.03.95\",\"Miete\",\"M12\",-50000\r\n"), std::string::npos);
}

TEST(FileSession, EscInTheSaveDialogLeavesTheFileAsItWas) {
  // A text is entered before F9, so there is something to lose. ESC in the save dialog must drop
  // it and still leave the file.
  ProgramSession p("ENTER F2 ENTER \"Neu\" ENTER ESC F9 ESC");
  p.dir().write("HAUS.KTO", hausBytes());
  p.run(kStart);
  EXPECT_EQ(p.dir().read("HAUS.KTO"), hausBytes());
  EXPECT_FALSE(p.dir().exists("HAUS.OLD"));
  ASSERT_EQ(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95C` C:\\");
}

TEST(FileSession, PreviewModeNeverSaves) {
  // The date lies after the working date of 20.03.95, which turns on the preview. F9 then leaves
  // at once, with no save dialog to answer.
  ProgramSession p("F8 \"31.12.95\" ENTER F9");
  p.dir().write("HAUS.KTO", hausBytes());
  p.run(kStart, 1);
  EXPECT_EQ(p.dir().read("HAUS.KTO"), hausBytes());
  ASSERT_EQ(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95C` C:\\");  // preview flag 0 after leaving
}

TEST(FileSession, DamagedFileReturnsToTheSelection) {
  ProgramSession p("ENTER ENTER");  // open, then the key after the row-25 message
  // The x stands where the header needs the index of the last account, so the file cannot be read.
  // It must not be rewritten either.
  p.dir().write("KAPUTT.KTO", "\"20.03.95*\",x,0\r\n");
  p.run(kStart, 1);
  ASSERT_EQ(p.restarts.size(), 1u);
  EXPECT_EQ(p.restarts[0], "020.03.95C` C:\\");
  EXPECT_EQ(p.dir().read("KAPUTT.KTO"), "\"20.03.95*\",x,0\r\n");
}

}  // namespace
}  // namespace ksd

namespace ksd {
namespace {

// F8 offers the working date; taking it (or an earlier date) opens the file
// as usual, and the file is saved at the end.
TEST(FileSession, PreviewDateNotLaterOpensNormally) {
  ProgramSession p("F8 ENTER F9 ENTER");
  p.dir().write("HAUS.KTO", hausBytes());
  p.run(kStart, 1);
  EXPECT_TRUE(p.dir().exists("HAUS.OLD"));  // saved: not in preview mode
}

}  // namespace
}  // namespace ksd
