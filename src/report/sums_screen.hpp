#pragma once
#include "report/sum_table.hpp"
#include "ui/run.hpp"

namespace ksd {

// The day, month or year sums of one account or of several summed, with key
// filter, export, printout and the sum chart. Runs until ESC. Returns the
// accounts shown last (one account can be stepped with left and right).
AccountRange sumsScreen(Run& run, AccountRange accounts, SumMode mode);

}  // namespace ksd
