#pragma once
#include "report/sum_table.hpp"
#include "ui/run.hpp"

namespace ksd {

// "P" on the sums screen: after the printer check, the sums list in its
// printer form, ended by the page-end sequence. A printer that is not ready
// is reported by the check and nothing is printed; errors during the
// printout are recorded and it runs on.
void printSumList(Run& run, const SumSheet& sheet, const SumSelection& selection);

}  // namespace ksd
