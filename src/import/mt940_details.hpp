#pragma once
#include <string>

#include "import/statement.hpp"

namespace ksd {

// Fills a line's counterparty and purpose from the text of its :86: field:
// the German structure (a business code, then ?NN subfields, the SEPA
// purpose after "SVWZ+", the other tags references), the Dutch one
// (/NAME/…/REMI/…), or plain text.
void readMt940Details(const std::string& text, StatementLine& line);

}  // namespace ksd
