/*
 * Feeds scripted keys to statisticsScreen and reads back the text and colours it leaves. The
 * screen stacks three blocks of the same layout at rows 2, 10 and 18, for the whole account, the
 * year and the month. The account index is passed by reference, so the caller sees where the user
 * stepped to.
 */
#include "report/statistics_screen.hpp"

#include <gtest/gtest.h>

#include "sum_fixture.hpp"

namespace ksd {
namespace {

using test::SumFixture;

TEST(StatisticsScreen, ShowsTheThreeBlocksOfTheFixtureAccount) {
  SumFixture f("ESC");
  int account = 0;
  statisticsScreen(f.run(), account);
  EXPECT_EQ(f.shotRow(1).substr(0, 13), " 1 GIRO KONTO");
  EXPECT_EQ(f.text(1, 45, 17), "S t a t i s t i k");
  EXPECT_EQ(f.text(1, 64, 16), "Datum   20.03.95");
  EXPECT_EQ(f.text(2, 25, 35), "G  e  s  a  m  t       7  Buchungen");
  EXPECT_EQ(f.text(3, 2, 16), "Summe  Einnahmen");
  EXPECT_EQ(f.text(3, 45, 15), "   2  Buchungen");
  EXPECT_EQ(f.text(3, 70, 10), "   6200.00");
  EXPECT_EQ(f.fg(3, 75), 9);
  EXPECT_EQ(f.text(4, 45, 4), "   5");
  EXPECT_EQ(f.text(4, 70, 10), "  -1920.50");
  EXPECT_EQ(f.fg(4, 75), 4);
  // The figure holds just a slot number; date and text come from that booking, here slot 53, and
  // dashes fill the rest of the field.
  EXPECT_EQ(f.text(5, 1, 50), " Größte  Einnahme     --02.01.95--Gehalt----------");
  EXPECT_EQ(f.text(6, 25, 16), "01.12.94--Miete-");
  EXPECT_EQ(f.text(6, 70, 10), "   -650.00");
  EXPECT_EQ(f.text(7, 2, 19), "Höchster Kontostand");
  EXPECT_EQ(f.text(7, 25, 8), "02.01.95");
  EXPECT_EQ(f.text(7, 70, 10), "   7050.00");
  EXPECT_EQ(f.text(8, 70, 10), "   3850.00");
  EXPECT_EQ(f.text(9, 1, 3), "═══");
  EXPECT_EQ(f.text(10, 25, 35), "Laufendes   Jahr       5  Buchungen");
  EXPECT_EQ(f.text(18, 25, 35), "Laufender  Monat       3  Buchungen");
  EXPECT_EQ(f.text(25, 2, 12), "ESC = Zurück");
  EXPECT_EQ(f.text(25, 76, 4), "← → ");
}

TEST(StatisticsScreen, AnEmptyFigureShowsOnlyItsLabelAndDashes) {
  SumFixture f("ESC");
  int account = 2;
  statisticsScreen(f.run(), account);
  // Within a block, the two rows after the heading are the sums and rows +3 to +6 the four
  // extremes. An empty figure leaves its amount blank instead of showing 0.00.
  for (int block : {2, 10, 18}) {
    EXPECT_EQ(f.text(block, 45, 15), "   0  Buchungen") << block;
    EXPECT_EQ(f.text(block + 1, 45, 15), "   0  Buchungen") << block;
    EXPECT_EQ(f.text(block + 1, 68, 12), std::string(12, ' ')) << block;
    for (int row = block + 3; row <= block + 6; ++row)
      EXPECT_EQ(f.text(row, 22, 58), " " + std::string(45, '-') + std::string(12, ' ')) << row;
  }
  // The working month of the fixture account has no income either.
  SumFixture g("ESC");
  account = 0;
  statisticsScreen(g.run(), account);
  EXPECT_EQ(g.text(19, 45, 15), "   0  Buchungen");
  EXPECT_EQ(g.text(19, 70, 10), std::string(10, ' '));
  EXPECT_EQ(g.text(21, 22, 58), " " + std::string(45, '-') + std::string(12, ' '));
  // The largest expense is still filled in, so one empty figure does not blank its neighbours.
  EXPECT_EQ(g.text(22, 70, 10), "   -650.00");
  EXPECT_EQ(g.text(23, 25, 8), "01.03.95");
}

TEST(StatisticsScreen, StepsAccountsAndHandsTheAccountToTheSumsAndBack) {
  {
    SumFixture f("LEFT ESC");
    int account = 0;
    statisticsScreen(f.run(), account);
    // LEFT from the first account wraps round to the last one, index 2.
    EXPECT_EQ(account, 2);
    EXPECT_EQ(f.shotRow(1).substr(0, 8), " 3 KASSE");
  }
  {
    // One ESC on the sums closes both screens; stepping there carries over.
    SumFixture f("RIGHT m RIGHT ESC");
    int account = 0;
    EXPECT_FALSE(f.runUntilKeysEnd([&](ksd::Run& r) { statisticsScreen(r, account); }));
    EXPECT_EQ(account, 2);
    EXPECT_EQ(f.shotRow(1).substr(0, 11), " 3 KASSE   ");
    EXPECT_EQ(f.text(1, 68, 13), "Monats-Summen");
  }
}

}  // namespace
}  // namespace ksd
