#pragma once
#include <string>

#include "import/statement.hpp"

namespace ksd {

// An ISO 20022 bank-to-customer statement (camt.053) or account report
// (camt.052) of any version, from its UTF-8 text: every entry with its
// booking date, signed amount, currency, counterparty (the creditor of a
// debit, the debtor of a credit) and purpose; the booked closing balance
// (CLBD). Throws StatementError naming the element.
Statement readCamt(const std::string& utf8);

}  // namespace ksd
