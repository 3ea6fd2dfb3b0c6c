/*
 * Drives the main menu with scripted keys and checks the screens, the state and the files that
 * result. nameAccounts prepares the accounts, HeadlessRun feeds the keys to mainMenu until they
 * run out or the menu returns, and the tests then read the last screen or search the recorded
 * ones. The MainMenu tests cover drawing, selection, the memory warning and the screens behind the
 * function keys. The SaveDialog tests follow F9 through saving, renaming, discarding and a save
 * that fails.
 */
#include "app/main_menu.hpp"

#include <gtest/gtest.h>

#include "testkit/platform/faulty_dos_files.hpp"
#include "testkit/ui/headless_run.hpp"

namespace ksd {
namespace {

using test::HeadlessRun;

// Accounts are numbered from 0, so two names leave lastAccountIndex at 1. The file name decides
// what a save writes, HAUS.KTO; the printer and capacity values show up in the two status lines.
void nameAccounts(HeadlessRun& h, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* n : names) h.state().account(i++).name = n;
  h.state().lastAccountIndex = i - 1;
  h.state().currentFileName = "HAUS";
  h.state().printer.printerName = "Nadeldrucker";
  h.state().printer.lineType = 1;
  h.state().bookingCapacityEstimate = 8100;
}

// Every screen shown with this text at row r, column c.
std::vector<const ScreenShot*> shotsWith(HeadlessRun& h, int r, int c, const std::string& text) {
  // The pointers lead into the display's own list, so they are good as long as `h` lives and
  // records no further screen. Rows and columns count from 1, the page from 0. One byte of the
  // text is compared with one cell, and the text has to fit into the row from column c.
  std::vector<const ScreenShot*> found;
  for (const ScreenShot& s : h.display().shots()) {
    std::string cells;
    for (size_t i = 0; i < text.size(); ++i)
      cells += static_cast<char>(s.page[r - 1][c - 1 + i].ch);
    if (cells == text) found.push_back(&s);
  }
  return found;
}

// A preview because another session holds the file says at F9 that it is
// not saved; a preview asked for with F8 leaves as before.
TEST(MainMenu, LeavingThePreviewOfALockedFileSaysItIsNotSaved) {
  for (bool locked : {true, false}) {
    HeadlessRun h("F9 ENTER");
    nameAccounts(h, {"GIRO"});
    h.state().previewMode = true;
    h.state().previewOfLockedFile = locked;
    // Starts with the opposite of the expected result, so NotSaved can only come from mainMenu.
    LeftFile left = LeftFile::Saved;
    h.runUntilKeysEnd([&](ksd::Run& run) { left = mainMenu(run); });
    EXPECT_EQ(h.shown("Änderungen werden nicht gesichert"), locked) << locked;
    EXPECT_EQ(left, LeftFile::NotSaved) << locked;
  }
}

TEST(MainMenu, DrawsAccountsKeysAndStatusLines) {
  // Without keys the menu is drawn and the run ends there, so the checks see its first screen with
  // the first account selected.
  HeadlessRun h;
  nameAccounts(h, {"GIRO", "SPARBUCH"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  EXPECT_EQ(h.text(6, 20, 37), "H   A   U   P   T   M   E   N   U   E");
  EXPECT_EQ(h.fg(6, 20), 0);
  EXPECT_EQ(h.bg(6, 20), 7);
  EXPECT_EQ(h.text(8, 10, 2), " 1");
  EXPECT_EQ(h.fg(8, 10), 15);
  EXPECT_EQ(h.text(8, 19, 6), " GIRO ");  // selected: 11 on 1
  EXPECT_EQ(h.fg(8, 20), 11);
  EXPECT_EQ(h.bg(8, 19), 1);
  EXPECT_EQ(h.text(9, 20, 8), "SPARBUCH");
  EXPECT_EQ(h.fg(9, 20), 4);
  EXPECT_EQ(h.text(20, 10, 3), "F 5");
  EXPECT_EQ(h.text(20, 20, 44), "G e s a m t ü b e r s i c h t   alle  Konten");
  EXPECT_EQ(h.fg(20, 20), 1);
  // The 8100 comes from nameAccounts. The 3 accounts are the preset, not the number in use, which
  // is two here.
  EXPECT_EQ(h.text(24, 2, 78),
            "Vorgabe :  3 Konten - 2500 Buchungen je Konto - max. ca. 8100 Buchungen gesamt");
  EXPECT_EQ(h.fg(24, 2), 12);
  EXPECT_EQ(h.bg(24, 1), 0);
  EXPECT_EQ(h.text(25, 3, 34), "Aktiver Drucker  :    Nadeldrucker");
  EXPECT_EQ(h.fg(25, 3), 10);
  EXPECT_EQ(h.text(25, 67, 13), "Linientyp  1 ");
}

TEST(MainMenu, CursorKeysWrapOverTheAccounts) {
  // The accounts stand on rows 8 to 10 and the selection begins on row 8. UP goes round to 10;
  // three times DOWN passes 9 and 10 and is back on 8. Checking the three rows also shows that the
  // old selection is cleared.
  for (auto [keys, row] : {std::pair{"UP", 10}, {"DOWN DOWN DOWN", 8}, {"DOWN", 9}}) {
    HeadlessRun h(keys);
    nameAccounts(h, {"A", "B", "C"});
    h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
    for (int r = 8; r <= 10; ++r) EXPECT_EQ(h.bg(r, 19), r == row ? 1 : 7) << keys << " " << r;
  }
}

TEST(MainMenu, MemoryWarningLowersItsThresholdDownToFiveThousand) {
  // x answers a warning, then F2 and ESC leave the menu and come back to it, which brings up the
  // next one. Four visits to the menu give four warnings.
  HeadlessRun h("x F2 ESC x F2 ESC x F2 ESC x", 1);
  nameAccounts(h, {"VOLL"});
  Account& a = h.state().account(0);
  a.lastSlot = 5000;
  // Slots 50 to 5000 are 4951 texts of 120 characters, 594,120 characters in total, enough to keep
  // the warning coming.
  for (int s = 50; s <= a.lastSlot; ++s) a.slot(s).text = std::string(120, 'x');
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  std::vector<std::pair<std::string, int>> shown;
  for (const ScreenShot& s : h.display().shots()) {
    if (rowText(s.page, 11).find("W A R N U N G") == std::string::npos) continue;
    std::string number;
    // Columns 41 to 46 of row 13 hold the number right-aligned, so 5,000 is read with a leading
    // blank.
    for (int c = 41; c <= 46; ++c) number += static_cast<char>(s.page[12][c - 1].ch);
    shown.push_back({number, s.page[12][40].fg});
  }
  // The threshold falls by 5,000 with each warning and stays at 5,000 once there; the colour goes
  // along from 14 to 12.
  std::vector<std::pair<std::string, int>> expected = {
      {"15,000", 14}, {"10,000", 13}, {" 5,000", 12}, {" 5,000", 12}};
  EXPECT_EQ(shown, expected);
}

TEST(MainMenu, OverviewWaitsOnItsKeysUntilEsc) {
  HeadlessRun h("F5 X Q ESC");
  nameAccounts(h, {"GIRO"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  auto overviews = shotsWith(h, 25, 5, "ESC = Hauptmenue    G = Grafik    P = Ausdrucken");
  EXPECT_EQ(overviews.size(), 3u);  // F5, then keys without a meaning redraw it
  EXPECT_EQ(overviews[0]->page[24][4].fg, 12);
  EXPECT_EQ(h.text(6, 20, 5), "H   A");  // back in the menu
}

TEST(MainMenu, OverviewGShowsTheChartOfAllAccounts) {
  // The first ESC closes the chart, the second the overview, so the run ends in the menu again.
  HeadlessRun h("F5 G ESC ESC");
  nameAccounts(h, {"GIRO", "SPAR"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  int charts = 0;
  for (const auto& s : h.display().shots()) charts += s.graphics ? 1 : 0;
  EXPECT_EQ(charts, 1);
  EXPECT_EQ(h.text(6, 20, 5), "H   A");
}

TEST(MainMenu, F8OpensThePrinterSelection) {
  HeadlessRun h("F8 ESC");
  nameAccounts(h, {"GIRO"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  EXPECT_EQ(shotsWith(h, 7, 12, "D R U C K E R A U S W A H L").size(), 1u);
  EXPECT_EQ(h.text(6, 20, 5), "H   A");
}

TEST(SaveDialog, ShowsBoxNineAndEscDiscardsTheSession) {
  HeadlessRun h("F9 x ESC");
  nameAccounts(h, {"GIRO"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  // ESC in the save box turns the session into a preview, and no file is written.
  EXPECT_TRUE(h.state().previewMode);
  EXPECT_FALSE(h.dir().exists("HAUS.KTO"));
  EXPECT_EQ(h.text(9, 26, 30), "Aktuelle Kontodatei sichern  ?");
  EXPECT_EQ(h.fg(9, 26), 10);
  EXPECT_EQ(h.bg(9, 26), 1);
}

TEST(SaveDialog, NewNameIsCheckedAndEmptyKeepsTheOldOne) {
  // The name is trimmed and put in capitals, and one of blanks alone keeps the old name. In the
  // last case a path, a dot, a drive and the DOS device name NUL are refused one after the other,
  // and the prompt takes the next entry until "ok" passes.
  struct Case {
    const char* keys;
    const char* file;
  } cases[] = {
      {"F9 n \"neu\" ENTER", "NEU.KTO"},
      {"F9 n \"   \" ENTER", "HAUS.KTO"},
      {"F9 n \" x1 \" ENTER", "X1.KTO"},
      {"F9 n \"..\\\\x\" ENTER \"a.b\" ENTER \"c:x\" ENTER \"nul\" ENTER \"ok\" ENTER", "OK.KTO"},
  };
  for (const Case& c : cases) {
    HeadlessRun h(c.keys);
    nameAccounts(h, {"GIRO"});
    h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
    EXPECT_TRUE(h.dir().exists(c.file)) << c.keys;
    EXPECT_EQ(h.state().currentFileName + ".KTO", c.file) << c.keys;
  }
  HeadlessRun h("F9 n \"a.b\" ENTER");
  nameAccounts(h, {"GIRO"});
  h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); });
  // A refused name is answered with this tone, and the prompt comes back empty with its eight
  // places.
  EXPECT_EQ(h.sound().tones.back(), (Tone{1000, 1}));
  EXPECT_EQ(h.text(17, 25, 34), "neuer Name (ohne .KTO)    ********");  // asked again
}

TEST(SaveDialog, PreviewModeLeavesWithoutTheDialog) {
  HeadlessRun h("F9");
  nameAccounts(h, {"GIRO"});
  h.state().previewMode = true;
  EXPECT_FALSE(h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); }));
  EXPECT_FALSE(h.dir().exists("HAUS.KTO"));
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(h.row(row).find("Aktuelle Kontodatei sichern"), std::string::npos)
        << "the save box was drawn on row " << row;
}

TEST(SaveDialog, FailedSaveOffersTheDialogAgain) {
  HeadlessRun h("F9 ENTER ESC x ENTER");
  nameAccounts(h, {"GIRO"});
  // The wrapper is built on a reference to `disk`, so the original is kept here while the platform
  // owns the wrapper.
  std::unique_ptr<DosFiles> disk = std::move(h.platform().files);
  auto faulty = std::make_unique<test::FaultyDosFiles>(*disk);
  // The failure is set for the first create, the one behind the first ENTER. The box then appears
  // a second time, and the save from there goes through and leaves HAUS.KTO.
  faulty->failAt(test::FaultyDosFiles::Op::Create, 1, err::kDiskFull);
  h.platform().files = std::move(faulty);
  EXPECT_FALSE(h.runUntilKeysEnd([](ksd::Run& run) { mainMenu(run); }));
  EXPECT_EQ(shotsWith(h, 9, 26, "Aktuelle Kontodatei sichern  ?").size(), 2u);
  EXPECT_TRUE(h.dir().exists("HAUS.KTO"));
  // Puts the original back and destroys the wrapper. `disk` goes out of scope before `h`, so
  // without this the platform would be left with a wrapper around a destroyed object.
  h.platform().files = std::move(disk);
}

}  // namespace
}  // namespace ksd
