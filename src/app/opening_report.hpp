#pragma once
#include <vector>

#include "ledger/screen_ledger_events.hpp"
#include "model/opening_bookings.hpp"
#include "ui/run.hpp"

namespace ksd {

// The ledger screens' events of the load's bookAllDueEntries, keeping every
// line it books for the opening report.
class DueBookingRecorder : public ScreenLedgerEvents {
 public:
  using ScreenLedgerEvents::ScreenLedgerEvents;
  void dueEntryBooked(int account, const EntrySlot& line) override {
    booked.push_back({account, line});
  }

  std::vector<DueBooking> booked;
};

// Main-menu row 23 while the file is open, when the opening booked anything.
void drawOpeningReportRow(Run& run, const std::vector<DueBooking>& booked);

// F6 of the main menu: the lines the opening booked, grouped by account, as
// they were booked; a line no longer in its ledger is marked as deleted.
// PgUp and PgDn page, ESC returns.
void openingReportScreen(Run& run, const std::vector<DueBooking>& booked);

}  // namespace ksd
