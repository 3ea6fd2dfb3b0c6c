#pragma once
#include <string>
#include <vector>

#include "import/bank_profile.hpp"
#include "import/statement.hpp"

namespace ksd {

// A CSV export of German online banking from its UTF-8 text: the header line
// (the first line that holds every column of a profile; banks put lines of
// their own before it) picks the profile unless one is given, the separator
// is ';' or ',', amounts have a decimal comma, dates are dd.mm.yyyy or
// dd.mm.yy. Throws StatementError naming the line.
Statement readBankCsv(const std::string& utf8, const std::vector<BankProfile>& profiles,
                      std::string& profileUsed);

}  // namespace ksd
