#pragma once
#include "ui/run.hpp"

namespace ksd {

// Names, creates and deletes the accounts of the open file in memory, until
// ESC. Used by the main menu and, for a new file, before it.
void accountsList(Run& run);

// Removes account `index`: every later account moves down one place with all
// it holds, and the freed last place is emptied.
void deleteAccount(RunState& state, int index);

// A typed account name as stored: sanitized, leading codes below 33 removed,
// at most 50 characters. Empty when nothing is left.
std::string accountNameFromInput(std::string_view input);

}  // namespace ksd
