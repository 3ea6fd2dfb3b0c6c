#pragma once
#include "ui/run.hpp"

namespace ksd {

// The statistics of one account ("S" on the ledger): counts, sums, extremes
// and balances for the whole account, the working year and the working month.
// Left and right step through the accounts; T, M and J open the sums of the
// account shown and close this screen with them, so that ESC there returns
// to the caller. `account` is the account shown last.
void statisticsScreen(Run& run, int& account);

}  // namespace ksd
