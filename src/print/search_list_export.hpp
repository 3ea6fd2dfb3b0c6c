#pragma once
#include <string>

#include "model/run_state.hpp"
#include "print/search_criteria.hpp"
#include "ui/run.hpp"

namespace ksd {

// The search list as a text file for other programs: account name, period
// and criterion, one fixed-width line per found booking, then the count and
// the sums. Code page 437, CR LF after every line.
std::string searchListFileBytes(const RunState& run, const SearchState& search);

// The key A of the search screen: asks for the name, writes the file and
// confirms on row 25. A failed write is reported and nothing is confirmed.
void writeSearchList(Run& run, const SearchState& search);

}  // namespace ksd
