/*
 * Runs the search list, the account ledger and the overview against a captured printer and checks
 * what reaches the paper, byte for byte where a whole printout is compared. A scripted key string
 * answers the dialogs, and useProfile() makes the control sequences readable in the output.
 * Profile, bookings and printer have to be in place before the print call. Further tests cover
 * frame lines, the range question and a printer that is not ready.
 */
#include "print/printed_lists.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/date.hpp"
#include "platform/cp437.hpp"
#include "print/line_types.hpp"
#include "print/list_lines.hpp"
#include "print/print_frame.hpp"
#include "print/printer_check.hpp"
#include "print/search_screen.hpp"
#include "search_fixture.hpp"

namespace ksd {
namespace {

using test::SearchRun;

// An expected printout: UTF-8 with LF in the file, code page 437 with CR LF
// on paper.
std::string expectedPrintout(const std::string& name) {
  // The expected texts lie beside this source file, so __FILE__ must still lead there when the
  // test runs. A file that cannot be opened reads as empty text and then fails the comparison with
  // the printout.
  const auto path = std::filesystem::path(__FILE__).parent_path() / "expected" / name;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out;
  for (char c : text.str()) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return cp(out);
}

// Sequence n is "<n>", so the output names every sequence where it is sent.
void useProfile(SearchRun& h, int lineType) {
  for (int n = 1; n <= 20; ++n)
    h.state().printer.controlSequences[static_cast<size_t>(n - 1)] = "<" + std::to_string(n) + ">";
  h.state().printer.lineType = lineType;
  h.state().printer.lineCharacters = lineCharactersOf(lineType);
}

// 41 bookings "Zeile i" from 01.01.95, one a day, 28 to a month: every third
// an expense, every fifth else a comment, the rest income of i.05.
void bookFortyOne(SearchRun& h) {
  std::vector<EntrySlot> lines;
  for (int i = 1; i <= 41; ++i) {
    // The test for three comes first, so 15 is an expense of -1500 and not a comment. Amounts are
    // in hundredths: 1 gives 105, which is 1.05, and 5 gives 0.
    const int64_t amount = i % 3 == 0 ? -i * 100 : (i % 5 == 0 ? 0 : i * 100 + 5);
    // 28 days to a month keep the dates valid: booking 28 is 28.01.95, 29 is 01.02.95 and 41 is
    // 13.02.95.
    lines.push_back({dateText((i - 1) % 28 + 1, (i - 1) / 28 + 1, 95), "Zeile " + std::to_string(i),
                     i % 2 ? "A" : "B12", amount});
  }
  h.setLines(0, lines);
}

void useMissingPrinter(SearchRun& h) {
  h.platform().printer = makePrinter("dev:" + h.dir().file("lp0"));
}

TEST(PrintedLists, SearchListOverTwoPagesByteForByte) {
  SearchRun h(R"(T "zeile" ENTER P "Test-Liste" ENTER ESC)");
  useProfile(h, 0);
  bookFortyOne(h);
  h.runUntilKeysEnd([](ksd::Run& run) {
    int account = 0;
    searchScreen(run, account);
  });
  EXPECT_EQ(h.printed(), expectedPrintout("search_list_two_pages.txt"));
}

TEST(PrintedLists, AccountLedgerOverTwoPagesByteForByte) {
  SearchRun h(R"("1" ENTER ENTER "Konto" ENTER)");
  useProfile(h, 1);
  bookFortyOne(h);
  h.state().account(0).carryForward().amount = 10000;
  printAccount(h.run(), 0, 41);
  EXPECT_EQ(h.printed(), expectedPrintout("account_two_pages.txt"));
}

// Booking 7 is dated 07.01.95, and a range that stops there closes with that date. An open end
// runs to booking 41 of 13.02.95, yet the closing line then shows 20.03.95.
TEST(PrintedLists, AccountRangeEndsOnTodayOnlyWhenItReachesTheLastBooking) {
  for (auto [keys, first, closing] :
       {std::tuple{R"("5" ENTER "7" ENTER ENTER)", "   5|", "<13>     07.01.95  E N D S T A N D"},
        {R"("5" ENTER ENTER ENTER)", "   5|", "<13>     20.03.95  E N D S T A N D"}}) {
    SearchRun h(keys);
    useProfile(h, 1);
    // Line type 1 has a blank as column bar; a visible one lets the searches below tell the number
    // column from other digits.
    h.state().printer.lineCharacters[4] = "|";
    bookFortyOne(h);
    printAccount(h.run(), 0, 41);
    const std::string printed = h.printed();
    EXPECT_NE(printed.find(first), std::string::npos) << keys;
    EXPECT_EQ(printed.find("   4|"), std::string::npos) << keys;
    EXPECT_NE(printed.find(closing), std::string::npos) << keys;
  }
}

TEST(PrintedLists, OverviewOfAllAccountsByteForByte) {
  SearchRun h(R"("Alle" ENTER)");
  useProfile(h, 2);
  printOverview(h.run());
  EXPECT_EQ(h.printed(), expectedPrintout("overview_line_type_2.txt"));
}

TEST(PrintedLists, FrameLinesKeepTheirCrossingsInEveryLayout) {
  SearchRun h;
  useProfile(h, 0);
  const PrinterProfile& p = h.state().printer;
  auto crossings = [](const std::string& line, const std::string& mark) {
    std::vector<size_t> at;
    const std::string utf8 = cp437ToUtf8(line);
    size_t column = 1;
    // i counts bytes, column counts characters from 1. Lengths of 1 and 3 are enough for ASCII and
    // box-drawing characters, which take three bytes each in UTF-8.
    for (size_t i = 0; i < utf8.size(); ++column) {
      const size_t length = static_cast<unsigned char>(utf8[i]) < 0x80 ? 1 : 3;
      if (utf8.compare(i, length, mark) == 0) at.push_back(column);
      i += length;
    }
    return at;
  };
  const std::vector<size_t> list = {5, 14, 44, 48, 59, 70};
  // The first three crossings stand one column further left than in the lists; 48, 59 and 70 are
  // shared.
  const std::vector<size_t> overview = {4, 13, 43, 48, 59, 70};
  EXPECT_EQ(crossings(doubleSeparator(p, ListLayout::Search), "╪"), list);
  EXPECT_EQ(crossings(singleSeparator(p, ListLayout::Account), "┼"), list);
  EXPECT_EQ(crossings(doubleSeparator(p, ListLayout::Overview), "╪"), overview);
  EXPECT_EQ(cp437ToUtf8(fullDoubleLine(p)).size(), 80u * 3);
}

TEST(PrintedLists, SumsTooWideForTheColumnArePrintedInFull) {
  SearchRun h(R"(B "+" ENTER P ENTER ESC)");
  useProfile(h, 1);
  // Fifty times 2147483647 is 107374182350 hundredths, far past 32 bits, and prints as
  // 1073741823.50. Those 13 characters exceed the ten between the crossings at 48 and 59, so
  // cutting the sum to its column would lose digits.
  h.setLines(0, std::vector<EntrySlot>(50, EntrySlot{"01.01.95", "Gross", "A", 2147483647}));
  h.runUntilKeysEnd([](ksd::Run& run) {
    int account = 0;
    searchScreen(run, account);
  });
  EXPECT_NE(h.printed().find(" 1073741823.50" + std::string(7, ' ') + "0.00 1073741823.50\r\n"),
            std::string::npos);
}

TEST(PrintedLists, APrinterThatIsNotReadyShowsItsBoxAndPrintsNothing) {
  struct Case {
    const char* what;
    std::string keys;
    std::function<void(ksd::Run&)> print;
  } cases[] = {
      {"search list", R"(T "haus" ENTER P ENTER ESC)",
       [](ksd::Run& run) {
         int account = 0;
         searchScreen(run, account);
       }},
      {"account", "ENTER", [](ksd::Run& run) { printAccount(run, 0, 8); }},
      {"overview", "ENTER", [](ksd::Run& run) { printOverview(run); }},
  };
  // The printer check comes before the questions: one ENTER for the box is enough for ledger and
  // overview, and neither the heading prompt nor the start message may appear. The device file
  // must not be created either.
  for (const Case& c : cases) {
    SearchRun h(c.keys);
    useProfile(h, 0);
    useMissingPrinter(h);
    h.runUntilKeysEnd(c.print);
    EXPECT_TRUE(h.shown("D R U C K E R   nicht bereit !!")) << c.what;
    EXPECT_FALSE(h.shown("Druckbeginn")) << c.what;
    EXPECT_FALSE(h.shown(cp437ToUtf8(cp("Überschrift")))) << c.what;
    EXPECT_FALSE(h.dir().exists("lp0")) << c.what;
  }
}

// The keys answer start and end in turn. An end beyond the last booking is cut to it, so 99 gives
// 10; an end before the start, as in 9 and 3, asks for both again. 65539 would wrap to 3 in 16
// bits, so it has to beep instead.
TEST(PrintRange, StartAndEndFollowTheDialogRules) {
  struct Case {
    std::string keys;
    int lastNumber;
    std::optional<std::pair<int, int>> range;
    int beeps;
  } cases[] = {
      {R"("5" ENTER ENTER)", 10, std::pair{5, 10}, 0},
      {R"("5" ENTER "7" ENTER)", 10, std::pair{5, 7}, 0},
      {R"("5" ENTER "99" ENTER)", 10, std::pair{5, 10}, 0},
      {"ENTER", 10, std::nullopt, 0},
      {R"("-3" ENTER)", 10, std::nullopt, 0},
      {R"("9" ENTER "3" ENTER "2" ENTER "3" ENTER)", 10, std::pair{2, 3}, 0},
      // Not a number, and a number beyond 16 bits: asked again, never wrapped.
      {R"("x" ENTER "99999" ENTER "4" ENTER "65539" ENTER ENTER)", 10, std::pair{4, 10}, 3},
      // No bookings: every start is too late until ENTER cancels.
      {R"("1" ENTER ENTER "1" ENTER ENTER ENTER)", 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SearchRun h(c.keys);
    const std::optional<PrintRange> range = askPrintRange(h.run(), c.lastNumber);
    // This has to stop the test on a mismatch, because *c.range below needs a value.
    ASSERT_EQ(range.has_value(), c.range.has_value()) << c.keys;
    if (range) {
      EXPECT_EQ(std::pair(range->first, range->last), *c.range) << c.keys;
    }
    int beeps = 0;
    for (const Tone& t : h.sound().tones) beeps += t.hertz == 1000;
    EXPECT_EQ(beeps, c.beeps) << c.keys;
  }
}

TEST(PrintRange, CancelledRangePrintsNoList) {
  SearchRun h("ENTER");
  useProfile(h, 0);
  printAccount(h.run(), 0, 8);
  EXPECT_EQ(h.printed(), "<1><2><3><4><5><6><7><8>");  // only the set-up of the check
}

}  // namespace
}  // namespace ksd
