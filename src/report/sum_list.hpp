#pragma once
#include <string>

#include "model/run_state.hpp"
#include "report/sum_table.hpp"

namespace ksd {

// The sums list as text (code page 437, CR LF line ends), for an export file
// or, with printing, for the printer: blank separators instead of " |" and
// more empty lines. Amounts in the file's amountFormat; an expense keeps its
// minus sign.
std::string sumListText(const RunState& state, const SumSheet& sheet, const SumSelection& selection,
                        bool printing);

// The list's heading: the screen's heading, but in month mode the two years
// as " 1994 / 1995".
std::string sumListHeading(const std::string& sumHeading);

}  // namespace ksd
