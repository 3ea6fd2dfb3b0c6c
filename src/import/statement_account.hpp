#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "import/statement.hpp"

namespace ksd {

// An account as a file writes it, without blanks, upper case.
std::string normalAccount(std::string_view text);

// The IBAN among a record's fields, or the number after "Konto:" or
// "Kontonummer:"; empty when there is none.
std::string accountIn(const std::vector<std::string>& fields);

// Of the accounts a file holds statements of (in the file's order, each
// once), the one to read: the only one, or the one `wanted` names (the whole
// IBAN or account number, or the number it ends with). Throws StatementError
// listing the accounts when there are several and `wanted` names none of
// them or more than one.
std::string chosenAccount(const std::vector<std::string>& accounts, const std::string& wanted);

// Keeps the lines of the account chosen among the accounts of the lines
// (`accounts[i]` names the account of `s.lines[i]`; empty: no column says).
void keepAccountLines(Statement& s, const std::vector<std::string>& accounts,
                      const std::string& wanted);

// One statement of the statements a file holds (each with its `account`):
// those of the chosen account, their lines in the file's order, the opening
// balance of the first and the closing balance of each.
Statement joinedStatements(std::vector<Statement> parts, const std::string& wanted);

}  // namespace ksd
