#pragma once
#include <string>
#include <vector>

#include "import/bank_profile.hpp"
#include "import/statement.hpp"

namespace ksd {

// A CSV export of German online banking from its UTF-8 text: the header
// record (the first that holds every column of a profile; banks put lines of
// their own before it) picks the profile, the separator is ';' or ','. The
// balance lines around the list ("Kontostand vom …", "Endsaldo") or a
// balance column give the closing balance; the lines the profile calls
// pending are read as such. Throws StatementError naming the line of a row
// that cannot be read, unless the options say to leave such rows out.
Statement readBankCsv(const std::string& utf8, const std::vector<BankProfile>& profiles,
                      std::string& profileUsed, const StatementOptions& options = {});

}  // namespace ksd
