#pragma once
#include <string>

#include "import/statement.hpp"

namespace ksd {

// A SWIFT MT940 file (one or more statements, each from :20:) from its
// UTF-8 text: the :61: lines dated by their entry date, with their :86:
// details, the currency of :60F:/:60M:, each statement's closing balance.
// Statements of several accounts (:25:) are refused unless `account` names
// the one to read. Throws StatementError naming the line.
Statement readMt940(const std::string& utf8, const std::string& account = {});

}  // namespace ksd
