/*
 * Drives the printer selection screen with scripted keys and checks the drawn page, the sounds and
 * the printer state left behind. SelectionRun starts from an active profile named Alt and gives
 * every listed file its own file name as printer name, so the name shows which one was loaded.
 * Files and state have to be set before run(). The number of screen shots tells how many keys were
 * waited for, which separates leaving at once from staying.
 */
#include "print/printer_selection_screen.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "print/line_types.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Sequence n is ESC and the byte n, and line type 2 follows, so a loaded profile also shows in
// these two.
std::string profileBytes(const std::string& name) {
  std::string s = "\"Titel\"\r\n\"" + name + "\"\r\n";
  for (int n = 1; n <= 20; ++n) s += "\"Folge\",27," + std::to_string(n) + ",-1\r\n";
  return s + "\"Linientyp  2\"\r\n";
}

// A run whose active profile is "Alt", with the given profile files.
struct SelectionRun {
  explicit SelectionRun(const std::string& keys, std::initializer_list<const char*> files = {})
      : h(keys) {
    h.state().printer.printerName = "Alt";
    for (const char* f : files) h.dir().write(f, profileBytes(f));
  }
  void run() { h.runUntilKeysEnd(runPrinterSelection); }
  HeadlessRun h;
};

TEST(PrinterSelection, ScreenTextsAndColours) {
  SelectionRun s("ESC", {"EPSON.PRT"});
  s.h.state().printer.lineType = 1;
  s.run();
  auto& h = s.h;
  EXPECT_EQ(h.shotRow(25),
            "    Drucker mit den  Cursor-Tasten  auswählen      Linientyp  mit   0 - 1 - 2   ");
  EXPECT_EQ(h.fg(25, 5), 12);
  EXPECT_EQ(h.bg(25, 5), 0);
  EXPECT_EQ(h.text(7, 12, 27), "D R U C K E R A U S W A H L");
  EXPECT_EQ(h.fg(7, 12), 0);
  EXPECT_EQ(h.bg(7, 12), 7);
  EXPECT_EQ(h.text(7, 50, 22), "akt. Linientyp  =   1 ");
  EXPECT_EQ(h.fg(7, 50), 11);
  EXPECT_EQ(h.text(10, 50, 26), "Linientyp  0 =   ═ ╪ ─ ┼ │");
  EXPECT_EQ(h.text(12, 50, 26), "Linientyp  1 =   = = - -  ");
  EXPECT_EQ(h.text(14, 50, 26), "Linientyp  2 =   k e i n e");
  EXPECT_EQ(h.fg(14, 50), 15);
  EXPECT_EQ(h.text(9, 27, 12), "Hauptdrucker");
  EXPECT_EQ(h.fg(9, 27), 1);
  // Entry 0 selected in the shown screen; entry 1 right-aligned in colour 4.
  const Page& shown = h.display().last().page;
  // substr and the page array count from 0, text() and fg() from 1: [8][10] is row 9, column 11.
  EXPECT_EQ(rowText(shown, 9).substr(10, 14), "  KSD-PRT.INI ");
  EXPECT_EQ(shown[8][10].fg, 11);
  EXPECT_EQ(shown[8][10].bg, 0);
  EXPECT_EQ(h.text(10, 12, 12), "   EPSON.PRT");
  EXPECT_EQ(h.fg(10, 15), 4);
  EXPECT_EQ(h.bg(10, 15), 7);
  EXPECT_EQ(h.text(6, 1, 80), std::string(80, ' '));
  EXPECT_EQ(h.bg(6, 1), 7);
}

TEST(PrinterSelection, LineTypeKeysSetTheCharactersAndKeepTheProfile) {
  for (int type = 0; type < 3; ++type) {
    SelectionRun s(std::to_string(type) + " ESC");
    // Starts from a type other than the key's: 1 for 0, 2 for 1 and 0 for 2.
    s.h.state().printer.lineType = (type + 1) % 3;
    s.h.state().printer.lineCharacters = {"a", "b", "c", "d", "e"};
    s.run();
    EXPECT_EQ(s.h.state().printer.lineType, type);
    EXPECT_EQ(s.h.state().printer.lineCharacters, lineCharactersOf(type));
    EXPECT_EQ(s.h.state().printer.printerName, "Alt");
    EXPECT_EQ(s.h.display().shots().size(), 1u) << "left at once";
  }
}

TEST(PrinterSelection, EnterLoadsTheSelectedProfile) {
  // The directory search order is the host's; find where B.PRT stands.
  SelectionRun probe("", {"A.PRT", "B.PRT"});
  auto choices = printerChoices(probe.h.run());
  ASSERT_EQ(choices.size(), 3u);
  // choices[0] is the main profile, so b is also the number of DOWN keys needed. Names are padded
  // on the left to twelve characters.
  int b = choices[1] == "       B.PRT" ? 1 : 2;
  std::string keys;
  for (int i = 0; i < b; ++i) keys += "DOWN ";
  SelectionRun s(keys + "ENTER ESC", {"A.PRT", "B.PRT"});
  s.run();
  EXPECT_EQ(s.h.state().printer.printerName, "B.PRT");
  EXPECT_EQ(s.h.state().printer.controlSequences[0], "\x1b\x01");
  EXPECT_EQ(s.h.state().printer.lineType, 2);
  // One shot for each DOWN and one for ENTER; ESC is left unread.
  EXPECT_EQ(s.h.display().shots().size(), static_cast<size_t>(b + 1)) << "left after loading";
}

TEST(PrinterSelection, EnterOnEntryZeroLoadsTheMainProfile) {
  SelectionRun s("ENTER ESC", {"KSD-PRT.INI"});
  s.run();
  EXPECT_EQ(s.h.state().printer.printerName, "KSD-PRT.INI");
}

TEST(PrinterSelection, UnreadableProfileKeepsTheActiveOneAndStaysOnTheScreen) {
  SelectionRun s("ENTER ESC", {"KAPUTT.PRT"});
  // Overwrites the good file written by the constructor; 999 is too large for a byte.
  s.h.dir().write("KAPUTT.PRT", "\"Titel\"\r\n\"Kaputt\"\r\n\"Folge\",27,999,-1\r\n");
  s.h.state().printer.lineType = 1;
  // Replaces the constructor's keys, because DOWN is needed to reach entry 1.
  s.h.setKeys("DOWN ENTER ESC");
  s.run();
  auto& h = s.h;
  EXPECT_EQ(h.state().printer.printerName, "Alt");
  EXPECT_EQ(h.state().printer.lineType, 1);
  ASSERT_EQ(h.display().shots().size(), 3u);  // the screen waited for another key
  // find counts from 0, so the text starts in column 25, where the colours are checked.
  EXPECT_EQ(h.shotRow(25).find("Druckerdatei  KAPUTT.PRT  fehlerhaft"), 24u);
  EXPECT_EQ(h.fg(25, 25), 14);
  EXPECT_EQ(h.bg(25, 25), 4);
  ASSERT_FALSE(h.sound().tones.empty());
  EXPECT_EQ(h.sound().tones.back(), (Tone{1000, 1}));
  // A file removed since the list was built is reported the same way.
  SelectionRun gone("ENTER ESC");
  // Entry 0 is offered although the directory holds no main profile, and loading it then fails.
  gone.run();
  EXPECT_EQ(gone.h.state().printer.printerName, "Alt");
  EXPECT_EQ(gone.h.shotRow(25).find("Druckerdatei  KSD-PRT.INI  fehlerhaft"), 24u);
}

// Three entries take rows 9 to 11. UP from the first reaches row 11, and three times DOWN comes
// back to row 9; background 0 marks the selected row.
TEST(PrinterSelection, CursorKeysWrapAroundTheChoices) {
  struct Case {
    const char* keys;
    int selectedRow;
  } cases[] = {{"UP", 11}, {"DOWN DOWN DOWN", 9}, {"DOWN DOWN UP", 10}};
  for (const auto& c : cases) {
    SelectionRun s(std::string(c.keys) + " ESC", {"A.PRT", "B.PRT"});
    s.run();
    EXPECT_EQ(s.h.display().last().page[static_cast<size_t>(c.selectedRow - 1)][10].bg, 0)
        << c.keys;
  }
  // With a single entry the cursor keys lead back to it, so it stays selected in every shot.
  SelectionRun alone("UP DOWN DOWN ESC");
  alone.run();
  for (const auto& shot : alone.h.display().shots()) EXPECT_EQ(shot.page[8][10].bg, 0);
}

TEST(PrinterSelection, AtMostFifteenProfilesAreOffered) {
  HeadlessRun h;
  for (int i = 0; i < 18; ++i) h.dir().write("P" + std::to_string(i) + ".PRT", "");
  h.dir().write("LONGER-THAN-8.PRT", "");
  h.dir().write("OTHER.TXT", "");
  auto choices = printerChoices(h.run());
  // Fifteen of the 18 short names plus the main profile. Which fifteen depends on the directory
  // order, so the loop checks their form: eight characters, a dot and three more make twelve,
  // which LONGER-THAN-8.PRT exceeds.
  ASSERT_EQ(choices.size(), 16u);
  EXPECT_EQ(choices[0], " KSD-PRT.INI");
  for (size_t i = 1; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i].size(), 12u);
    EXPECT_EQ(choices[i].substr(choices[i].size() - 4), ".PRT");
  }
}

}  // namespace
}  // namespace ksd
