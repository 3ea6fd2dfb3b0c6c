#pragma once
#include <cstdint>

#include "model/run_state.hpp"

namespace ksd {

// The bytes the open file's texts take in memory: for every account its name
// and key texts, and for every used slot (standing entries, carry-forward,
// ledger lines) date, text and key plus Memory::kSlotOverhead.
int64_t fileBytes(const RunState& state);

// Free memory as the status box, start-up and the main menu measure it.
int64_t freeMemory(const RunState& state);

}  // namespace ksd
