#pragma once
#include <string>

#include "import/statement.hpp"

namespace ksd {

// A SWIFT MT940 statement (one or more messages) from its UTF-8 text: the
// :61: lines with their :86: details in the German structure (?20..?29
// purpose, ?32/?33 name), the currency of :60F:/:60M:, the closing balance
// of the last :62F:. Throws StatementError naming the line.
Statement readMt940(const std::string& utf8);

}  // namespace ksd
