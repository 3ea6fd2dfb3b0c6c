/*
 * Drives the file selection and its path dialog with scripted keys and inspects what is left on
 * the screen, in the sound log and in the list of restarts. A test puts files into the session's
 * folder, which the program sees as C:\, and then runs from a start line. A choice that changes
 * the account count or the directory does not act in place but restarts the program with a new
 * line of the same form, so the tests compare these lines. Screen helpers count rows and columns
 * from 1, while raw page cells count from 0.
 */
#include "app/file_selection_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/handover_file.hpp"
#include "app/path_change_dialog.hpp"
#include "program_session.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

// After the leading digit and the date comes a letter for the account count, counted from @, so E
// is 5. The next character is counted from the backquote and names a list entry to open at once.
// The directory follows the space. With @ no count is given and the screen shows 3.
constexpr const char* kStart = "020.03.95@` C:\\";

// The content is a single x, since the list needs no more than the names. A folder has to exist
// before files are written into it, so it is created first.
void addFiles(ProgramSession& p, std::initializer_list<const char*> names,
              const std::string& folder = "") {
  if (!folder.empty()) std::filesystem::create_directories(p.dir().file(folder));
  for (const char* n : names) p.dir().write(folder.empty() ? n : folder + "/" + n, "x");
}

TEST(FileSelection, DrawsTheListAndThePanels) {
  ProgramSession p;
  // The names are added out of order to show the sorting. NOTES.TXT must not turn up, which the
  // blank row 12 confirms.
  addFiles(p, {"LANGNAME.KTO", "B.KTO", "A.KTO", "NOTES.TXT"});
  p.run(kStart);
  auto& h = p.headless();
  EXPECT_EQ(h.text(6, 2, 14), "Pfad  C:\\*.KTO");
  EXPECT_EQ(h.fg(6, 2), 6);
  EXPECT_EQ(h.fg(6, 8), 1);
  // The new file entry has number 0 on row 8, so entry n of the list stands on row 8 + n.
  EXPECT_EQ(h.text(8, 7, 2), " 0");
  EXPECT_EQ(h.fg(8, 7), 14);
  EXPECT_EQ(h.text(8, 15, 12), "NEUE - DATEI");
  EXPECT_EQ(h.fg(8, 15), 0);
  // Entry 1 is selected: a blank, the entry and a blank in 11 on 0.
  EXPECT_EQ(h.text(9, 14, 14), " A       .KTO ");
  EXPECT_EQ(h.fg(9, 15), 11);
  EXPECT_EQ(h.bg(9, 14), 0);
  EXPECT_EQ(h.text(10, 15, 12), "B       .KTO");
  EXPECT_EQ(h.fg(10, 15), 4);
  EXPECT_EQ(h.bg(10, 15), 7);
  EXPECT_EQ(h.text(11, 15, 12), "LANGNAME.KTO");
  EXPECT_EQ(h.text(12, 15, 12), std::string(12, ' '));
  EXPECT_EQ(h.text(7, 40, 38), "> F  4 <  =  Laufwerk / Pfad  wechseln");
  EXPECT_EQ(h.fg(7, 40), 1);
  EXPECT_EQ(h.bg(7, 40), 7);
  EXPECT_EQ(h.text(14, 44, 29), "Einstellung  Kontozahl ändern");
  EXPECT_EQ(h.text(19, 40, 37), "Zahl der Konten      max      :     3");
  EXPECT_EQ(h.text(21, 40, 37), "Buchungen je Konto   max.     :  2500");
  EXPECT_EQ(h.fg(19, 40), 15);
  EXPECT_EQ(h.text(25, 3, 76),
            "Datei mit Cursor-Tasten markieren und mit  > ENTER <  bzw. > F 8 <  anwählen");
  EXPECT_EQ(h.fg(25, 3), 12);
  EXPECT_EQ(h.bg(25, 1), 0);
  EXPECT_EQ(h.text(24, 1, 1), "▀");
  EXPECT_EQ(h.text(16, 36, 1), "▄");
  EXPECT_EQ(h.bg(12, 35), 0);
}

TEST(FileSelection, ListsTheFirstFifteenFilesSorted) {
  ProgramSession p;
  // The files are created from F20 down to F1, so creation order cannot pass for sorted order.
  for (int i = 20; i >= 1; --i) p.dir().write("F" + std::to_string(i) + ".KTO", "x");
  p.run(kStart);
  std::string previous;
  for (int i = 1; i <= 15; ++i) {
    std::string entry = p.headless().text(8 + i, 15, 12);
    EXPECT_NE(entry.substr(0, 1), " ") << i;
    // The comparison is by text, so F10 comes before F2. Being strict, it also rules out the same
    // entry on two rows.
    EXPECT_LT(previous, entry) << i;
    previous = entry;
  }
  EXPECT_EQ(p.headless().text(24, 7, 2), "▀▀");  // no 16th entry on row 24
}

TEST(FileSelection, CursorKeysWrapAroundTheList) {
  // Row 8 holds the new file entry and rows 9 to 11 the three files, with the selection starting
  // on 9. UP leads to 8 and a second UP wraps to 11, while three DOWN go 10, 11 and back to 8.
  struct Case {
    const char* keys;
    int selectedRow;
  } cases[] = {{"", 9}, {"UP", 8}, {"UP UP", 11}, {"DOWN DOWN", 11}, {"DOWN DOWN DOWN", 8}};
  for (const Case& c : cases) {
    ProgramSession p(c.keys);
    addFiles(p, {"A.KTO", "B.KTO", "C.KTO"});
    p.run(kStart);
    // Background 0 marks the selected entry. Looking at all four rows also shows that the old
    // position lost its mark.
    for (int row = 8; row <= 11; ++row)
      EXPECT_EQ(p.headless().bg(row, 14), row == c.selectedRow ? 0 : 7) << c.keys << " row " << row;
  }
}

// Without files the selection starts on the new file entry. F8 has no file to act on there, so the
// screen stays and nothing restarts.
TEST(FileSelection, EmptyDirectorySelectsNewFileAndIgnoresF8) {
  ProgramSession p("F8");
  p.run(kStart);
  EXPECT_EQ(p.headless().bg(8, 14), 0);
  EXPECT_EQ(p.headless().text(25, 3, 10), "Datei mit ");
  EXPECT_TRUE(p.restarts.empty());
}

TEST(FileSelection, AltDigitRestartsWithThatAccountCount) {
  // The digit 0 stands for ten accounts, so it gives J, the tenth letter, where 1 gives A and 5
  // gives E.
  for (auto [keys, line] : {std::pair{"ALT+5", "020.03.95E` C:\\"},
                            {"ALT+0", "020.03.95J` C:\\"},
                            {"ALT+1", "020.03.95A` C:\\"}}) {
    ProgramSession p(keys);
    p.run(kStart, 1);
    ASSERT_EQ(p.restarts.size(), 1u) << keys;
    EXPECT_EQ(p.restarts[0], line);
  }
}

TEST(FileSelection, MissingDataDirectoryListsNoFiles) {
  ProgramSession p;
  // A directory that does not exist is treated like an empty one: the new file entry is still
  // offered and row 9 has no number.
  p.run("020.03.95@` C:\\NICHT\\DA\\");
  EXPECT_EQ(p.headless().text(8, 15, 12), "NEUE - DATEI");
  EXPECT_EQ(p.headless().text(9, 7, 2), "  ");
}

TEST(FileSelection, F10DeletesTheHandOverFileAndSaysGoodbye) {
  ProgramSession p("F10");
  RunOutcome end = p.run(kStart);
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_FALSE(p.dir().exists(kHandOverFileName));
  // The goodbye is shown during a timed pause and not while waiting for a key, so it has to be
  // read from the last recorded screen.
  const ScreenShot& last = p.shots().back();
  ASSERT_TRUE(last.pause);
  EXPECT_NE(rowText(last.page, 14).find("Bis zum nächsten Mal"), std::string::npos);
  EXPECT_EQ(rowText(last.page, 20), std::string(80, ' '));  // rows 6..25 cleared
}

TEST(FileSelection, OpenAtOnceBeyondTheListShowsTheSelection) {
  ProgramSession p;
  addFiles(p, {"A.KTO", "B.KTO"});
  // The C asks for three accounts and the e for entry 5, but the list has two entries. The request
  // is dropped without a restart.
  p.run("020.03.95Ce C:\\");
  EXPECT_TRUE(p.restarts.empty());
  EXPECT_EQ(p.shownRow(9).substr(13, 14), " A       .KTO ");
  EXPECT_EQ(p.headless().bg(9, 14), 0);  // waiting on the selection, entry 1
}

TEST(PathChange, InputBecomesADirectory) {
  // Input is turned to upper case and gets one closing backslash, which is not doubled if already
  // typed. A lone letter is taken as a drive, so d becomes D:\. Empty input stays empty, so the
  // dialog can tell it from a typed path.
  for (auto [input, directory] : {std::pair{"d", "D:\\"},
                                  {"c:\\daten", "C:\\DATEN\\"},
                                  {"C:\\X\\", "C:\\X\\"},
                                  {"/tmp/x", "/TMP/X\\"},
                                  {"", ""}})
    EXPECT_EQ(directoryFromInput(input), directory) << input;
}

TEST(PathChange, DrawsThePanel) {
  ProgramSession p("F4");
  p.run(kStart);
  auto& h = p.headless();
  EXPECT_EQ(h.text(13, 42, 32), "Bitte  LAUFWERK und PFAD angeben");
  EXPECT_EQ(h.text(14, 42, 32), "> ENTER < = KSD Hauptverzeichnis");
  EXPECT_EQ(h.fg(13, 42), 1);
  EXPECT_EQ(h.text(7, 38, 15), "Aktuell ->  C:\\");
  EXPECT_EQ(h.text(9, 38, 12), "Neu     ->  ");
  EXPECT_EQ(h.fg(9, 38), 15);
  EXPECT_EQ(h.text(16, 36, 1), "▄");  // rows 6..15 only
}

TEST(PathChange, ADirectoryWithoutAccountFilesIsReportedAndAskedAgain) {
  // An empty folder, a drive that is not there, wildcards, a missing folder.
  for (auto [input, shown] : {std::pair{"c:\\leer", "C:\\LEER\\"},
                              {"q", "Q:\\"},
                              {"c:\\*", "C:\\*\\"},
                              {"c:\\nicht\\da", "C:\\NICHT\\DA\\"}}) {
    ProgramSession p(std::string("F4 \"") + input + "\" ENTER");
    // The folder LEER exists in all four cases, so the first one fails for want of account files
    // and not for want of a folder.
    std::filesystem::create_directories(p.dir().file("LEER"));
    addFiles(p, {"A.KTO"});
    p.run(kStart);
    auto& h = p.headless();
    const std::string message =
        std::string("Im Pfad   ") + shown + "   befinden sich keine Konto-Dateien";
    EXPECT_EQ(h.row(25).substr(4, message.size()), message) << input;
    EXPECT_EQ(h.fg(25, 5), 13);
    EXPECT_EQ(h.bg(25, 1), 0);
    EXPECT_EQ(h.sound().tones.back(), (Tone{1000, 1})) << input;
    EXPECT_EQ(h.text(9, 38, 12), "Neu     ->  ") << input;  // asked again
    EXPECT_TRUE(p.restarts.empty()) << input;
  }
}

TEST(PathChange, AcceptedDirectoryRestartsThere) {
  ProgramSession p("F4 \"c:\\daten\" ENTER");
  addFiles(p, {"X.KTO"}, "DATEN");
  p.run(kStart, 1);
  ASSERT_EQ(p.restarts.size(), 1u);
  // The typed path arrives in upper case with its closing backslash. The count is now written out
  // as C, although the start line left it open.
  EXPECT_EQ(p.restarts[0], "020.03.95C` C:\\DATEN\\");
}

TEST(PathChange, EscLeavesTheSelectionAsItWas) {
  // ESC is tried on the untouched field and again after part of a path was typed, since the typed
  // text must vanish too.
  for (const char* leave : {"ESC", "\"c:\\da\" ESC"}) {
    ProgramSession p(std::string("F4 ") + leave);
    addFiles(p, {"A.KTO", "B.KTO"});
    p.run(kStart);
    const auto& shots = p.shots();
    // At least three screens must have been recorded: the selection, the dialog and the selection
    // again. With fewer, first and last could be the same screen and the comparison would prove
    // nothing.
    ASSERT_GE(shots.size(), 3u) << leave;
    for (int r = 1; r <= 25; ++r)
      EXPECT_EQ(rowText(shots.back().page, r), rowText(shots.front().page, r)) << leave << r;
    // What shows: the foreground of a blank cannot be seen.
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) {
        Cell after = shots.back().page[r][c], before = shots.front().page[r][c];
        if (before.ch == ' ' && after.ch == ' ') after.fg = before.fg;
        EXPECT_EQ(after, before) << leave << " row " << r + 1 << " column " << c + 1;
      }
  }
}

TEST(PathChange, EscOrEmptyInputWithoutAccountFilesGoesBack) {
  // The main directory C:\ holds no account file, so ENTER cannot succeed.
  for (const char* leave : {"ESC", "ENTER", "\"c:\\leer\" ENTER ESC"}) {
    ProgramSession p(std::string("F4 ") + leave + " ALT+2");
    std::filesystem::create_directories(p.dir().file("LEER"));
    addFiles(p, {"X.KTO"}, "DATEN");
    p.run("020.03.95@` C:\\DATEN\\", 1);
    ASSERT_EQ(p.restarts.size(), 1u) << leave;
    EXPECT_EQ(p.restarts[0], "020.03.95B` C:\\DATEN\\") << leave;
    // The screen before ALT+2 was the selection again, with its row 25.
    const ScreenShot& before = p.shots().back();
    EXPECT_EQ(rowText(before.page, 7).substr(39, 9), "> F  4 < ") << leave;
    EXPECT_EQ(rowText(before.page, 25).substr(2, 10), "Datei mit ") << leave;
  }
}

}  // namespace
}  // namespace ksd
