#pragma once
#include "store/load_outcome.hpp"
#include "ui/run.hpp"

namespace ksd {

// The account count for the restart after a refused load, and whether the
// file can be held at all: a file that no setting holds must not be opened
// again at once, or the refusal would repeat for ever.
struct RefusedLoadChoice {
  int accountCount = 1;
  bool fileCanBeHeld = true;
};

// The largest account count whose tables hold slot neededSlot (the last two
// slots stay free for the ledger's work), or 0 when even one account does not.
int accountCountForSlot(int neededSlot);

// The refused-load box after TooManyAccounts or TooManySlots: the current and the needed
// size, the proposed setting "KSDn"; a digit 1..9, 0 chooses a count, any
// other key takes the proposal. Uses lastAccountIndex of the file's header.
RefusedLoadChoice refusedLoadDialog(Run& run, const LoadOutcome& outcome);

}  // namespace ksd
