#pragma once
#include "ledger/ledger_mode.hpp"
#include "ui/run.hpp"

namespace ksd {

enum class EntryKind { Booking, Comment };

// The entry dialog on the lower rows of the ledger screen. Bookings are asked
// one after the other until the amount is left empty; a comment is one line.
// In Ledger mode a booking with repetitions becomes a standing order (booked
// at once up to the working date); in StandingEntry mode every line is a
// standing order or pre-booking, and the dialog ends when the list is full.
// A text ended with "#" is booked a second time into another account.
void enterEntries(Run& run, int account, LedgerMode mode, EntryKind kind);

}  // namespace ksd
