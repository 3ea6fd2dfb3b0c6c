#pragma once
#include <string_view>

#include "ledger/ledger_mode.hpp"
#include "ui/run.hpp"

namespace ksd {

// Draws the whole list screen of an account (or, in Overview, of all
// accounts) with `last` as the last shown slot. Blanks row 25 in every mode
// and row 24 in the ledger and standing modes; the command rows are the
// caller's.
void drawLedger(Run& run, int account, int last, LedgerMode mode, std::string_view criterion = {});

}  // namespace ksd
