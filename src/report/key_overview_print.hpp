#pragma once
#include <string>
#include <vector>

#include "report/balance_ahead.hpp"
#include "report/key_overview.hpp"
#include "ui/run.hpp"

namespace ksd {

// The lines of the overview by key as a text list: the title, the period,
// the column titles, a row per key, the totals, what transfers moved and
// the balance ahead. Code page 437, no line ends.
std::vector<std::string> keyOverviewList(const RunState& state, const KeyOverview& overview,
                                         const std::vector<BalanceAhead>& ahead);

// P: after the printer check and the heading, the printed list in the
// common print frame, one key a line.
void printKeyOverview(Run& run, const KeyOverview& overview,
                      const std::vector<BalanceAhead>& ahead);

// A: the list as an export file of the main directory (NAME.DAT).
void exportKeyOverview(Run& run, const KeyOverview& overview,
                       const std::vector<BalanceAhead>& ahead);

}  // namespace ksd
