#pragma once
#include <vector>

#include "model/opening_bookings.hpp"
#include "ui/run.hpp"

namespace ksd {

// The hub of an open file: the accounts, their ledgers, the accounts list,
// the overview of all accounts, the printer selection, and F9 out of the
// file through the save dialog (not in preview mode). Returns when the file
// is left; a failed save offers the save dialog again, so the session is
// never lost to a full disk. What the opening booked is reported on row 23
// and listed by F6. Says whether the file was saved.
enum class LeftFile { Saved, NotSaved };
LeftFile mainMenu(Run& run, const std::vector<DueBooking>& openingBookings = {});

// The menu selections besides the accounts 0..9.
enum MenuSelection : int {
  kAccountsListSelection = 10,
  kOverviewSelection = 11,
  kPrinterSelection = 14,
  kLeaveSelection = 15,
  kOpeningReportSelection = 16,  // F6: what the opening booked
  kKeyOverviewSelection = 17,    // F7: the overview by key
};

}  // namespace ksd
