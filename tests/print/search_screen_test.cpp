/*
 * Drives the search screen with scripted keys and reads what it drew. Each run gets its keys as a
 * string, runSearch lets the screen work through them, and the checks look either at the final
 * page or, through shotRow, at a page recorded at an earlier key wait. The criterion is kept while
 * accounts are stepped through, whereas help throws the result away.
 */
#include "print/search_screen.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "search_fixture.hpp"
#include "testkit/platform/faulty_dos_files.hpp"

namespace ksd {
namespace {

using test::SearchRun;

// Row r of the screen recorded `back` key waits before the last one.
std::string shotRow(SearchRun& h, int back, int r) {
  // back must be below the number of recorded screens, as the unsigned index would wrap otherwise.
  const auto& shots = h.display().shots();
  return rowText(shots[shots.size() - 1 - static_cast<size_t>(back)].page, r);
}

// searchScreen changes its account argument when LEFT or RIGHT is pressed, so the returned number
// tells where the search ended.
int runSearch(SearchRun& h, int account = 0) {
  h.runUntilKeysEnd([&](Run& run) { searchScreen(run, account); });
  return account;
}

TEST(SearchScreen, TextSearchListsTheBookingsWithTheirTotals) {
  SearchRun h(R"(T "haus" ENTER ESC)");
  runSearch(h);
  EXPECT_EQ(h.text(1, 1, 32), " 1 Haushalt   Suche Text   HAUS ");
  EXPECT_EQ(h.text(1, 67, 13), "01.95 - 03.95");
  EXPECT_EQ(h.text(4, 1, 27), "   1│02.01.95│Miete Haus   ");
  EXPECT_EQ(h.text(4, 60, 10), "    800.00");  // debit without its sign
  EXPECT_EQ(h.fg(4, 65), h.state().colorTable[4]);
  EXPECT_EQ(h.text(6, 1, 30), "   6│20.02.95│Einkauf haus    ");
  EXPECT_EQ(h.text(6, 45, 4), "E 4#");
  EXPECT_EQ(h.text(7, 1, 10), "    │     ");
  EXPECT_EQ(h.text(24, 1, 15), "    3  Buchunge");
  EXPECT_EQ(h.text(24, 49, 10), "          ");  // no income, none shown
  // 800.00 + 12.50 + 10.00 make 822.50; without income the last total equals the expense.
  EXPECT_EQ(h.text(24, 60, 21), "   -822.50    -822.50");
  EXPECT_EQ(h.fg(24, 2), h.state().colorTable[1]);
  EXPECT_NE(h.shotRow(25).find("ESC=Zurück  T=Text B=Betr. S=Schl.  Z=Zeitr. P=Druck A=Absich."),
            std::string::npos);
}

TEST(SearchScreen, AccountStepSearchesTheNextAccountWithTheSameCriterion) {
  SearchRun h(R"(T "haus#" ENTER RIGHT ESC)");
  EXPECT_EQ(runSearch(h), 1);
  EXPECT_EQ(h.text(1, 1, 35), " 2 Sparbuch   Suche Text   <> HAUS ");
  // "#" at the end of the text negates it, so the first booking, Zinsen Haus, is left out and only
  // number 2 is listed.
  EXPECT_EQ(h.text(4, 1, 23), "   2│01.03.95│Abhebung ");
  EXPECT_EQ(h.text(24, 1, 15), "    1  Buchunge");

  // Back over the first account to the empty third one.
  SearchRun wrap(R"(B "-" ENTER LEFT ESC)");
  EXPECT_EQ(runSearch(wrap), 2);
  EXPECT_EQ(wrap.text(1, 1, 26), " 3 Leer   Suche Betrag  - ");
  EXPECT_EQ(wrap.text(24, 2, 24), "Keine Buchungen gefunden");
}

TEST(SearchScreen, TwentyOneResultsPageFromTheEnd) {
  SearchRun h(R"(B "+" ENTER HOME UP DOWN END PGUP ESC)");
  std::vector<EntrySlot> lines;
  // One line more than the twenty rows 4 to 23 can hold, so there are two overlapping pages: 1 to
  // 20 and 2 to 21.
  for (int i = 1; i <= 21; ++i)
    lines.push_back({"01.01.95", "Zeile " + std::to_string(i), "A", 100});
  h.setLines(0, lines);
  runSearch(h);
  // Shots from the end: after PGUP, END, DOWN, UP, HOME, then the first result.
  EXPECT_EQ(shotRow(h, 5, 4).substr(0, 4), "   2");
  EXPECT_EQ(shotRow(h, 5, 23).substr(0, 4), "  21");
  EXPECT_EQ(shotRow(h, 5, 24).substr(0, 15), "   21  Buchunge");
  EXPECT_EQ(shotRow(h, 4, 4).substr(0, 4), "   1");  // Home
  EXPECT_EQ(shotRow(h, 4, 24).substr(21, 12), "weiter .....");
  EXPECT_EQ(shotRow(h, 3, 4).substr(0, 4), "   1");  // Up stops at the first page
  EXPECT_EQ(shotRow(h, 2, 4).substr(0, 4), "   2");  // Down shows the last page
  EXPECT_EQ(shotRow(h, 1, 4).substr(0, 4), "   2");  // End
  EXPECT_EQ(shotRow(h, 0, 4).substr(0, 4), "   1");  // PgUp
}

TEST(SearchScreen, HelpDiscardsTheResultSoPrintAndExportDoNothing) {
  SearchRun h(R"(T "haus" ENTER F1 P A ESC)");
  runSearch(h);
  EXPECT_TRUE(h.shown("S u c h k r i t e r i e n"));
  // The screen waiting for P already reads like a search without hits, although "haus" had found
  // three bookings.
  EXPECT_EQ(shotRow(h, 2, 24).substr(1, 24), "Keine Buchungen gefunden");
  EXPECT_FALSE(h.shown("Die angezeigten Daten werden als"));  // no export dialog
  EXPECT_FALSE(h.shown(cp437ToUtf8(cp("Überschrift"))));      // no printout
  EXPECT_EQ(h.printed(), "");
}

TEST(SearchScreen, PeriodInputNarrowsTheSearchAndRefusesBadBounds) {
  SearchRun h(R"(Z "02.95" ENTER "02/95" ENTER B "+" ENTER ESC)");
  runSearch(h);
  EXPECT_EQ(h.text(1, 67, 13), "02.95 - 02.95");
  // Number 5 is the only credit in February; the empty row below shows that those of January and
  // March are left out.
  EXPECT_EQ(h.text(4, 1, 4), "   5");
  EXPECT_EQ(h.text(5, 1, 4), "    ");

  SearchRun bad(R"(Z "5.94" ENTER "13.94" ENTER "05.96" ENTER ENTER "03.95" ENTER ESC)");
  runSearch(bad);
  EXPECT_EQ(bad.text(1, 67, 13), "01.95 - 03.95");
  EXPECT_EQ(bad.text(24, 2, 41), "Suchkriterium oder neuen Zeitraum angeben");
  // Typed characters move the cursor on, so asking for column 43, where the field starts, counts
  // each new prompt once and not again for every key.
  int startPrompts = 0;
  for (const ScreenShot& shot : bad.display().shots())
    startPrompts += rowText(shot.page, 25).find("Suche ab  Monat Jahr") != std::string::npos &&
                    shot.cursorCol == 43;
  EXPECT_EQ(startPrompts, 4);  // three refused bounds, then the kept one
}

TEST(SearchScreen, KeyCriterionComesFromTheKeyAndRepetitionFields) {
  SearchRun h(R"(S "d" ENTER ESC)");
  runSearch(h);
  EXPECT_EQ(h.text(1, 1, 37), " 1 Haushalt   Suche Buchungsschl.  D ");
  EXPECT_EQ(h.text(24, 1, 15), "    2  Buchunge");

  SearchRun without(R"(S "d" "1" "2" "#" ESC)");
  runSearch(without);
  // The search runs at "#" without an ENTER, and all bookings but number 7 remain.
  EXPECT_EQ(without.text(1, 36, 6), "<> D12");
  EXPECT_EQ(without.text(24, 1, 15), "    7  Buchunge");
}

TEST(SearchScreen, AnEmptyCriterionLeavesThePreviousResult) {
  SearchRun h(R"(T "haus" ENTER B ENTER T ENTER S ENTER ENTER ESC)");
  runSearch(h);
  // An input left empty must not change the kind either: after B and S the title still says Text.
  EXPECT_EQ(h.text(1, 1, 32), " 1 Haushalt   Suche Text   HAUS ");
  EXPECT_EQ(h.text(24, 1, 15), "    3  Buchunge");
}

TEST(SearchScreen, AFailedExportReturnsToTheScreenWithTheResult) {
  SearchRun h(R"(T "haus" ENTER A "x" ENTER ENTER ESC)");
  std::unique_ptr<DosFiles> host = std::move(h.platform().files);
  auto faulty = std::make_unique<test::FaultyDosFiles>(*host);
  faulty->diskFullAfter(10);
  h.platform().files = std::move(faulty);
  EXPECT_NO_THROW(runSearch(h));
  EXPECT_EQ(h.text(24, 1, 15), "    3  Buchunge");
  // The disk fills up during the export, and no partial file may remain.
  EXPECT_FALSE(h.dir().exists("X.DAT"));
}

}  // namespace
}  // namespace ksd
