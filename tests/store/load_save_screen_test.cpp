/*
 * Runs loading, saving and the password dialog without a real screen or keyboard. Each HeadlessRun
 * gets its key presses as a script, in which quoted parts are typed as characters and bare words
 * such as ENTER are single keys. The tests then check three things against each other: what the
 * screen showed, what is in the directory and what the tables in the state hold.
 */
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/load_account_file.hpp"
#include "store/password_dialog.hpp"
#include "store/save_account_file.hpp"
#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/platform/test_data.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

using test::fixture;
using test::HeadlessRun;

// Looks through every recorded screen and not just the last, since a box may be gone by the end of
// the run. The text must stand within a single row to be found.
bool boxShown(HeadlessRun& h, const std::string& utf8) {
  for (const auto& shot : h.display().shots())
    for (int r = 1; r <= 25; ++r)
      if (rowText(shot.page, r).find(utf8) != std::string::npos) return true;
  return false;
}

TEST(LoadAccountFile, PlainFileLoadsWithProgressOnRow19) {
  HeadlessRun h;
  h.dir().write("PLAIN.KTO", fixture("PLAIN.KTO"));
  const LoadedFile file = loadAccountFile(h.run(), "PLAIN");
  ASSERT_TRUE(file.loaded());
  EXPECT_EQ(file.bytes, fixture("PLAIN.KTO"));
  EXPECT_FALSE(file.key.has_value());
  EXPECT_EQ(h.state().account(0).lastSlot, 53);
  EXPECT_EQ(h.text(19, 21, 8), "SPARBUCH");
  EXPECT_EQ(h.fg(19, 21), 13);
  EXPECT_EQ(h.bg(19, 21), 0);
  EXPECT_NE(h.row(14).find("B I T T E    W A R T E N"), std::string::npos);
}

TEST(LoadAccountFile, CodedFileAsksUntilThePasswordFits) {
  HeadlessRun h("\"ABCD\" ENTER \"haus\" ENTER");
  h.dir().write("CODED.KTO", fixture("CODED.KTO"));
  const LoadedFile file = loadAccountFile(h.run(), "CODED");
  ASSERT_TRUE(file.loaded());
  EXPECT_TRUE(file.key.has_value());
  EXPECT_EQ(h.state().account(0).name, "GIRO KONTO");
  EXPECT_TRUE(boxShown(h, "Bitte KENNWORT eingeben"));
  EXPECT_TRUE(boxShown(h, "falsches   K E N N W O R T"));
}

TEST(LoadAccountFile, ThirdWrongPasswordEndsTheRunAndLeavesTheFile) {
  // The three attempts are "ABCD", an empty entry and "HAUT"; ENTER alone counts as a wrong
  // password here.
  HeadlessRun h("\"ABCD\" ENTER ENTER \"HAUT\" ENTER");
  const std::string bytes = fixture("CODED.KTO");
  h.dir().write("CODED.KTO", bytes);
  EXPECT_THROW(loadAccountFile(h.run(), "CODED"), FatalEnd);
  EXPECT_TRUE(boxShown(h, "3 x falsches K E N N W O R T"));
  EXPECT_EQ(h.display().last().pause, 2);
  EXPECT_EQ(h.dir().read("CODED.KTO"), bytes);
}

TEST(LoadAccountFile, DamagedFileIsReportedAndLeftAlone) {
  HeadlessRun h("ENTER");
  std::string bytes = fixture("PLAIN.KTO");
  bytes.resize(200);
  h.dir().write("KAPUTT.KTO", bytes);
  const LoadedFile file = loadAccountFile(h.run(), "KAPUTT");
  EXPECT_EQ(file.outcome.result, LoadResult::Damaged);
  // The bytes are handed back only for a loaded file; after damage the caller gets none.
  EXPECT_EQ(file.bytes, "");
  EXPECT_NE(h.shotRow(25).find("Datei beschädigt !!  Zeile 7  - nicht geladen"), std::string::npos);
  // The message comes with the counter of the last slot read.
  EXPECT_EQ(h.shotRow(19).substr(56, 4), "   1");
  EXPECT_EQ(h.dir().read("KAPUTT.KTO"), bytes);
  EXPECT_EQ(h.state().account(0).lastSlot, 0);
}

TEST(PasswordDialog, TakesFourToSixteenLettersOrDigits) {
  // "ab" + ENTER is refused, "-" ignored, the 17th character ignored,
  // backspace takes one back.
  HeadlessRun h("\"ab\" ENTER \"-cdefghijklmnopq\" \"r\" BKSP \"Z\" ENTER");
  const SecretText password = passwordDialog(h.run());
  // The refused "ab" stays in the field. With c to p it makes 16 characters, so q and r are
  // dropped; BKSP then removes the P and Z takes its place.
  EXPECT_EQ(password, "ABCDEFGHIJKLMNOZ");
  EXPECT_EQ(h.text(22, 26, 28), "Kennwort  : ****************");
  EXPECT_EQ(h.fg(22, 38), 5);
}

TEST(PasswordDialog, F4ShowsOrHidesTheCharactersStillToCome) {
  HeadlessRun h("\"AB\" F4 \"CD\" ENTER");
  EXPECT_EQ(passwordDialog(h.run()), "ABCD");
  // F4 affects what is typed after it: A and B stay masked while C and D appear. The underscore
  // marks the next position.
  EXPECT_EQ(h.text(22, 38, 5), "**CD_");
  EXPECT_EQ(h.fg(22, 38), 5);
  EXPECT_EQ(h.text(20, 22, 35), "> F 4 <  =  Kennwort sichtbar   EIN");
  EXPECT_TRUE(h.run().passwordVisible);
  ASSERT_EQ(h.sound().tones.size(), 1u);
  EXPECT_EQ(h.sound().tones[0].hertz, 1000);

  HeadlessRun hidden("\"AB\" F4 \"C\" F4 \"D\" ENTER");
  EXPECT_EQ(passwordDialog(hidden.run()), "ABCD");
  EXPECT_EQ(hidden.text(22, 38, 5), "**C*_");
}

TEST(PasswordDialog, EnterAtOnceGivesNoPassword) {
  HeadlessRun h("ENTER");
  // No characters at all are accepted, although one to three are refused.
  // CodedSaveWithoutPasswordWritesAPlainFile relies on this.
  EXPECT_EQ(passwordDialog(h.run()), "");
}

class SaveAccountFileTest : public ::testing::Test {
 protected:
  // Fills the state through the reader directly, so that what a test finds on the screen comes
  // from the save. A failed ASSERT ends just this helper, and the calling test goes on.
  void loadPlain(HeadlessRun& h) {
    h.dir().write("HAUS.KTO", fixture("PLAIN.KTO"));
    ASSERT_TRUE(readAccountFile(fixture("PLAIN.KTO"), h.state()).loaded());
  }
};

TEST_F(SaveAccountFileTest, PlainSaveKeepsThePreviousVersionAsOld) {
  HeadlessRun h;
  loadPlain(h);
  h.state().account(0).slot(53).amount = -999;
  // The name is brought to HAUS, in capitals and without the trailing blanks, before it is used
  // for the file.
  ASSERT_TRUE(saveAccountFile(h.run(), "haus  ", false));
  EXPECT_EQ(h.dir().read("HAUS.OLD"), fixture("PLAIN.KTO"));
  std::string saved = h.dir().read("HAUS.KTO");
  EXPECT_NE(saved.find(",-999\r\n"), std::string::npos);
  EXPECT_EQ(h.text(19, 21, 8), "SPARBUCH");
  EXPECT_EQ(h.fg(19, 21), 11);
}

TEST_F(SaveAccountFileTest, CodedSaveWithoutPasswordWritesAPlainFile) {
  HeadlessRun h("ENTER");
  loadPlain(h);
  ASSERT_TRUE(saveAccountFile(h.run(), "HAUS", true));
  EXPECT_EQ(h.dir().read("HAUS.KTO"), fixture("PLAIN.KTO"));
}

TEST_F(SaveAccountFileTest, CodedSaveWritesTheCodedLayout) {
  HeadlessRun h("\"HAUS\" ENTER");
  // The state is filled without putting CODED.KTO into the directory, so the save finds no
  // previous version and makes no CODED.OLD.
  ASSERT_TRUE(readAccountFile(fixture("CODED.KTO"), h.state(), "HAUS").loaded());
  ASSERT_TRUE(saveAccountFile(h.run(), "CODED", true));
  EXPECT_EQ(h.dir().read("CODED.KTO"), fixture("CODED.KTO"));
  EXPECT_FALSE(h.dir().exists("CODED.OLD"));
}

TEST_F(SaveAccountFileTest, AFailedSaveSaysSoAndKeepsFilesAndTables) {
  HeadlessRun h("ESC ENTER");  // give up the disk error, then the message
  loadPlain(h);
  h.dir().write("HAUS.OLD", "older");
  auto& host = *h.platform().files;
  auto faulty = std::make_unique<test::FaultyDosFiles>(host);
  faulty->diskFullAfter(100);
  // Moving the pointer leaves the object where it is, so the reference inside the faulty layer
  // stays valid while `real` owns it.
  std::unique_ptr<DosFiles> real = std::move(h.platform().files);
  h.platform().files = std::move(faulty);
  h.state().account(0).slot(53).amount = -999;

  EXPECT_FALSE(saveAccountFile(h.run(), "HAUS", false));
  EXPECT_NE(h.shotRow(25).find("Datei NICHT gesichert"), std::string::npos);
  EXPECT_EQ(h.dir().read("HAUS.KTO"), fixture("PLAIN.KTO"));
  // The older backup is still there, so a save may replace HAUS.OLD only once the new file has
  // been written in full.
  EXPECT_EQ(h.dir().read("HAUS.OLD"), "older");
  EXPECT_TRUE(h.dir().namesEndingIn(".$$$").empty());
  EXPECT_EQ(h.state().account(0).slot(53).amount, -999);
  // The original must go back before the test ends. `real` is destroyed before h, which would
  // otherwise be left with a layer over a deleted object.
  h.platform().files = std::move(real);
}

TEST_F(SaveAccountFileTest, AnAmountTheFileCannotHoldIsRefused) {
  HeadlessRun h("ENTER");
  loadPlain(h);
  // 3000000000 is above the booking limit of 2147483647. The message counts from 1 for the user:
  // account index 0 is Konto 1, and slot 52 is Nr. 2, that is 52 - 50.
  h.state().account(0).slot(52).amount = 3000000000;
  EXPECT_FALSE(saveAccountFile(h.run(), "HAUS", false));
  EXPECT_NE(h.shotRow(25).find("Konto 1  Nr. 2:  Betrag zu groß  -  Datei NICHT gesichert"),
            std::string::npos);
  EXPECT_EQ(h.dir().read("HAUS.KTO"), fixture("PLAIN.KTO"));
}

}  // namespace
}  // namespace ksd
