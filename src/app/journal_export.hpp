#pragma once
#include <iosfwd>

#include "model/run_state.hpp"

namespace ksd {

// The file's bookings as a plain-text accounting journal (UTF-8) that both
// common journal readers accept: every account an `Assets:` account, the
// other posting named by the booking key's text, the two halves of a linked
// transfer one transaction, standing orders as periodic rules where both
// readers can express them and as comments elsewhere. account 0 writes all
// accounts, else only that one (1-based); transfers then go against
// `Assets:Transfers`.
void exportJournal(const RunState& s, int account, std::ostream& out);

}  // namespace ksd
