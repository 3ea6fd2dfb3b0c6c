#pragma once
#include "report/sum_table.hpp"
#include "ui/run.hpp"

namespace ksd {

// "A" on the sums screen: asks for an export name and writes the sums list
// to NAME.DAT in the main directory, replacing a file of that name whole.
// An empty name writes nothing. A file that cannot be written is reported on
// row 25 and leaves no partial file behind; the run goes on either way.
void exportSumList(Run& run, const SumSheet& sheet, const SumSelection& selection);

}  // namespace ksd
