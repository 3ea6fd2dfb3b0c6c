/*
 * Asks for two ledger line numbers and exchanges what the lines hold apart from their dates, until
 * one of the numbers is refused. Each pair gets its own EditStep, and the ledger is redrawn before
 * the next prompt.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/ledger_rows.hpp"
#include "model/account.hpp"
#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

void drawSwapPrompt(Run& run) {
  setColor(run, 12, 0);
  blankRow(run, 24);
  blankRow(run, 25);
  printAt(run, 24, 2,
          cp("Reihenfolge tauschen von Buchung Nr.") + cp("            mit Buchung Nr."));
  setForeground(run, 14);
  printAt(run, 25, 30, cp("> ENTER <  =  Abbruch"));
}

// A line number up to the last line shown; 0 when the dialog is to end.
int askLineNumber(Run& run, int col, int last) {
  setForeground(run, 10);
  const int n = numberInput(run, "", 24, col);
  return n >= 1 && n <= last - kCarryForwardSlot ? n : 0;
}

}  // namespace

void swapEntries(Run& run, int account, int last) {
  // Only lines that exist can be exchanged, whatever window end is passed.
  const int lastLine = std::min(last, run.state.account(account).lastSlot);
  for (;;) {
    drawSwapPrompt(run);
    const int p = askLineNumber(run, 40, lastLine);
    if (p == 0) return;
    const int q = askLineNumber(run, 68, lastLine);
    if (q == 0) return;
    {
      // The inner braces end the step before the redraw.
      EditStep step(run, account);
      step.setLabel("Tausch Nr. " + std::to_string(p) + " und " + std::to_string(q));
      Account& a = run.state.account(account);
      EntrySlot& first = a.line(p);
      EntrySlot& second = a.line(q);
      std::swap(first.text, second.text);
      std::swap(first.key, second.key);
      std::swap(first.amount, second.amount);
      // The smaller number goes first, since ChangedSlots::note drops a ledger range that runs
      // backwards: p = 7 and q = 3 give slots 53 to 57.
      run.state.noteChange(account, kCarryForwardSlot + std::min(p, q),
                           kCarryForwardSlot + std::max(p, q));
    }
    drawLedger(run, account, last, LedgerMode::Ledger);
  }
}

}  // namespace ksd
