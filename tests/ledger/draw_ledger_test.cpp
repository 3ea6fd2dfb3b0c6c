/*
 * Draws accounts with drawLedger onto a headless screen and reads back text, colours and blinking
 * by row and column, both counted from 1. In the two tests that load the shared table, expected
 * balances are added up a second time from the table itself, so the drawing is compared with an
 * independent sum. The LedgerMode decides what the third argument means: a last slot for a ledger,
 * a last account index for the overview, a count for the standing list.
 */
#include "ledger/draw_ledger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/ui/ledger_run.hpp"

namespace ksd::test {
namespace {

// One account as the test sees it: carry-forward and lines in date order.
struct Line {
  std::string date;
  int64_t amount;
  std::string text;
};
struct AccountCase {
  std::string name;
  int64_t carryForward;
  std::vector<Line> lines;
};

// A small file: an ordinary account with a comment, an emptied account whose
// carry-forward remains, and one whose balance no longer fits ten positions.
const std::vector<AccountCase> kFile = {
    {"Giro",
     10000,
     {{"01.03.95", 5000, "Lohn"},
      {"02.03.95", -2000, "Strom"},
      {"03.03.95", 0, "Notiz"},
      {"04.03.95", -20000, "Miete"}}},
    {"Leer", 1234, {}},
    {"Depot", 2100000000, {{"05.03.95", 9999999, "Zins"}, {"06.03.95", 9999999, "Zins"}}},
};

// The run must have been made with at least as many accounts as kFile has entries. A zero amount
// is booked without a key, which makes the line a comment.
void loadFile(LedgerRun& h) {
  for (size_t i = 0; i < kFile.size(); ++i) {
    const int a = static_cast<int>(i);
    h.account(a).name = kFile[i].name;
    h.account(a).carryForward().amount = kFile[i].carryForward;
    for (const Line& l : kFile[i].lines) h.book(a, l.date, l.amount, l.text, l.amount ? "A" : "");
  }
}

// The shown amount ends in column 80; a wider one reaches further left.
std::string balanceCell(LedgerRun& h, int row, const std::string& expected) {
  // A ten character amount starts in column 71; the Depot balance is wider, starts further left
  // and would be cut by a fixed column.
  const int width = static_cast<int>(expected.size());
  return h.text(row, 81 - width, width);
}

TEST(DrawLedger, RunningBalancesAndEndLineAgreeWithTheFile) {
  LedgerRun h(3);
  loadFile(h);
  for (size_t i = 0; i < kFile.size(); ++i) {
    SCOPED_TRACE(kFile[i].name);
    const int a = static_cast<int>(i);
    drawLedger(h.run(), a, h.account(a).lastSlot, LedgerMode::Ledger);
    // Giro runs 15000, 13000, 13000, -7000; the comment line takes a row but leaves the sum as it
    // is.
    int64_t balance = kFile[i].carryForward;
    int row = 4;
    for (const Line& l : kFile[i].lines) {
      balance += l.amount;
      EXPECT_EQ(h.text(row, 15, static_cast<int>(l.text.size())), l.text);
      if (l.amount == 0) {
        EXPECT_EQ(h.text(row, 49, 32),
                  std::string(10, ' ') + "│" + std::string(10, ' ') + "│" + std::string(10, ' '))
            << "a comment shows neither amount nor balance";
      } else {
        const std::string shown = money(balance);
        EXPECT_EQ(balanceCell(h, row, shown), shown) << "row " << row;
        EXPECT_EQ(h.fg(row, 80), balance < 0 ? 4 : 0);
      }
      ++row;
    }
    const std::string end = money(balance);
    EXPECT_EQ(h.text(row, 15, 28), "E N D S T A N D    H E U T E") << "end line on row " << row;
    EXPECT_EQ(h.text(row, 6, 8), "20.03.95");
    EXPECT_EQ(balanceCell(h, row, end), end);
    // The end balance has its own colour whatever its sign; Giro ends at -7000 and is still not
    // shown in 4.
    EXPECT_EQ(h.fg(row, 80), 1);
    EXPECT_EQ(h.text(row + 1, 71, 10), "==========");
  }
}

TEST(DrawLedger, OverviewAgreesWithTheFile) {
  LedgerRun h(3);
  loadFile(h);
  drawLedger(h.run(), 0, h.state().lastAccountIndex, LedgerMode::Overview);
  EXPECT_EQ(h.text(1, 5, 29), "HAUS.KTO      GESAMTÜBERSICHT");
  EXPECT_EQ(h.text(1, 64, 15), "Stand  20.03.95");
  int64_t total = 0, credit = 0;
  int lines = 0;
  for (size_t i = 0; i < kFile.size(); ++i) {
    SCOPED_TRACE(kFile[i].name);
    const int row = 4 + 2 * static_cast<int>(i);
    // The overview counts an account without lines as zero, so the 1234 carried forward by Leer
    // enters neither its row nor the total, although its own ledger ends on that amount.
    int64_t balance = kFile[i].lines.empty() ? 0 : kFile[i].carryForward;
    for (const Line& l : kFile[i].lines) balance += l.amount;
    total += balance;
    if (balance > 0) credit += balance;
    lines += static_cast<int>(kFile[i].lines.size());
    EXPECT_EQ(h.text(row, 1, 3), "  " + std::to_string(i + 1));
    EXPECT_EQ(h.text(row, 5, 8),
              kFile[i].lines.empty() ? std::string(8, ' ') : kFile[i].lines.back().date);
    EXPECT_EQ(h.text(row, 14, kFile[i].name.size()), kFile[i].name);
    EXPECT_EQ(h.text(row, 44, 4), "   " + std::to_string(kFile[i].lines.size()));
    const std::string shown = money(balance < 0 ? -balance : balance);
    // Only a positive balance stands in the credit column ending at 58; zero and negative ones end
    // at 69 and are shown without sign.
    const int endCol = balance > 0 ? 58 : 69;
    EXPECT_EQ(h.text(row, endCol + 1 - static_cast<int>(shown.size()), shown.size()), shown);
    EXPECT_EQ(h.fg(row, endCol), balance > 0 ? 0 : (balance == 0 ? 2 : 4));
  }
  const int endRow = 4 + 2 * static_cast<int>(kFile.size());
  EXPECT_EQ(h.text(endRow, 14, 28), "E N D S T A N D    H E U T E");
  EXPECT_EQ(h.text(endRow, 44, 4), "   " + std::to_string(lines));
  EXPECT_EQ(balanceCell(h, endRow, money(total)), money(total));
  // Credit is 2119999998 here, too wide for the cell of columns 49 to 58, so only its last ten
  // characters can be compared.
  EXPECT_EQ(h.text(endRow, 49, 10), money(credit).substr(money(credit).size() - 10));
  // The debit sum keeps its sign, unlike the account rows: 2119992998 - 2119999998 = -7000.
  EXPECT_EQ(h.text(endRow, 60, 10), money(total - credit));
}

TEST(DrawLedger, WindowShowsEighteenLinesAndTheEndLineOnlyAtTheEnd) {
  LedgerRun h(1);
  h.bookSeries(0, 40);
  // Rows 4 to 21 hold 18 lines, and the last slot given decides the window: 40 - 17 = 23 is the
  // first line shown.
  drawLedger(h.run(), 0, h.account(0).lastSlot, LedgerMode::Ledger);
  EXPECT_EQ(h.text(4, 1, 4), "  23");
  EXPECT_EQ(h.text(21, 1, 4), "  40");
  EXPECT_EQ(h.text(22, 15, 8), "E N D S ");

  drawLedger(h.run(), 0, h.account(0).lastSlot - 1, LedgerMode::Ledger);
  EXPECT_EQ(h.text(4, 1, 4), "  22");
  EXPECT_EQ(h.text(22, 20, 14), "weiter   .....");
  EXPECT_EQ(h.text(23, 71, 10), std::string(10, ' '));
}

TEST(DrawLedger, EmptyAccountEndsOnItsCarryForward) {
  LedgerRun h(1);
  h.account(0).carryForward().amount = -4711;
  drawLedger(h.run(), 0, 0, LedgerMode::Ledger);
  EXPECT_EQ(h.text(4, 15, 28), "E N D S T A N D    H E U T E");
  EXPECT_EQ(h.text(4, 71, 10), money(-4711));
  EXPECT_EQ(h.text(5, 71, 10), "==========");
}

TEST(DrawLedger, TitleFrameAndColours) {
  LedgerRun h(2);
  h.account(1).name = "Sparbuch";
  h.book(1, "01.03.95", -1250, "Gas", "B");
  drawLedger(h.run(), 1, h.account(1).lastSlot, LedgerMode::Ledger);
  EXPECT_EQ(h.text(1, 1, 11), " 2 Sparbuch");
  EXPECT_EQ(h.fg(1, 1), 10);
  EXPECT_EQ(h.text(1, 64, 16), "Datum   20.03.95");
  EXPECT_FALSE(h.blink(1, 72));
  EXPECT_EQ(h.text(2, 2, 3), "Nr.");
  EXPECT_EQ(h.text(2, 16, 23), "B u c h u n g s t e x t");
  EXPECT_EQ(h.text(2, 45, 3), "Sch");
  EXPECT_EQ(h.text(2, 72, 9), "S a l d o");
  EXPECT_EQ(h.fg(2, 72), 6);
  EXPECT_EQ(h.text(3, 1, 6), "----│-") << "the rule runs under the column bars";
  // A debit loses its sign in its own column and keeps it only in the running balance.
  EXPECT_EQ(h.text(4, 1, 80), "   1│01.03.95│Gas" + std::string(26, ' ') + "│B  │" +
                                  std::string(10, ' ') + "│     12.50│    -12.50");
  EXPECT_EQ(h.fg(4, 1), 15);
  EXPECT_EQ(h.fg(4, 6), 5);
  EXPECT_EQ(h.fg(4, 45), 11);
  EXPECT_EQ(h.fg(4, 69), 4);
  EXPECT_EQ(h.bg(4, 69), 7);
  EXPECT_EQ(h.bg(24, 1), 0);

  h.state().previewMode = true;
  drawLedger(h.run(), 1, h.account(1).lastSlot, LedgerMode::Ledger);
  EXPECT_TRUE(h.blink(1, 72));
  EXPECT_EQ(h.fg(1, 72), 15);
}

TEST(DrawLedger, OverviewOfTenAccountsEndsOnRowsTwentyFourAndFive) {
  LedgerRun h(10);
  // Two rows per account put the tenth on 4 + 2 * 9 = 22, which leaves 24 and 25 for the end line
  // and its rule.
  drawLedger(h.run(), 0, 9, LedgerMode::Overview);
  EXPECT_EQ(h.text(22, 1, 3), " 10");
  EXPECT_EQ(h.text(24, 14, 8), "E N D S ");
  EXPECT_EQ(h.text(25, 71, 10), "==========");
}

TEST(DrawLedger, StandingListShowsRepetitionsAndEnd) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100);
  // Digits in the key are the repetitions per year: A12 shows 12, B has none and counts as VB, and
  // the # in the last key is not shown.
  h.addStanding(0, {"15.04.95", "Miete", "A12", -50000});
  h.addStanding(0, {"01.05.95", "Urlaub", "B", -10000});
  h.addStanding(0, {"01.06.95", "Abo", "C 6#", -990});
  drawLedger(h.run(), 0, 3, LedgerMode::StandingList);
  EXPECT_EQ(h.text(1, 57, 22), "Dauerauftr. + Vorbuch.");
  EXPECT_EQ(h.text(2, 72, 9), "Bemerkung");
  EXPECT_EQ(h.text(4, 72, 9), "12 / Jahr");
  EXPECT_EQ(h.text(5, 72, 9), "   VB    ");
  EXPECT_EQ(h.text(6, 72, 9), " 6 / Jahr");
  EXPECT_EQ(h.fg(4, 72), 14);
  EXPECT_EQ(h.text(7, 20, 15), "--  E n d e  --");

  drawLedger(h.run(), 0, 3, LedgerMode::StandingEntry);
  EXPECT_EQ(h.text(4, 72, 9), std::string(9, ' ')) << "no repetition column while entering";
  EXPECT_EQ(h.text(7, 20, 15), std::string(15, ' ')) << "no end line while entering";
}

TEST(DrawLedger, SearchModesDrawTitleAndFrameOnly) {
  LedgerRun h(1);
  h.book(0, "01.03.95", 100, "Brot");
  const struct {
    LedgerMode mode;
    std::string title;
  } cases[] = {
      {LedgerMode::SearchText, " 1 Konto 1   Suche Text   MIETE"},
      {LedgerMode::SearchKey, " 1 Konto 1   Suche Buchungsschl.  MIETE"},
      {static_cast<LedgerMode>(7), " 1 Konto 1   Suche Betrag  MIETE"},
      {LedgerMode::SearchFrame, " 1 Konto 1   Suche MIETE"},
  };
  for (const auto& c : cases) {
    drawLedger(h.run(), 0, 51, c.mode, "MIETE");
    EXPECT_EQ(h.text(1, 1, c.title.size()), c.title);
    EXPECT_EQ(h.text(4, 15, 4), "    ") << "the search list prints its own lines";
    EXPECT_EQ(h.text(4, 48, 1), "│");
  }
}

}  // namespace
}  // namespace ksd::test
