/*
 * Opens small account files with standing orders that are due and checks how the program reports
 * what it booked on opening. The helpers write the file's text, ProgramSession runs the program on
 * it with scripted keys, and the tests read the report row in the main menu and the list behind
 * F6. The run's day is 20.03.95, so the dates in the files decide how many bookings fall due.
 */
#include "app/opening_report.hpp"

#include <gtest/gtest.h>

#include "program_session.hpp"

namespace ksd {
namespace {

using test::ProgramSession;

constexpr const char* kStart = "020.03.95@` C:\\";
const char* const kReportRow = "Beim Öffnen gebucht:  3 Buchungen   > F 6 < = anzeigen";

// `standing` is placed as it is before the carry-over line, so it has to bring its own line end.
// Amounts are in hundredths: -50000 is shown as 500.00 in the list.
std::string accountLines(const std::string& name, const std::string& standing) {
  return "\"********************\"\r\n\"" + name + "\",\" 100\",50,1\r\n" + standing +
         "\"01.01.95\",\"" + cp("--- Ü B E R T R A G ---") + "\",\"\",0\r\n";
}

// Saved on 19.01.95: GIRO's monthly rent from 01.02.95 falls due twice by
// 20.03.95, SPAR's pre-booked interest once.
std::string fileWithDueEntries() {
  // The number after the date is the index of the last account: 1 for the two accounts here, 0 in
  // the files with one.
  return "\"19.01.95*\",1,0\r\n" +
         accountLines("GIRO", "\"01.02.95\",\"Miete\",\"M12\",-50000\r\n") +
         accountLines("SPAR", "\"10.03.95\",\"Zinsen\",\"Z\",1234\r\n");
}

TEST(OpeningReport, MainMenuReportsTheBookingsAndF6ListsThemByAccount) {
  ProgramSession p("ENTER F6 ESC");
  p.dir().write("HAUS.KTO", fileWithDueEntries());
  p.run(kStart);
  auto& h = p.headless();
  EXPECT_EQ(h.text(6, 20, 5), "H   A");  // back in the main menu, the row still there
  EXPECT_EQ(h.text(23, 10, 54), kReportRow);
  EXPECT_EQ(h.fg(23, 10), 14);
  EXPECT_EQ(h.bg(23, 10), 7);

  // ESC leads back to the menu, which is the last screen, so the list is the one before it.
  const ScreenShot& list = p.shots()[p.shots().size() - 2];
  auto at = [&](int r, int c, int n) { return test::shotText(list, r, c, n); };
  EXPECT_EQ(at(1, 2, 30), "HAUS.KTO   Beim Öffnen gebucht");
  EXPECT_EQ(at(4, 15, 7), " 1 GIRO");
  EXPECT_EQ(at(5, 1, 44), "   1│01.02.95│Miete                        │");
  EXPECT_EQ(at(5, 45, 3), "M12");
  // Money going out stands at column 60 without its sign, money coming in at column 49, as with
  // the 12.34 below.
  EXPECT_EQ(at(5, 60, 10), "    500.00");
  EXPECT_EQ(at(6, 1, 13), "   2│01.03.95");
  EXPECT_EQ(at(7, 15, 7), " 2 SPAR");
  EXPECT_EQ(at(8, 1, 20), "   1│10.03.95│Zinsen");
  EXPECT_EQ(at(8, 49, 10), "     12.34");
  EXPECT_EQ(at(24, 2, 15), "   3  Buchungen");
}

TEST(OpeningReport, ABookingDeletedSinceIsMarkedAndTheOthersShowTheirNumberNow) {
  // Delete GIRO's booking 1 (the February rent), then F6 in the main menu.
  ProgramSession p("ENTER ENTER L \"1\" ENTER ENTER ENTER ESC F6");
  p.dir().write("HAUS.KTO", fileWithDueEntries());
  p.run(kStart);
  auto& h = p.headless();
  // The deleted booking keeps its line but loses its number, and the March rent moves up from 2 to
  // 1.
  EXPECT_EQ(h.text(5, 1, 13), "    │01.02.95");
  EXPECT_EQ(h.text(5, 72, 8), "gelöscht");
  EXPECT_EQ(h.text(6, 1, 13), "   1│01.03.95");
  EXPECT_EQ(h.text(6, 72, 8), "        ");
  EXPECT_EQ(h.text(24, 2, 15), "   3  Buchungen");  // what the opening booked
  // The sums add up what stands: one rent left, and the interest.
  EXPECT_EQ(h.text(24, 60, 10), "   -500.00");
  EXPECT_EQ(h.text(24, 49, 10), "     12.34");
}

TEST(OpeningReport, OneBookingIsSaidInTheSingular) {
  ProgramSession p("ENTER F6");
  // An order due on the very day of the run is booked too.
  p.dir().write("HAUS.KTO", "\"19.03.95*\",0,0\r\n" +
                                accountLines("SPAR", "\"20.03.95\",\"Zinsen\",\"Z\",1234\r\n"));
  p.run(kStart);
  EXPECT_TRUE(p.shown("Beim Öffnen gebucht:  1 Buchung   > F 6 < = anzeigen", 23));
  EXPECT_EQ(p.headless().text(24, 2, 14), "   1  Buchung ");
}

TEST(OpeningReport, NothingDueShowsNoRowAndF6StaysInTheMenu) {
  // The rent is due on 01.04.95, after the run's day, so opening books nothing.
  const std::string file =
      "\"19.03.95*\",0,0\r\n" + accountLines("GIRO", "\"01.04.95\",\"Miete\",\"M12\",-50000\r\n");
  ProgramSession p("ENTER F6");
  p.dir().write("HAUS.KTO", file);
  p.run(kStart);
  auto& h = p.headless();
  EXPECT_FALSE(p.shown("Beim Öffnen gebucht", 23));
  EXPECT_EQ(h.text(6, 20, 5), "H   A");
  EXPECT_EQ(h.text(23, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace ksd
