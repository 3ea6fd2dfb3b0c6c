#include <string>

#include "ledger/draw_ledger.hpp"
#include "ledger/edit_entries.hpp"
#include "ledger/entry_range.hpp"
#include "ledger/ledger_notice.hpp"
#include "ledger/ledger_rows.hpp"
#include "ledger/step_labels.hpp"
#include "model/ledger_ops.hpp"
#include "platform/cp437.hpp"
#include "ui/edit_step.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

int askLineToDelete(Run& run, int account, LedgerMode mode, int last) {
  drawLedger(run, account, last, mode);
  setColor(run, 10, 0);
  blankRow(run, 24);
  blankRow(run, 25);
  if (mode == LedgerMode::Ledger) {
    printAt(run, 25, 13, cp("55 = Lösche nur Nr. 55           -55 = Lösche Nr. 1 bis 55"));
  }
  setForeground(run, 13);
  return numberInput(run, cp("Welche Buchung löschen   ( ENTER = Keine )  "), 24, 2);
}

bool confirmDeletion(Run& run, int x) {
  setBackground(run, 0);
  blankRow(run, 25);
  setForeground(run, 14);
  printAt(run, 25, 10, cp("Wirklich löschen                           ESC=Nein   ENTER=Ja"));
  setForeground(run, 11);
  printAt(run, 25, 28, x > 0 ? cp("Nr. ") + numberText(x) : cp(" Nr. 1  bis ") + numberText(-x));
  // ENTER alone confirms; any other key counts as no, not just ESC.
  return waitKey(run) == key::enter();
}

}  // namespace

void deleteEntries(Run& run, int account, LedgerMode mode, int last) {
  RunState& state = run.state;
  for (;;) {
    const int x = askLineToDelete(run, account, mode, last);
    // -1 is neither folded nor taken as the end: the question is put again.
    if (x == -1) continue;
    const EntryRange range = entryRange(state.account(account), mode);
    const bool single = x > 0 && range.holds(x);
    const bool fold = mode == LedgerMode::Ledger && x < -1 && -x <= range.top - kCarryForwardSlot;
    // Zero, a number outside the list, or a negative one in a standing list ends the dialogue.
    if (!single && !fold) return;
    // Asked before the confirmation, so a fold that is too large is refused with the account
    // untouched.
    if (fold && !canFold(state, account, -x)) {
      showLedgerNotice(run, foldTooLargeNotice());
      return;
    }
    if (!confirmDeletion(run, x)) return;
    EditStep step(run, account);
    if (single) {
      const EntrySlot& line = state.account(account).slot(range.base + x);
      // The label must be made before removeEntry, because `line` refers to the slot being taken
      // out.
      step.setLabel(lineLabel(
          state, cp(mode == LedgerMode::Ledger ? "Löschen" : "Löschen Dauerauftrag"), x, line));
      removeEntry(state, account, range.list, range.base + x);
    } else {
      step.setLabel(cp("Löschen Nr. 1 bis ") + std::to_string(-x));
      foldIntoCarryForward(state, account, -x);
    }
    // The list has changed, so its top is read afresh; a window ending at 20 moves to 19 when that
    // is the new top.
    const int newTop = entryRange(state.account(account), mode).top;
    if (newTop < last) last = newTop;
    if (fold) return;
  }
}

}  // namespace ksd
