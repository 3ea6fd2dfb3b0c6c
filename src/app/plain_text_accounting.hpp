#pragma once
#include <iosfwd>

#include "model/run_state.hpp"

namespace ksd {

// Which readers the export is written for.
enum class AccountingDialect {
  // What hledger and ledger both read; standing orders on another day than
  // the 1st stay comments, as ledger has no rule for a day of the month.
  Common,
  // The same export with every standing order and pre-booking a periodic
  // rule in hledger's words, the order's text as the rule's description.
  Hledger,
};

// The file's bookings as a plain-text accounting journal (UTF-8) that the
// checks of hledger and ledger pass strictly: every account and the
// commodity declared, transactions in date order over all accounts, every
// account an `Assets:` account, the carry-forward (and a first line without
// key in an account without one) against `Equity:Opening balances`, one
// category account per key text, `Income:` or `Expenses:` by the sign of its
// bookings over the whole file, names unique as leaves, a linked transfer
// one transaction between its two accounts. account 0 writes all accounts,
// else only that one (1-based); transfers then go against
// `Assets:Transfers`.
void exportPlainTextAccounting(const RunState& s, int account, AccountingDialect dialect,
                               std::ostream& out);

}  // namespace ksd
