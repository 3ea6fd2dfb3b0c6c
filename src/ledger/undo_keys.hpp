#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

// U and R of the ledger and the standing list: undoes or redoes the last
// step of the session. Returns the row-25 notice that says which step (and
// its account where that is not `shownAccount`), or, with the warning tone,
// an empty text when none is left.
std::string undoOrRedo(Run& run, bool redo, int shownAccount);

// The notice on row 25, in place of the command keys until the next key.
void showStepNotice(Run& run, const std::string& notice);

}  // namespace ksd
