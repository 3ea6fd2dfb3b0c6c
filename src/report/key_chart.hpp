#pragma once
#include "report/key_overview.hpp"
#include "ui/run.hpp"

namespace ksd {

// G on the overview by key: its lines as bars on the graphics screen (an
// image where the terminal shows sixel, cell graphics elsewhere), one row
// per key in the overview's order: what was spent, and where the key has a
// budget, the budget as a mark across its bar. Waits for a key.
void keyChart(Run& run, const KeyOverview& overview);

// Draws it without waiting, for the tests.
void drawKeyChart(Run& run, const KeyOverview& overview);

}  // namespace ksd
