/*
 * Paints the account screen: one account's ledger or standing orders, the overview of all
 * accounts, or just frame and title for a search. drawLedger keeps a fixed order of frame, title,
 * bars and rows, because the frame clears the screen and later steps write over earlier ones,
 * partly in the colours those left set. drawSlotLines picks the page of slots, adds up the running
 * balance and hands each line to drawListLine, which also works on its own.
 */
#include "ledger/draw_ledger.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ledger/ledger_rows.hpp"
#include "model/account.hpp"
#include "model/due_entries.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kFirstListRow = 4;
// The lines fill rows 4 to 21 at most, which leaves row 22 for the end balance or closing remark
// and row 23 for the double rule under the balance.
constexpr int kVisibleLines = 18;
// The most a booking text can hold when typed in; longer texts from files
// would otherwise run into the amount columns of a comment line.
constexpr size_t kShownTextLength = 30;

bool isStandingMode(LedgerMode m) {
  return m == LedgerMode::StandingList || m == LedgerMode::StandingEntry;
}

// Any mode not named here counts as a search, in step with the default branch of drawTitle; a new
// mode that is no search must be handled in both.
bool isSearchMode(LedgerMode m) {
  return !isStandingMode(m) && m != LedgerMode::Ledger && m != LedgerMode::Overview;
}

int colorForSign(int64_t v) {
  return v > 0 ? 0 : (v == 0 ? 2 : 4);
}

// The working date in the title blinks while a preview date is in force.
int titleDateColor(const Run& run) {
  return run.state.previewMode ? 15 + 16 : 15;
}

std::string accountHeading(const Run& run, int account) {
  return numberText(account + 1) + run.state.account(account).name;
}

void drawFrame(Run& run) {
  setColor(run, 6, kListBackground);
  clearScreen(run);
  printAt(run, 2, 2, cp("Nr.  Datum    B u c h u n g s t e x t"));
  printAt(run, 2, 45, cp("Sch  H a b e n   S o l l   S a l d o"));
  setColor(run, 10, 0);
  blankRow(run, 1);
  blankRow(run, 25);
}

// Begins in the colours drawFrame set last, for row 1. The overview uses neither `account` nor
// `criterion`.
void drawTitle(Run& run, int account, LedgerMode mode, std::string_view criterion) {
  switch (mode) {
    case LedgerMode::StandingList:
    case LedgerMode::StandingEntry:
      blankRow(run, 24);
      printAt(run, 1, 1, accountHeading(run, account));
      setForeground(run, 15);
      printAt(run, 1, 57, cp("Dauerauftr. + Vorbuch."));
      setColor(run, 6, 7);
      printAt(run, 2, 72, cp("Bemerkung"));
      return;
    case LedgerMode::Ledger:
      blankRow(run, 24);
      printAt(run, 1, 1, accountHeading(run, account));
      setForeground(run, titleDateColor(run));
      printAt(run, 1, 64, cp("Datum   ") + run.state.workingDate);
      return;
    case LedgerMode::Overview:
      printAt(run, 1, 5, run.state.currentFileName + cp(".KTO      GESAMTÜBERSICHT"));
      setForeground(run, titleDateColor(run));
      printAt(run, 1, 64, cp("Stand  ") + run.state.workingDate);
      setColor(run, 6, 7);
      printAt(run, 2, 16, cp("K o n t o n a m e      "));
      printAt(run, 2, 45, cp("Bu."));
      return;
    default:
      break;
  }
  // All search modes share this title. Only the first call gives a position; the others continue
  // the line, so their order matters. SearchFrame gets no word for the kind of search.
  const std::string& name = run.state.account(account).name;
  printAt(run, 1, 1, numberText(account + 1) + name.substr(0, 30));
  setForeground(run, 15);
  print(run, cp("   Suche "));
  if (mode == LedgerMode::SearchText) {
    print(run, cp("Text   "));
  } else if (mode == LedgerMode::SearchKey) {
    print(run, cp("Buchungsschl.  "));
  } else if (mode != LedgerMode::SearchFrame) {
    print(run, cp("Betrag  "));
  }
  setForeground(run, 14);
  print(run, criterion);
}

// `c` shifts the three left bars: columns 4, 13 and 43 in the overview (c = 0), 5, 14 and 44
// elsewhere. The background set here also serves the overview rows, which choose only foregrounds.
void drawRulesAndBars(Run& run, int c) {
  setColor(run, 2, kListBackground);
  printAt(run, 3, 1, std::string(80, '-'));
  const std::string bar = cp("│");
  for (int row = 2; row <= 23; ++row) {
    for (int col : {c + 4, c + 13, c + 43, 48, 59, 70}) printAt(run, row, col, bar);
  }
}

// The amount of a line: credit column for positive values, debit column
// (without sign) for the rest. Zero shows only where `showZero` says.
void showLineValue(Run& run, int row, int64_t v, bool showZero) {
  setForeground(run, colorForSign(v));
  if (v != 0 || showZero) showAmount(run, row, v > 0 ? 49 : 60, v < 0 ? -v : v);
}

void showEndBalance(Run& run, int row, int c, int64_t balance) {
  setForeground(run, 1);
  printAt(run, row, c + 5, run.state.workingDate);
  printAt(run, row, c + 14, cp("E N D S T A N D    H E U T E"));
  showAmount(run, row, 71, balance);
  printAt(run, row + 1, 71, cp("=========="));
}

// The repetitions column of the standing list: "12 / Jahr", or "   VB" for a
// pre-booking. A "#" behind the digits is not part of the count.
std::string repetitionRemark(const std::string& key) {
  // A key "A 6" gives " 6 / Jahr"; with "A12#" the two characters taken are "12", so the marker
  // drops out.
  if (repetitionsPerYear(key) <= 0) return cp("   VB");
  return key.substr(1, 2) + cp(" / Jahr");
}

void drawOverviewLines(Run& run) {
  const RunState& state = run.state;
  // With no accounts this is -1, so the loop is skipped and the totals stay 0.
  const int last = std::min(state.lastAccountIndex, static_cast<int>(state.accounts.size()) - 1);
  int64_t grandTotal = 0;
  int64_t creditTotal = 0;
  int row = kFirstListRow;
  for (int i = 0; i <= last; ++i) {
    const Account& a = state.account(i);
    const bool empty = a.lastSlot <= kCarryForwardSlot;
    setForeground(run, 15);
    printAt(run, row, 1, maskNumber(i + 1, "###"));
    setForeground(run, 5);
    printAt(run, row, 5, empty ? std::string() : a.lastLine().date);
    setForeground(run, 0);
    printAt(run, row, 14, a.name.substr(0, 29));
    setForeground(run, 11);
    printAt(run, row, 44, maskNumber(empty ? 0 : a.lastSlot - kCarryForwardSlot, "####"));
    const int64_t v = empty ? 0 : endBalance(state, i);
    showLineValue(run, row, v, true);
    grandTotal += v;
    // Only balances in credit are summed; the debit total follows by subtraction below. Balances
    // of 500, -200 and 50 give 350 overall, 550 credit and -200 debit.
    if (v > 0) creditTotal += v;
    row += 2;
  }
  showEndBalance(run, row, 0, grandTotal);
  printAt(run, row, 44, maskNumber(totalBookingCount(state), "####"));
  showAmount(run, row, 49, creditTotal);
  showAmount(run, row, 60, grandTotal - creditTotal);
}

void drawSlotLines(Run& run, int account, int last, LedgerMode mode) {
  const Account& a = run.state.account(account);
  const bool ledger = mode == LedgerMode::Ledger;
  const int start = ledger ? kCarryForwardSlot : 0;
  // The page ends at `last` and reaches back 17 slots at most: in a standing list, last = 40 shows
  // slots 23 to 40. For the ledger the lower bound keeps the carry-forward slot from being listed.
  const int firstShown = std::max(last - (kVisibleLines - 1), ledger ? kFirstLedgerSlot : 1);
  // Never read beyond the ledger's own slots, whatever window end is passed.
  last = std::min(last, a.slotLimit() - 1);
  // The balance before the page, from the one kept for the last redraw.
  int64_t balance = ledger ? balanceThrough(a, std::max(firstShown - 1, start)) : 0;
  int row = kFirstListRow;
  // Starts one slot after the one the balance was taken through, so no amount is missed or counted
  // twice. Both bounds must change together.
  for (int i = std::max(firstShown, start + 1); i <= last; ++i) {
    const EntrySlot& slot = a.slot(i);
    if (ledger) balance += slot.amount;
    drawListLine(run, row, i - start, slot, kListBackground);
    if (mode == LedgerMode::StandingList) {
      setForeground(run, 14);
      printAt(run, row, 72, repetitionRemark(slot.key));
    }
    // A line without an amount leaves the balance as it was, so none is printed beside it.
    if (ledger && slot.amount != 0) {
      setForeground(run, colorForSign(balance));
      showAmount(run, row, 71, balance);
    }
    ++row;
  }

  // Only the page that reaches the account's last line closes with the end balance; an earlier one
  // falls through to the "weiter" remark.
  if (ledger && last == a.lastSlot) {
    // An empty account (lastSlot 0) ends on its carry-forward amount.
    showEndBalance(run, row, 1, balance);
    return;
  }
  if (mode == LedgerMode::StandingEntry) return;
  setForeground(run, 1);
  if (mode == LedgerMode::StandingList && last == a.standingCount) {
    printAt(run, row, 20, cp("--  E n d e  --"));
  } else {
    printAt(run, row, 20, cp("weiter   ....."));
  }
}

}  // namespace

// Sets both colours itself and so does not depend on what was drawn before. A number of 0 or less
// leaves the number column untouched, and a zero amount is not printed.
void drawListLine(Run& run, int row, int number, const EntrySlot& line, int background) {
  setColor(run, 15, background);
  if (number > 0) printAt(run, row, 1, maskNumber(number, "####"));
  setForeground(run, 5);
  printAt(run, row, 6, line.date);
  setForeground(run, 0);
  printAt(run, row, 15, line.text.substr(0, kShownTextLength));
  setForeground(run, 11);
  printAt(run, row, 45, line.key);
  showLineValue(run, row, line.amount, false);
}

void drawLedger(Run& run, int account, int last, LedgerMode mode, std::string_view criterion) {
  const int c = mode == LedgerMode::Overview ? 0 : 1;
  drawFrame(run);
  drawTitle(run, account, mode, criterion);
  drawRulesAndBars(run, c);
  if (mode == LedgerMode::Overview) {
    drawOverviewLines(run);
  } else if (!isSearchMode(mode)) {
    drawSlotLines(run, account, last, mode);
  }
}

}  // namespace ksd
