#pragma once
#include <cstdint>
#include <vector>

#include "model/account_range.hpp"
#include "model/run_state.hpp"

namespace ksd {

// The range with its accounts limited to those of the file (lastAccountIndex).
AccountRange clampedToFile(const RunState& state, AccountRange accounts);

// Month-end balances of the last monthCount months: entry monthCount is the
// working month, entry 1 the oldest, entry 0 stays 0. Summed over the
// accounts of the range. Walks each account's ledger backwards in slot order
// from its last line: the newest month gets the last line's balance even when
// that line is dated later; a month without lines gets the balance before it;
// the walk ends at the carry-forward, so older months get nothing from that
// account.
std::vector<int64_t> monthEndBalances(const RunState& state, AccountRange accounts, int monthCount);

}  // namespace ksd
