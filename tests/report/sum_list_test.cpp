/*
 * Builds the text of the sum list from the fixture's bookings and compares it line by line. Each
 * case goes from a selection through computeSumSheet to sumListText, then linesOf splits the text
 * for comparison. The same list exists in two forms: the export has bars between the columns, the
 * printer form has blanks and extra empty lines. Most checks name a line by its index, so an added
 * or dropped line in the head shifts everything after it.
 */
#include "report/sum_list.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sum_fixture.hpp"

namespace ksd {
namespace {

using test::SumFixture;

// Splits at each CR LF and converts the pieces from CP437 to UTF-8, so they compare with the
// literals here. A tail without a line end is not returned but fails the check below; an empty
// text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(cp437ToUtf8(text.substr(from, end - from)));
  EXPECT_EQ(from, text.size()) << "the text ends with a line end";
  return lines;
}

std::string listOf(SumFixture& f, SumMode mode, AccountRange accounts, const std::string& keyFilter,
                   bool printing) {
  // The opening selection takes its period from the state's working date. The filter is set before
  // the sheet is computed, and the same selection goes to the text, so heading and amounts agree.
  SumSelection s = openingSelection(f.state(), mode, accounts);
  s.keyFilter = keyFilter;
  return sumListText(f.state(), computeSumSheet(f.state(), s), s, printing);
}

const std::string kTen(9, ' ');  // up to column 10
const std::string kDashes(60, '-');

TEST(SumList, MonthModeExportOfOneAccountWithKeyFilter) {
  SumFixture f;
  const auto lines = linesOf(listOf(f, SumMode::Month, AccountRange::one(0), "M", false));
  ASSERT_EQ(lines.size(), 41u);
  const std::string noValue = "      -.-";
  const std::string rent = " |" + noValue + " |" + std::string(9, ' ') + "   -650.00 |" +
                           std::string(8, ' ') + "   -650.00";
  // Januar plus two blanks is as long as Dezember, so the first amounts end in the same column
  // although the bars do not line up. September, with nine letters, pushes its line one column
  // further. With neither income nor expense the difference stays blank instead of showing -.-.
  const std::string empty =
      " |  " + noValue + " |" + std::string(9, ' ') + noValue + " |" + std::string(9, ' ');
  const std::vector<std::pair<size_t, std::string>> expected = {
      {0, kTen + " 1 GIRO KONTO"},
      {1, ""},
      {2, kTen + "Summenübersicht     1994 / 1995"},
      {3, ""},
      {4, kTen + "Schlüssel  M : Miete "},
      {5, ""},
      {6, kTen + "Datum      Einnahmen            Ausgaben           Differenz"},
      {7, kTen + kDashes},
      {8, kTen + "Januar" + empty},
      {19, kTen + "Dezember" + rent},  // the tab after a long name adds nothing
      {20, ""},
      {21, kTen + "1994 |          -.- |            -650.00 |           -650.00"},
      {22, kTen + kDashes},
      {25, kTen + "März |          -.- |            -650.00 |           -650.00"},
      {31, kTen + "September |      -.- |              -.- |         "},
      {35, ""},
      {36, kTen + "1995 |          -.- |            -650.00 |           -650.00"},
      {37, kTen + kDashes},
      {38, ""},
      {39, kTen + "Ges. |          -.- |           -1300.00 |          -1300.00"},
      {40, kTen + std::string(60, '=')},
  };
  for (const auto& [index, line] : expected) EXPECT_EQ(lines[index], line) << "line " << index + 1;
}

TEST(SumList, YearsDaysAndAllAccounts) {
  SumFixture f;
  const auto years = linesOf(listOf(f, SumMode::Year, AccountRange::one(0), "", false));
  // Seven head lines, one fewer than with a key filter, then 24 years, the empty line after the
  // twelfth, and four closing lines.
  ASSERT_EQ(years.size(), 7u + 24 + 1 + 4);
  EXPECT_EQ(years[2], kTen + "Summenübersicht    " + std::string(16, ' ') + "Jahres-Summen");
  EXPECT_EQ(years[4], "");  // no filter line
  EXPECT_EQ(years[7], kTen + "1994 |       3000.00 |           -650.00 |           2350.00");
  // The year includes the booking of 31.03.95, after the working date, and the transfer: 650.00 +
  // 500.00 + 120.50 = 1270.50. For a single account the transfer is an ordinary expense.
  EXPECT_EQ(years[8], kTen + "1995 |       3200.00 |          -1270.50 |           1929.50");
  EXPECT_EQ(years[19], "");  // after the 12th line
  EXPECT_EQ(years[20], kTen + "2006 |          -.- |               -.- |         ");
  EXPECT_EQ(years[34], kTen + "Ges. |       6200.00 |          -1920.50 |           4279.50");

  // The range covers accounts 0 to 2, and the days are those of the working month.
  const auto days = linesOf(listOf(f, SumMode::Day, AccountRange::all(2), "", false));
  ASSERT_EQ(days.size(), 7u + 31 + 1 + 4);
  EXPECT_EQ(days[0], kTen + "GESAMT  : HAUS.KTO");
  EXPECT_EQ(days[2], kTen + "Summenübersicht    " + std::string(18, ' ') + "März   1995");
  EXPECT_EQ(days[7], kTen + "   1 |          -.- |            -650.00 |           -650.00");
  // Both sides of the transfer on the 10th are left out.
  EXPECT_EQ(days[16], kTen + "  10 |          -.- |               -.- |         ");
  EXPECT_EQ(days[23], "");  // after day 16
  // Day 20 is at 7 + 19 + 1, the last 1 being the empty line after day 16.
  EXPECT_EQ(days[27], kTen + "  20 |         12.34 |              -.- |              12.34");
}

TEST(SumList, PrinterFormHasBlankSeparatorsAndMoreEmptyLines) {
  SumFixture f;
  // The empty line after each month doubles the distance: January is at 13 and December at 13 + 2
  // * 11 = 35.
  const auto lines = linesOf(listOf(f, SumMode::Month, AccountRange::one(0), "M", true));
  const std::vector<std::pair<size_t, std::string>> expected = {
      {0, kTen + " 1 GIRO KONTO"},
      {1, ""},
      {2, ""},
      {3, kTen + "Summenübersicht     1994 / 1995"},
      {4, ""},
      {5, ""},
      {6, kTen + "Schlüssel  M : Miete "},
      {7, ""},
      {8, ""},
      {9, ""},
      {10, kTen + "Datum      Einnahmen            Ausgaben           Differenz"},
      {11, kTen + kDashes},
      {12, ""},
      {13, kTen + "Januar          -.-                 -.-           "},
      {14, ""},
      {35, kTen + "Dezembe   " + "      -.-" + "   " + std::string(8, ' ') + "   -650.00" +
               std::string(10, ' ') + "   -650.00"},
      {36, ""},
      {37, ""},
      {38, kTen + "1994            -.-              -650.00             -650.00"},
      {39, kTen + kDashes},
      {40, ""},
  };
  for (const auto& [index, line] : expected) EXPECT_EQ(lines[index], line) << "line " << index + 1;
  EXPECT_EQ(lines.back(), kTen + std::string(60, '='));
}

TEST(SumList, PrintedMonthNamesAreCutSoThatTheColumnsStayFixed) {
  SumFixture f;
  // This goes into the slot after 31.03.95 although its date is earlier. It must still count for
  // October 1994, so the sums go by date and not by position; the year becomes 3000.00 + 1234.56 =
  // 4234.56.
  f.book(0, "15.10.94", "Lohn", "L", 123456);
  const auto lines = linesOf(listOf(f, SumMode::Month, AccountRange::one(0), "", true));
  const std::vector<std::pair<size_t, std::string>> expected = {
      {9, kTen + "Datum      Einnahmen            Ausgaben           Differenz"},
      {12, kTen + "Januar          -.-                 -.-           "},
      {26, kTen + "August          -.-                 -.-           "},
      {28, kTen + "Septemb         -.-                 -.-           "},
      {30, kTen + "Oktober      1234.56                -.-              1234.56"},
      {32, kTen + "Novembe      3000.00                -.-              3000.00"},
      {34, kTen + "Dezembe         -.-              -650.00             -650.00"},
      {37, kTen + "1994         4234.56             -650.00             3584.56"},
  };
  for (const auto& [index, line] : expected) EXPECT_EQ(lines[index], line) << "line " << index + 1;
}

TEST(SumList, ListHeadingSplitsOnlyAHeadingThatStartsWithAYear) {
  EXPECT_EQ(sumListHeading(" 1994" + std::string(36, ' ') + " 1995"), " 1994 / 1995");
  EXPECT_EQ(sumListHeading(" 2049" + std::string(36, ' ') + " 2050"), " 2049 / 2050");
  // The leading blanks are what tell this heading apart: its year stands at the end, so it is
  // passed through unchanged.
  const std::string day = std::string(18, ' ') + "Mai   1995";
  EXPECT_EQ(sumListHeading(day), day);
  EXPECT_EQ(sumListHeading(""), "");
}

TEST(SumList, AmountsWithoutDecimalsAndTooWideForTheirField) {
  SumFixture f;
  f.state().amountScale = 1;
  // 200 * 99999999 = 19999999800 needs 64 bits and eleven digits. The line grows to show them all,
  // and a scale of 1 leaves out the decimal point.
  for (int i = 0; i < 200; ++i) f.book(2, "15.03.95", "viel", "-", 99999999);
  const auto lines = linesOf(listOf(f, SumMode::Day, AccountRange::one(2), "", false));
  EXPECT_EQ(lines[21], kTen + "  15 |    19999999800 |             -.- |         19999999800");
}

}  // namespace
}  // namespace ksd
