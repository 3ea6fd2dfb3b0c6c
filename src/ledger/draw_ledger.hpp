#pragma once
#include <string_view>

#include "ledger/ledger_mode.hpp"
#include "model/account.hpp"
#include "ui/run.hpp"

namespace ksd {

// Draws the whole list screen of an account (or, in Overview, of all
// accounts) with `last` as the last shown slot. Blanks row 25 in every mode
// and row 24 in the ledger and standing modes; the command rows are the
// caller's.
void drawLedger(Run& run, int account, int last, LedgerMode mode, std::string_view criterion = {});

// The background of the list screens' frame.
inline constexpr int kListBackground = 7;

// The first columns of a line of a list in the ledger's frame (the ledger,
// the standing list, the search list, the opening report) on `background`:
// number (none for 0), date, text, key, and the amount without sign in the
// credit or debit column; 0 shows no amount.
void drawListLine(Run& run, int row, int number, const EntrySlot& line, int background);

}  // namespace ksd
