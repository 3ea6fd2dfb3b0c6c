#pragma once
#include <cstdint>
#include <vector>

#include "model/run_state.hpp"

namespace ksd {

// The accounts a chart or a sums screen covers: accountRef >= 0 is that one
// account; a negative -n is all accounts 0..n.
struct AccountRange {
  int first = 0;
  int last = 0;
};
AccountRange accountRange(const RunState& state, int accountRef);

// Month-end balances of the last monthCount months: entry monthCount is the
// working month, entry 1 the oldest, entry 0 stays 0. Summed over the
// accounts of accountRef. Walks each account's ledger backwards in slot order
// from its last line: the newest month gets the last line's balance even when
// that line is dated later; a month without lines gets the balance before it;
// the walk ends at the carry-forward, so older months get nothing from that
// account.
std::vector<int64_t> monthEndBalances(const RunState& state, int accountRef, int monthCount);

}  // namespace ksd
