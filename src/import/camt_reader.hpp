#pragma once
#include <string>

#include "import/statement.hpp"

namespace ksd {

// An ISO 20022 bank-to-customer statement (camt.053), account report
// (camt.052) or debit/credit notification (camt.054) of any version, from its
// UTF-8 text: every entry with its booking date, signed amount, currency,
// counterparty (the creditor of a debit, the debtor of a credit) and
// purpose; each statement's booked closing balance (CLBD). Statements of
// several accounts are refused unless `account` names the one to read.
// Throws StatementError naming the element.
Statement readCamt(const std::string& utf8, const std::string& account = {});

}  // namespace ksd
