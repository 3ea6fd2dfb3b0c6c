#pragma once
#include <vector>

#include "model/account.hpp"
#include "model/run_state.hpp"

namespace ksd {

// A ledger line that opening the file booked for a due standing order or
// pre-booking, as it was booked.
struct DueBooking {
  int account = 0;
  EntrySlot line;
};

// Where each booking stands now: the slot of its account's ledger that holds
// the same date, text, key and amount, or 0 when none does any more (it was
// deleted, changed or folded since). Equal lines are matched one to one in
// slot order.
std::vector<int> currentSlotsOf(const RunState& state, const std::vector<DueBooking>& bookings);

}  // namespace ksd
