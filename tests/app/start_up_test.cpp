/*
 * Checks how a command line and the files KSD.TMP and KSD-PRT.INI become the program's starting
 * state, and how a run ends when one of these inputs is unusable. The StartUpTest cases call
 * startUp() directly on a headless platform whose date is 20.03.95, the RunProgram cases go
 * through runProgram(). The last test writes and reads the hand-over file without starting
 * anything.
 */
#include "app/start_up.hpp"

#include <gtest/gtest.h>

#include "app/default_files.hpp"
#include "app/handover_file.hpp"
#include "app/program.hpp"
#include "testkit/ui/headless_run.hpp"
#include "ui/error_handler.hpp"

namespace ksd {
namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.dir().write("KSD.TMP", handOverBytes(standardHandOver(5, "ABCDEFGHIJKLM")));
    t.dir().write("KSD-PRT.INI", plainPrinterProfileBytes());
  }
  StartParameters start(const std::string& line) {
    t.state() = RunState{};
    // The parse result is dereferenced unchecked, so a test may only pass lines that
    // parseCommandLine accepts.
    return startUp(t.run(), *parseCommandLine(line));
  }
  test::HeadlessRun t{"", 3, "20.03.95"};
};

TEST_F(StartUpTest, CommandLineWithLetterCGivesThreeAccounts) {
  // The leading 0 asks for a normal run: the line's date is only remembered and work is done on
  // the platform's date. The letter C gives 3 accounts, and the backquote, one before 'a' in
  // ASCII, opens none.
  auto s = start("023.07.94C` C:\\DATEN\\");
  const RunState& st = t.state();
  EXPECT_EQ(st.accountCountSetting, 3);
  EXPECT_EQ(st.slotLimit, 2550);
  EXPECT_EQ(st.accounts.size(), 3u);
  EXPECT_EQ(st.accounts[0].slotLimit(), 2550);
  EXPECT_FALSE(st.previewMode);
  EXPECT_EQ(st.workingDate, "20.03.95");
  EXPECT_EQ(st.lastAccessDate, "20.03.95");
  EXPECT_EQ(st.workingDateNumber, 950320);
  EXPECT_EQ(st.dataDirectory, "C:\\DATEN\\");
  EXPECT_EQ(st.defaultAccountCount, 5);
  EXPECT_EQ(st.codingText, "ABCDEFGHIJKLM");
  EXPECT_EQ(s.rememberedDate, "23.07.94");
  EXPECT_EQ(s.openAtOnce, 0);
  EXPECT_GT(st.bookingCapacityEstimate, 0);
  EXPECT_EQ(st.bookingCapacityEstimate % 100, 0);
}

TEST_F(StartUpTest, PreviewExchangesTheDates) {
  // The leading 1 asks for a preview, which works on the line's date and remembers today's
  // instead. The b after the @ stands for 2.
  auto s = start("131.12.95@b C:\\");
  EXPECT_TRUE(t.state().previewMode);
  EXPECT_EQ(t.state().workingDate, "31.12.95");
  EXPECT_EQ(t.state().accountCountSetting, 5);  // before A: the default count
  EXPECT_EQ(s.rememberedDate, "20.03.95");
  EXPECT_EQ(s.openAtOnce, 2);
}

TEST_F(StartUpTest, AnInvalidPreviewDateRunsOnToday) {
  start("131.02.95@` C:\\");
  EXPECT_FALSE(t.state().previewMode);
  EXPECT_EQ(t.state().workingDate, "20.03.95");
}

TEST(RunProgram, ADamagedHandOverFileEndsTheRunWithAMessage) {
  // A run that asks for more keys than are scripted throws EndOfScript instead of returning an
  // outcome.
  test::HeadlessRun t{"ENTER", 3, "20.03.95"};
  t.dir().write("KSD.TMP", "12\r\n65,66\r\n");
  t.dir().write("KSD-PRT.INI", plainPrinterProfileBytes());
  RunOutcome out = runProgram("020.03.95@` C:\\", t.platform());
  EXPECT_FALSE(out.restart);
  EXPECT_EQ(out.exitStatus, 1);
  EXPECT_NE(out.message.find("--reset-settings"), std::string::npos);
  EXPECT_NE(t.shotRow(25).find("FEHLER  Nr.  62"), std::string::npos) << t.shotRow(25);
}

TEST(RunProgram, AShortCommandLineEndsSilently) {
  test::HeadlessRun t{"", 3, "20.03.95"};
  RunOutcome out = runProgram("020.03.95@` C", t.platform());
  EXPECT_FALSE(out.restart);
  EXPECT_EQ(out.exitStatus, 0);
  EXPECT_TRUE(t.display().shots().empty());
}

// The launcher reads KSD.TMP and writes it back: every month name it could
// read must come back unchanged, or the run stops with error 13.
TEST(HandOverFile, MonthNamesReadBackAsTheyWereRead) {
  const std::string edited[] = {"Jan\"uar", "Jan\"uar\"", "Ma\"i mit Blank",
                                "Jän, ner", " Mai ",      ""};
  for (const std::string& name : edited) {
    HandOver h = standardHandOver(3, "");
    // First and last month are both changed. A name read too short or too far could also displace
    // other fields, so the color table and month lengths are compared as well.
    h.monthNames[0] = name;
    h.monthNames[11] = name;
    const HandOver again = parseHandOver(handOverBytes(h));
    EXPECT_EQ(again.monthNames, h.monthNames) << name;
    EXPECT_EQ(again.colorTable, h.colorTable) << name;
    EXPECT_EQ(again.monthLengths, h.monthLengths) << name;
  }
  // A bare name with a quote in it, as typed into the file by hand.
  std::string bytes = handOverBytes(standardHandOver(3, ""));
  const size_t januar = bytes.find("\"Januar\"");
  ASSERT_NE(januar, std::string::npos);
  // Replaces the 8 bytes of the quoted name, quotes included, by a bare one. Reading must keep the
  // inner quote, and writing must then choose a form that reads back the same.
  bytes.replace(januar, 8, "Jan\"uar");
  const HandOver handEdited = parseHandOver(bytes);
  ASSERT_EQ(handEdited.monthNames[0], "Jan\"uar");
  EXPECT_EQ(parseHandOver(handOverBytes(handEdited)).monthNames, handEdited.monthNames);
}

}  // namespace
}  // namespace ksd
