/*
 * Runs the key overview as a loop of passes: each computes the figures anew from the run's state,
 * redraws the screen, waits for one key and acts on it. The actions change only the period, the
 * accounts, the selection, the view or the stored budgets, and leave it to the next pass to show
 * the result. Printing, export and chart take the overview computed in the current pass, so they
 * match what is on the screen. Undo and redo leave a notice that the next pass shows once.
 */
#include "report/key_overview_screen.hpp"

#include <algorithm>
#include <cstdlib>

#include "ledger/booking_key.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/undo_keys.hpp"
#include "model/amount.hpp"
#include "model/date.hpp"
#include "model/undo_history.hpp"
#include "platform/cp437.hpp"
#include "print/search_screen.hpp"
#include "report/balance_ahead.hpp"
#include "report/key_chart.hpp"
#include "report/key_overview.hpp"
#include "report/key_overview_print.hpp"
#include "report/key_overview_text.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace kc = key_columns;
namespace {

constexpr int kFirstLineRow = 4;
// Lines fill rows 4 to 21, directly above the total row.
constexpr int kPageLines = 18;
constexpr int kTotalRow = 22;
constexpr int kMovedRow = 23;
constexpr int kAheadRow = 24;
constexpr int kFirstYearValue = 50;  // 1950..2049, the years the dates hold
constexpr int kLastYearValue = 149;

void showUnreadableBudgets(Run& run) {
  MessageBoxDef box{Box::Unlisted, 13, 4, 8, {}, BoxWait::forKey()};
  box.lines = {{cp("Budgetdatei ") + run.state.currentFileName + cp(".BUD  nicht lesbar"), 11},
               {"", 0},
               {cp("Sie bleibt, wie sie ist, bis neue"), 14},
               {cp("Budgets gesichert werden"), 14}};
  showMessageBox(run, box);
}

// Holds what outlives a pass: accounts, period, selection, view and notice. overview_ and ahead_
// are results of the current pass, and the drawing and action methods read them, so pass() must
// fill both first.
class KeyOverviewScreen {
 public:
  explicit KeyOverviewScreen(Run& run)
      : run_(run),
        accounts_(AccountRange::all(run.state.lastAccountIndex)),
        period_(workingMonth(run.state)) {}

  // One pass: compute, draw, wait, act. False on ESC.
  bool pass() {
    const RunState& s = run_.state;
    // Computed on every pass, since the last key may have changed the period, the accounts, a
    // budget or, by undo, the ledger itself.
    overview_ = computeKeyOverview(s, accounts_, period_, s.budgets.amounts);
    ahead_ = balancesAhead(s, s.budgets.amounts);
    const int count = static_cast<int>(overview_.lines.size());
    // The list may have become shorter since the last pass. With an empty list, the down and end
    // keys leave the selection at -1, and this brings it back to 0.
    selected_ = std::clamp(selected_, 0, std::max(0, count - 1));
    draw();
    showStepNotice(run_, notice_);
    // Cleared once shown, so that a notice lasts for a single pass.
    notice_.clear();
    // Letters are compared in upper case in act(), so both cases of a command work.
    const Key k = upperKey(waitKey(run_));
    if (k == key::esc()) return false;
    act(k, count);
    return true;
  }

 private:
  void draw() {
    const RunState& s = run_.state;
    setColor(run_, 0, 7);
    clearScreen(run_);
    setColor(run_, 10, 0);
    blankRow(run_, 1);
    printAt(run_, 1, 1, keyOverviewTitle(s, accounts_));
    setForeground(run_, 15);
    printAt(run_, 1, 36, period_.label(s));
    setForeground(run_, 13);
    printAt(run_, 1, 52, cp("Kategorien"));
    setForeground(run_, 15);
    printAt(run_, 1, 64, cp("Datum   ") + s.workingDate);
    setColor(run_, 2, 7);
    printAt(run_, 3, 1, std::string(80, static_cast<char>(196)));
    if (showAhead_)
      drawAhead();
    else
      drawLines();
    drawFooter();
  }

  void drawLines() {
    const RunState& s = run_.state;
    setColor(run_, 6, 7);
    printAt(run_, 2, 1, keyColumnTitles(overview_));
    printAt(run_, 2, kc::kBar, cp("Anteil"));
    if (overview_.lines.empty()) {
      setColor(run_, 1, 7);
      printAt(run_, kFirstLineRow, 2, cp("Keine Buchungen in diesem Zeitraum"));
      return;
    }
    const int first = selected_ / kPageLines * kPageLines;
    const int last = std::min(static_cast<int>(overview_.lines.size()), first + kPageLines);
    for (int i = first; i < last; ++i) {
      const KeyLine& line = overview_.lines[static_cast<size_t>(i)];
      const int row = kFirstLineRow + i - first;
      const bool selected = i == selected_;
      setColor(run_, selected ? 11 : 0, selected ? 1 : 7);
      printAt(run_, row, 1, keyLineRow(s, overview_, line));
      // Prints the expense and an overspent rest a second time in another colour, over the same
      // text in the same columns. The selected line is left out to keep its own colours unbroken.
      if (!selected) {
        setForeground(run_, 4);
        if (line.expense() != 0)
          printAt(run_, row, kc::kExpense, columnAmount(line.expense(), s.amountScale));
        if (line.hasBudget() && line.left() < 0)
          printAt(run_, row, kc::kLeft, columnAmount(line.left(), s.amountScale));
      }
      // The bar is not part of the row text because its colour depends on the budget: one for
      // overspent, one for within budget, one for no budget.
      const KeyBar bar = keyBar(overview_, line);
      setColor(run_, bar.overBudget ? 4 : line.hasBudget() ? 2 : 1, 7);
      printAt(run_, row, kc::kBar, bar.cells());
    }
    if (static_cast<int>(overview_.lines.size()) > last) {
      setColor(run_, 1, 7);
      printAt(run_, kTotalRow - 1, 2, cp("weiter ....."));
    }
  }

  // Shows every account, whatever range accounts_ holds; that range narrows only the summary in
  // the footer.
  void drawAhead() {
    const RunState& s = run_.state;
    const std::vector<std::string> rows = aheadRows(s, ahead_);
    setColor(run_, 6, 7);
    printAt(run_, 2, 1, rows[0]);
    int64_t planned = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
      // rows[0] holds the column titles, so row i belongs to balance i - 1. This relies on
      // aheadRows keeping the order of its input.
      const BalanceAhead& b = ahead_[i - 1];
      setColor(run_, b.lowest.balance < 0 ? 4 : 0, 7);
      printAt(run_, kFirstLineRow + static_cast<int>(i) - 1, 1, rows[i]);
      planned += b.planned;
    }
    if (planned != 0) {
      setColor(run_, 1, 7);
      printAt(run_, kTotalRow - 1, 2,
              cp("Darin Budgets dieses Monats, noch nicht ausgegeben: ") +
                  std::string(amountText(s, planned)));
    }
  }

  void drawFooter() {
    const RunState& s = run_.state;
    setColor(run_, 15, 1);
    blankRow(run_, kTotalRow);
    printAt(run_, kTotalRow, 1, keyTotalRow(s, overview_));
    setColor(run_, 5, 7);
    // Empty when nothing was transferred; the row then stays blank, as draw() has cleared the
    // screen.
    printAt(run_, kMovedRow, 2, movedRow(s, overview_));
    setColor(run_, 1, 7);
    // Limited to the accounts chosen, unlike the table in drawAhead.
    printAt(run_, kAheadRow, 2, aheadSummaryRow(s, aheadSummary(ahead_, accounts_)));
    setColor(run_, 12, 0);
    blankRow(run_, 25);
    printAt(run_, 25, 1,
            cp("ESC=Zurück ") + static_cast<char>(27) + static_cast<char>(26) +
                cp(" M J K=Konto B=Budget V=Vorsch. G=Grafik P=Druck A=Absich. ENTER"));
  }

  // `count` is the number of lines in the overview now on the screen. Moves of the selection stop
  // at the first and the last line.
  void act(Key k, int count) {
    if (k == key::left() || k == key::right()) return stepPeriod(k == key::left() ? -1 : 1);
    if (k == key::up()) selected_ = std::max(0, selected_ - 1);
    if (k == key::down()) selected_ = std::min(count - 1, selected_ + 1);
    if (k == key::pgUp()) selected_ = std::max(0, selected_ - kPageLines);
    if (k == key::pgDn()) selected_ = std::min(count - 1, selected_ + kPageLines);
    if (k == key::home()) selected_ = 0;
    if (k == key::end()) selected_ = count - 1;
    if (k == Key('J')) period_.wholeYear = true;
    if (k == Key('M') && period_.wholeYear) {
      // From a whole year, M goes to the working month if the year is the working year, else to
      // December. With a working date in March 1995, the year 1995 turns into March 1995 and the
      // year 1994 into December 1994.
      const KeyPeriod working = workingMonth(run_.state);
      period_ = {false, period_.yearValue == working.yearValue ? working.month : 12,
                 period_.yearValue};
    }
    if (k == Key('K')) nextAccounts();
    if (k == Key('V')) showAhead_ = !showAhead_;
    if (k == Key('B')) enterBudget();
    if (k == Key('U') || k == Key('R'))
      notice_ = moveInHistory(run_, historyMoveOf(k), accounts_.first);
    if (k == Key('P')) printKeyOverview(run_, overview_, ahead_);
    if (k == Key('A')) exportKeyOverview(run_, overview_, ahead_);
    if (k == Key('G')) showChart();
    if (k == key::enter() && count > 0) listBookings();
  }

  void showChart() {
    // Without spending or a budget there is no largest value to scale the bars by, so a message
    // takes the place of the chart.
    if (overview_.largestSpent == 0 && overview_.budget == 0)
      showMessageBox(run_, Box::NeedsValues);
    else
      keyChart(run_, overview_);
  }

  void stepPeriod(int step) {
    // A step that would leave the years 1950 to 2049 is dropped and the period stays: January 1950
    // does not go back further.
    const KeyPeriod next = period_.stepped(step);
    if (next.yearValue >= kFirstYearValue && next.yearValue <= kLastYearValue) period_ = next;
  }

  // All accounts, then each account, then all again.
  void nextAccounts() {
    const int last = run_.state.lastAccountIndex;
    // With a single account, all accounts and that one are the same view.
    if (last == 0) return;
    if (accounts_.isAll())
      accounts_ = AccountRange::one(0);
    else if (accounts_.first == last)
      accounts_ = AccountRange::all(last);
    else
      accounts_ = AccountRange::one(accounts_.first + 1);
    // Another account has other lines in another order, so the old position would point at an
    // unrelated key.
    selected_ = 0;
  }

  std::string selectedLetter() const {
    if (overview_.lines.empty()) return "-";
    return std::string(1, keyRowLetter(overview_.lines[static_cast<size_t>(selected_)].row));
  }

  // The key (ENTER takes the selected one), then the monthly amount: empty
  // keeps the budget, 0 removes it.
  void enterBudget() {
    RunState& s = run_.state;
    const std::string letter = enterBookingKey(run_, 25, accounts_.first, selectedLetter());
    // The dash stands for bookings without a key, which keyRowOf takes as an empty text.
    const int row = keyRowOf(letter == "-" ? "" : letter);
    for (;;) {
      setColor(run_, 11, 0);
      blankRow(run_, 25);
      printAt(run_, 25, 5, cp("Budget je Monat für  ") + letter + " :");
      setForeground(run_, 15);
      const std::string typed = sanitizeText(lineInput(run_, "", 25, 32));
      if (typed.empty()) return;
      const AmountInput input = parseAmount(typed, s.amountScale);
      // Asks again for the amount alone; the key already chosen is kept.
      if (input.tooLarge) {
        showMessageBox(run_, Box::NumberTooLarge);
        continue;
      }
      // The history, where there is one, is opened before the change and committed after it, so
      // that the budget can be undone as one step.
      if (run_.history) run_.history->beginBudgets(s);
      // The sign is dropped because budgets are compared with spent(), which is positive: -200
      // typed sets 200. The index is the key alone, so the budget is the same whichever accounts
      // are shown.
      s.budgets.amounts.monthly[static_cast<size_t>(row)] = std::llabs(input.amount);
      if (run_.history) run_.history->commit(s, cp("Budget ") + letter);
      return;
    }
  }

  // The search list of the selected key over the period, on the first
  // account shown that has such a booking in it.
  void listBookings() {
    const RunState& s = run_.state;
    const int row = overview_.lines[static_cast<size_t>(selected_)].row;
    // The year value 105 gives 5, which the next line pads to 05.
    const std::string year = std::to_string(period_.yearValue % 100);
    const std::string yy = year.size() < 2 ? "0" + year : year;
    auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    const std::string start = "01." + twoDigits(period_.wholeYear ? 1 : period_.month) + "." + yy;
    // The end day is 31 for every month, which spares working out its length: March 1995 runs from
    // 01.03.95 to 31.03.95.
    const std::string end = "31." + twoDigits(period_.wholeYear ? 12 : period_.month) + "." + yy;
    // Stays at the first account if none has a booking of the key in the period, as for a line
    // that is there for its budget or the previous period.
    int account = accounts_.first;
    for (int i = accounts_.first; i <= accounts_.last; ++i) {
      // Computed with empty budgets for one account at a time. The test for bookings is still
      // needed, because bookings of the previous period alone also produce a line.
      const KeyOverview one = computeKeyOverview(s, AccountRange::one(i), period_, {});
      if (std::any_of(one.lines.begin(), one.lines.end(),
                      [&](const KeyLine& l) { return l.row == row && l.bookings > 0; })) {
        account = i;
        break;
      }
    }
    searchScreenForKey(run_, account, std::string(1, keyRowLetter(row)), start, end);
  }

  Run& run_;
  AccountRange accounts_;
  KeyPeriod period_;
  KeyOverview overview_;
  std::vector<BalanceAhead> ahead_;
  int selected_ = 0;
  bool showAhead_ = false;
  std::string notice_;
};

}  // namespace

void keyOverviewScreen(Run& run) {
  // The warning is skipped once the budgets have been changed in this run.
  if (run.state.budgets.unreadable && !run.state.budgets.changed()) showUnreadableBudgets(run);
  KeyOverviewScreen screen(run);
  while (screen.pass()) {
  }
}

}  // namespace ksd
