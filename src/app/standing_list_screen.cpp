/*
 * Shows an account's standing entries in a scrolling window and lets the user delete or change
 * them. Two values steer the loop, the account and the last entry shown; keys only alter these,
 * and the next pass brings them into range and redraws. The list is sorted on entry, after each
 * edit and after a change of account, so that it is drawn in order. `account` is a copy, so the
 * caller's selection stays as it was.
 */
#include "app/standing_list_screen.hpp"

#include <algorithm>

#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/ledger_rows.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kWindowLines = 18;
constexpr int kPageStep = 15;

int keptInRange(const Run& run, int account, int last) {
  // The lower bound comes first so that a short list can still undercut it. With 30 entries, 45
  // becomes 30 and 15 becomes 18; with 7 entries the result is 7.
  last = std::max(last, kWindowLines);
  return std::min(last, run.state.account(account).standingCount);
}

void drawStandingCommands(Run& run) {
  setColor(run, 12, 0);
  printAt(run, 25, 2, cp("ESC = Zurück         L = Löschen       ") + cp("  A = Ändern"));
  showArrowHint(run, 4);
}

}  // namespace

void standingListScreen(Run& run, int account) {
  sortStandingList(run.state, account);
  int last = 0;
  for (;;) {
    last = keptInRange(run, account, last);
    drawLedger(run, account, last, LedgerMode::StandingList);
    drawStandingCommands(run);
    const Key k = upperKey(waitKey(run));
    if (k == key::esc()) break;
    if (k == Key('L')) {
      deleteEntries(run, account, LedgerMode::StandingList, last);
      sortStandingList(run.state, account);
    } else if (k == Key('A')) {
      changeEntries(run, account, LedgerMode::StandingList, last);
      sortStandingList(run.state, account);
    } else if (k == key::pgDn()) {
      last += kPageStep;
    } else if (k == key::pgUp()) {
      last -= kPageStep;
    } else if (k == key::down()) {
      ++last;
    } else if (k == key::up()) {
      --last;
    } else if (k == key::left() || k == key::right()) {
      account = stepSelection(run, k, account);
      // The new account is shown from its first entry.
      last = kWindowLines;
      sortStandingList(run.state, account);
    }
  }
  run.lastKey = Key();
}

}  // namespace ksd
