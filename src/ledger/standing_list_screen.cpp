/*
 * Runs the key loop over one account's standing entries and passes deletion, change and undo on to
 * their own routines. Each pass clamps the window end, redraws and waits for one key, so the
 * branches need not draw the list themselves. Sorting happens on entry and again after a deletion,
 * a change or an account step, ahead of the redraw.
 */
#include "ledger/standing_list_screen.hpp"

#include <algorithm>

#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/undo_keys.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kWindowLines = 18;
constexpr int kPageStep = 15;

// The entry count is applied last and so beats the minimum: with 30 entries 0 becomes 18 and 33
// becomes 30, with 10 entries the result is 10.
int keptInRange(const Run& run, int account, int last) {
  last = std::max(last, kWindowLines);
  return std::min(last, run.state.account(account).standingCount);
}

void drawStandingCommands(Run& run) {
  setColor(run, 12, 0);
  printAt(run, 25, 2, cp("ESC = Zurück         L = Löschen       ") + cp("  A = Ändern"));
  showArrowHint(run, 4);
}

// The order by date changes no entry, so it is no step of its own.
void sortList(Run& run, int account) {
  sortStandingList(run.state, account);
  if (run.history) run.history->acceptReordering(run.state, account);
}

}  // namespace

void standingListScreen(Run& run, int account) {
  sortList(run, account);
  int last = 0;
  std::string notice;
  for (;;) {
    last = keptInRange(run, account, last);
    drawLedger(run, account, last, LedgerMode::StandingList);
    drawStandingCommands(run);
    // Comes after the commands because both write row 25.
    showStepNotice(run, notice);
    const Key k = upperKey(waitKey(run));
    notice.clear();
    if (k == key::esc()) break;
    if (k == Key('U') || k == Key('R')) {
      notice = moveInHistory(run, historyMoveOf(k), account);
      account = std::min(account, run.state.lastAccountIndex);
    } else if (k == Key('L')) {
      deleteEntries(run, account, LedgerMode::StandingList, last);
      sortList(run, account);
    } else if (k == Key('A')) {
      changeEntries(run, account, LedgerMode::StandingList, last);
      sortList(run, account);
    } else if (k == key::pgDn()) {
      // May overshoot; keptInRange trims it on the next pass, so with 40 entries 30 becomes 45,
      // then 40.
      last += kPageStep;
    } else if (k == key::pgUp()) {
      last -= kPageStep;
    } else if (k == key::down()) {
      ++last;
    } else if (k == key::up()) {
      --last;
    } else if (k == key::left() || k == key::right()) {
      account = stepSelection(run, k, account);
      last = kWindowLines;
      sortList(run, account);
    }
  }
}

}  // namespace ksd
