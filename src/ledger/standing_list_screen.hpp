#pragma once
#include "ui/run.hpp"

namespace ksd {

// The key loop of an account's standing orders and pre-bookings. It steps
// through accounts on its own copy of the index: the ledger keeps its account.
void standingListScreen(Run& run, int account);

}  // namespace ksd
