#pragma once
#include "report/sum_table.hpp"
#include "ui/run.hpp"

namespace ksd {

// The day, month or year sums of one account (accountRef >= 0) or of all
// accounts 0..n (accountRef = -n), with key filter, export, printout and the
// sum chart. Runs until ESC. Returns the
// account reference shown last (one account can be stepped with left and
// right).
int sumsScreen(Run& run, int accountRef, SumMode mode);

}  // namespace ksd
