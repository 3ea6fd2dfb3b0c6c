#pragma once
#include "ui/free_memory.hpp"
#include "ui/run.hpp"

namespace ksd {

// Clears the screen in background 7 and draws the status box on rows 1..5:
// free memory, the file name, the last access date and the working date
// (blinking in preview mode).
void drawStatusBox(Run& run);

}  // namespace ksd
