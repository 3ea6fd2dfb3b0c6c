#pragma once
#include <string_view>

#include "ui/run.hpp"

namespace ksd {

// A refusal that the user must see before the screen is redrawn: row 25 in
// yellow on red with a beep, held until a key is pressed.
void showLedgerNotice(Run& run, std::string_view text);

// Texts of the refusals (code page 437).
std::string_view accountFullNotice();
std::string_view foldTooLargeNotice();

}  // namespace ksd
