#pragma once
#include "ui/run.hpp"

namespace ksd {

// The key loop of an account's ledger. On return `account` holds the account
// last shown.
void ledgerScreen(Run& run, int& account);

}  // namespace ksd
