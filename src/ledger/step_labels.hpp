#pragma once
#include <string>
#include <string_view>

#include "model/account.hpp"
#include "model/run_state.hpp"

namespace ksd {

// How an undo or redo names a step: what, the line number (none for 0), the
// text and, for an amount other than 0, the amount, e.g.
// "Buchung Nr. 48  Miete  -980.00". All texts code page 437.
std::string lineLabel(const RunState& state, std::string_view what, int number,
                      const EntrySlot& line);

}  // namespace ksd
