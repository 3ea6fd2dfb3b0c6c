/*
 * Drives the sums screen with scripted keys and checks the text, colours, files, printouts and
 * tones it leaves behind. A SumFixture gets the key script, sums() runs the screen until ESC, and
 * the test then reads cells of the picture or asks whether a message was shown. Exported and
 * printed lists are compared with expectedList(), which builds the list directly from the
 * fixture's state. A replaced printer or file system has to be in place before sums() is called,
 * because the whole script runs inside that call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "report/sum_list.hpp"
#include "report/sums_screen.hpp"
#include "sum_fixture.hpp"
#include "testkit/platform/faulty_dos_files.hpp"

namespace ksd {
namespace {

using test::SumFixture;

// result starts as accounts, so the caller gets a defined range even when the keys run out before
// the screen returns. A false from the runner means that the screen ended by itself; a script
// without its closing ESC fails here.
AccountRange sums(SumFixture& f, AccountRange accounts, SumMode mode) {
  AccountRange result = accounts;
  EXPECT_FALSE(f.runUntilKeysEnd([&](ksd::Run& r) { result = sumsScreen(r, accounts, mode); }))
      << "the screen ends with ESC";
  return result;
}

// Uses the program's own selection, sheet and list functions, so a match shows that the screen
// passes on the right mode, accounts and form, not that the sums are right. The export takes the
// form with printing false, the printout the one with true.
std::string expectedList(SumFixture& f, SumMode mode, AccountRange accounts, bool printing) {
  const SumSelection s = openingSelection(f.state(), mode, accounts);
  return sumListText(f.state(), computeSumSheet(f.state(), s), s, printing);
}

bool hasTone(SumFixture& f, int hertz) {
  for (const auto& t : f.sound().tones)
    if (t.hertz == hertz) return true;
  return false;
}

TEST(SumScreen, MonthModeOfOneAccount) {
  SumFixture f("ESC");
  sums(f, AccountRange::one(0), SumMode::Month);
  EXPECT_EQ(f.text(1, 1, 13), " 1 GIRO KONTO");
  EXPECT_EQ(f.text(1, 68, 13), "Monats-Summen");
  EXPECT_EQ(f.text(2, 1, 2), "▀▀");
  EXPECT_EQ(f.text(3, 18, 46), " 1994" + std::string(36, ' ') + " 1995");
  EXPECT_EQ(f.text(4, 1, 80),
            " Datum  Einnahmen   Ausgaben  Differenz▐▌ Datum  Einnahmen   "
            "Ausgaben  Differenz");
  // Line n of a half stands in row 5 + n, below this rule: November is the 11th line on the left
  // and lands in row 16, March is the 3rd on the right and lands in row 8.
  EXPECT_EQ(f.text(5, 5, 4), "══│═");
  // November 1994 (line 11) on the left, March 1995 (line 15) on the right.
  EXPECT_EQ(f.text(16, 1, 40), " Novem│   3000.00│          │   3000.00▐");
  EXPECT_EQ(f.fg(16, 15), 1);
  EXPECT_EQ(f.fg(16, 36), 5);
  EXPECT_EQ(f.text(8, 41, 40), "▌ März │          │   1270.50│  -1270.50");
  EXPECT_EQ(f.fg(8, 65), 4);
  EXPECT_EQ(f.fg(8, 78), 5);
  EXPECT_EQ(f.text(20, 1, 8), "──────│─");
  EXPECT_EQ(f.text(21, 1, 40), "      │   3000.00│    650.00│   2350.00▐");
  EXPECT_EQ(f.text(21, 41, 40), "▌      │   3200.00│   1270.50│   1929.50");
  EXPECT_EQ(f.text(23, 41, 40), "▌Gesamt│   6200.00│   1920.50│   4279.50");
  EXPECT_EQ(f.text(24, 1, 2), "▄▄");
  EXPECT_EQ(f.text(25, 1, 80),
            "ESC=Ende   T=Tag M=Monat J=Jahr   A=Absich. P=Druck G=Grafik   S=Schl.   ← → ↑ ↓");
}

TEST(SumScreen, DayModeHalvesFollowTheMonthLength) {
  // March 1995: days 1..16 left, 17..31 right.
  SumFixture march("t ESC");
  sums(march, AccountRange::one(0), SumMode::Month);
  EXPECT_EQ(march.text(1, 68, 13), "Tages-Summen ");
  EXPECT_EQ(march.text(3, 18, 29), std::string(18, ' ') + "März   1995");
  EXPECT_EQ(march.text(6, 1, 40), "   1  │          │    650.00│   -650.00▐");
  EXPECT_EQ(march.text(21, 1, 7), "  16  │");
  EXPECT_EQ(march.text(6, 42, 5), "  17 ");
  // Day 31 is the 15th line of the right half, 31 - 16, hence row 5 + 15 = 20. Row 21 beside day
  // 16 stays blank.
  EXPECT_EQ(march.text(20, 41, 40), "▌  31  │          │    120.50│   -120.50");
  EXPECT_EQ(march.text(21, 42, 5), "     ");
  EXPECT_EQ(march.text(20, 1, 7), "  15  │") << "no line of the month mode";
  EXPECT_EQ(march.text(23, 41, 40), "▌Gesamt│          │   1270.50│  -1270.50");
  // February 1995: 14 and 14 days.
  SumFixture february("t UP ESC");
  sums(february, AccountRange::one(0), SumMode::Month);
  EXPECT_EQ(february.text(3, 36, 14), "Februar   1995");
  EXPECT_EQ(february.text(19, 1, 4), "  14");
  EXPECT_EQ(february.text(6, 42, 4), "  15");
  EXPECT_EQ(february.text(19, 42, 4), "  28");
  EXPECT_EQ(february.text(20, 42, 4), "    ");
  EXPECT_EQ(february.text(23, 41, 40), "▌Gesamt│          │          │          ");
}

TEST(SumScreen, AccountsStepForOneAccountOnly) {
  SumFixture one("RIGHT RIGHT RIGHT LEFT ESC");
  // With accounts 0 to 2, the third RIGHT wraps from 2 to 0 and LEFT wraps back to 2. A step that
  // stopped at the last account would end at 1 instead.
  EXPECT_EQ(sums(one, AccountRange::one(0), SumMode::Year), AccountRange::one(2));
  EXPECT_EQ(one.text(1, 1, 8), " 3 KASSE");
  SumFixture all("RIGHT LEFT ESC");
  EXPECT_EQ(sums(all, AccountRange::all(2), SumMode::Year), AccountRange::all(2));
  EXPECT_EQ(all.text(1, 1, 18), "GESAMT  : HAUS.KTO");
  EXPECT_EQ(all.text(25, 76, 5), "  ↑ ↓");
  EXPECT_EQ(all.text(7, 1, 5), " 1995");
}

// The m answers the pick that s opens and so chooses key M; it does not switch to month mode. The
// j then changes to year mode, where the filter must still apply: two rents of 650.00 make
// 1300.00.
TEST(SumScreen, AKeyFilterStaysForTheRestOfTheScreen) {
  SumFixture f("s m j ESC");
  sums(f, AccountRange::one(0), SumMode::Month);
  EXPECT_EQ(f.text(1, 34, 10), "M : Miete ");
  EXPECT_EQ(f.fg(1, 34), 11);
  EXPECT_EQ(f.text(1, 68, 13), "Jahres-Summen");
  EXPECT_EQ(f.text(6, 1, 40), " 1994 │          │    650.00│   -650.00▐");
  EXPECT_EQ(f.text(23, 41, 40), "▌Gesamt│          │   1300.00│  -1300.00");
  // ESC on the pick means "-"; all accounts show no preset text.
  SumFixture all("s ESC ESC");
  sums(all, AccountRange::all(2), SumMode::Month);
  EXPECT_EQ(all.text(1, 34, 5), "- :  ");
  // Account 0 alone would give 620.50 here; the 500.00 transfer is left out when all accounts are
  // summed.
  EXPECT_EQ(all.text(23, 41, 40), "▌Gesamt│          │    120.50│   -120.50");
}

TEST(SumScreen, ExportWritesTheListAndConfirmsIt) {
  SumFixture f("A \"prn\" ENTER \"sum.x\" ENTER ESC");
  sums(f, AccountRange::one(0), SumMode::Month);
  EXPECT_TRUE(hasTone(f, 1000)) << "the device name is refused with a beep";
  EXPECT_FALSE(f.dir().exists("PRN.DAT"));
  ASSERT_TRUE(f.dir().exists("SUM-X.DAT"));
  EXPECT_EQ(f.dir().read("SUM-X.DAT"),
            expectedList(f, SumMode::Month, AccountRange::one(0), false));
  EXPECT_TRUE(f.shown("DATEI  SUM-X.DAT  gesichert", 25));
  EXPECT_TRUE(f.shown("Bitte DATEI-Name  angeben  ( max. 8 Buchstaben )", 25));
}

TEST(SumScreen, AnEmptyExportNameWritesNothing) {
  SumFixture f("A ENTER ESC");
  sums(f, AccountRange::one(0), SumMode::Month);
  for (const auto& e : std::filesystem::directory_iterator(f.dir().path()))
    ADD_FAILURE() << "unexpected file " << e.path();
}

TEST(SumScreen, AFailedExportIsReportedAndTheScreenGoesOn) {
  SumFixture f("A \"sum\" ENTER ENTER m ESC");
  f.dir().write("SUM.DAT", "older list");
  // faulty works on *host, so host has to stay alive in this function while the screen runs. It
  // goes back into the platform afterwards.
  auto host = std::move(f.platform().files);
  auto faulty = std::make_unique<test::FaultyDosFiles>(*host);
  faulty->diskFullAfter(100);
  f.platform().files = std::move(faulty);
  sums(f, AccountRange::one(0), SumMode::Year);
  f.platform().files = std::move(host);
  EXPECT_TRUE(f.shown("Disketten- oder Laufwerk-Fehler", 25));
  EXPECT_FALSE(f.shown("gesichert", 25));
  EXPECT_EQ(f.dir().read("SUM.DAT"), "older list");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.dir().path())) ++files, (void)e;
  EXPECT_EQ(files, 1) << "no partial file is left behind";
  EXPECT_TRUE(f.shown("Disketten- oder Laufwerk-Fehler  Nr.  61 ", 25));
  EXPECT_EQ(f.text(1, 68, 13), "Monats-Summen") << "keys after the failure still act";
}

// Sequences are numbered from 1 and the array from 0, so sequence nine is index 8. The marker in
// index 9 would show up in the output if the wrong one were sent.
TEST(SumScreen, PrintoutIsTheListInPrinterFormEndedBySequenceNine) {
  SumFixture f("P ESC");
  f.state().printer.controlSequences[0] = "<1>";
  f.state().printer.controlSequences[8] = "<9>";
  f.state().printer.controlSequences[9] = "<10>";
  sums(f, AccountRange::all(2), SumMode::Day);
  EXPECT_EQ(f.printed(),
            "<1>\r\n\r\n" + expectedList(f, SumMode::Day, AccountRange::all(2), true) + "<9>\r\n");
  EXPECT_TRUE(f.shown("A C H T U N G   D R U C K"));
}

TEST(SumScreen, APrinterThatIsNotReadyPrintsNothing) {
  SumFixture f("P ENTER ESC");
  f.platform().printer = makePrinter("dev:/nonexistent/lpt1");
  sums(f, AccountRange::one(0), SumMode::Month);
  EXPECT_TRUE(f.shown("D R U C K E R   nicht bereit !!"));
  EXPECT_FALSE(f.shown("A C H T U N G   D R U C K"));
}

TEST(SumScreen, APrinterThatFailsDuringThePrintoutLetsTheScreenGoOn) {
  SumFixture f("P m ESC");
  // /dev/full can be opened but fails each write with a full-device error, so the failure comes
  // after the printer was found ready.
  f.platform().printer = makePrinter("dev:/dev/full");
  sums(f, AccountRange::one(0), SumMode::Year);
  EXPECT_NE(std::count(f.sound().tones.begin(), f.sound().tones.end(), Tone{200, 2}), 0)
      << "the failure sounds the error tone";
  EXPECT_EQ(f.text(1, 68, 13), "Monats-Summen");
}

TEST(SumScreen, ChartNeedsValues) {
  // Account 2 has no bookings in the fixture, so there is nothing to draw.
  SumFixture empty("G ESC");
  sums(empty, AccountRange::one(2), SumMode::Month);
  EXPECT_TRUE(empty.shown("Funktioniert nicht ohne Werte"));
  for (const ScreenShot& shot : empty.display().shots()) EXPECT_FALSE(shot.graphics);

  SumFixture f("g x ESC");
  sums(f, AccountRange::one(0), SumMode::Month);
  int graphics = 0;
  for (const ScreenShot& shot : f.display().shots()) graphics += shot.graphics ? 1 : 0;
  EXPECT_EQ(graphics, 1);
  EXPECT_EQ(f.text(8, 43, 4), "März") << "the table is drawn again after the chart";
}

}  // namespace
}  // namespace ksd
