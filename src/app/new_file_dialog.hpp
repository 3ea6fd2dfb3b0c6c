#pragma once
#include "ui/run.hpp"

namespace ksd {

// ENTER on "NEUE - DATEI": asks for the name of the new file until it is
// acceptable, then for the number of decimal places. Sets currentFileName
// and amountScale and returns true; an empty name cancels (false). Nothing
// is written: the file is created at its first save.
bool newFileDialog(Run& run);

}  // namespace ksd
