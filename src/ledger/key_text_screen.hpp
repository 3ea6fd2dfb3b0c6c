#pragma once
#include "platform/keys.hpp"
#include "ui/run.hpp"

namespace ksd {

// The preset texts of an account's booking keys, on text page 1 so that the
// calling screen survives unchanged on page 0.

// Offers the letters to pick from: the chosen letter, or '-' (also for ESC).
Key pickKeyLetter(Run& run, int account);
// Changes texts; the cursor keys step to other accounts, leaving `account` at
// the one shown last.
void editKeyTexts(Run& run, int& account);

}  // namespace ksd
