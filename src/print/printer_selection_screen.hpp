#pragma once
#include <string>
#include <vector>

#include "ui/run.hpp"

namespace ksd {

inline constexpr int kMaxPrinterProfiles = 15;

// The choice list of the printer selection: " KSD-PRT.INI" first, then the
// first 15 *.PRT files of the main directory as the directory search returns
// them, right-aligned in 12 characters. A failing search offers none.
std::vector<std::string> printerChoices(Run& run);

// The printer selection screen of the main menu: ENTER loads the chosen
// profile, 0 / 1 / 2 set that line type, ESC leaves. A profile that cannot be
// read keeps the active one and is reported on row 25.
void runPrinterSelection(Run& run);

}  // namespace ksd
