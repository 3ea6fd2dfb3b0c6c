#pragma once
#include "ledger/ledger_mode.hpp"
#include "ui/run.hpp"

namespace ksd {

// The editing dialogs on the lower rows of the ledger (mode Ledger) or the
// standing list (mode StandingList); `last` is the calling screen's window
// end. Each loops until its number is left empty or is not a line.

// n deletes line n after a confirmation; in the ledger -n folds bookings
// 1..n into the carry-forward and ends the dialog.
void deleteEntries(Run& run, int account, LedgerMode mode, int last);

// Changes date, text and, for bookings, key and amount of one line; in the
// ledger a new date moves the line to its place.
void changeEntries(Run& run, int account, LedgerMode mode, int last);

// Exchanges text, key and amount of two ledger lines up to the window end;
// the dates stay, so the ledger stays in date order.
void swapEntries(Run& run, int account, int last);

}  // namespace ksd
