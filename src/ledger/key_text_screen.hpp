#pragma once
#include "ui/run.hpp"

namespace ksd {

enum class KeyTextForm { Pick, Edit };

// The preset texts of an account's booking keys, on text page 1 so that the
// calling screen survives unchanged on page 0. Pick leaves the chosen letter
// (or "-") in run.lastKey; Edit changes texts and may step to other accounts
// with the cursor keys, leaving `account` at the one shown last.
void keyTextScreen(Run& run, int& account, KeyTextForm form);

}  // namespace ksd
