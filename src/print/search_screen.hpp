#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

// The search screen of the ledger (key X): finds the bookings of one account
// by text, key or amount within a period, with totals, paging, the step to
// the neighbouring accounts, printout and export. Changes no booking. On
// return `account` holds the account the screen showed last.
void searchScreen(Run& run, int& account);

// The same screen opened on the bookings of one key (a letter or "-") in a
// period (tt.mm.jj bounds), already searched.
void searchScreenForKey(Run& run, int& account, const std::string& key, const std::string& start,
                        const std::string& end);

}  // namespace ksd
