#pragma once
#include <cstdint>
#include <string_view>

#include "model/ledger_events.hpp"
#include "model/run_state.hpp"

namespace ksd {

// The repetitions per year in a key field: the number after the key letter,
// a trailing "#" ignored ("A12#" -> 12, "A 6" -> 6, "A", "A#" and "-" -> 0).
int repetitionsPerYear(std::string_view key);

// Books the standing order or pre-booking in standing slot `slot` for every
// due date from lowerLimit up to the working date. A standing order dated
// before lowerLimit moves on without booking: those dates were handled
// before the last save. Returns true when the entry left the list (a booked
// pre-booking); the next entry then sits in the same slot.
bool bookDueEntries(RunState& state, int account, int slot, int32_t lowerLimit,
                    LedgerEvents* events = nullptr);

// After loading: books what fell due since lastAccessDate, account by
// account, slot by slot. Returns the number of ledger lines booked.
int bookAllDueEntries(RunState& state, LedgerEvents* events = nullptr);

}  // namespace ksd
