#pragma once
#include <string>
#include <vector>

#include "import/bank_profile.hpp"
#include "import/statement.hpp"

namespace ksd {

enum class StatementFormat { Auto, Camt, Mt940, Csv };

// Reads one statement file's bytes in the given format (Auto: XML is CAMT,
// a ":20:" field MT940, anything else CSV). `profiles` are the CSV profiles
// to choose from; `note` receives what was recognised. The bytes are taken
// over, so that a large file is held once. Throws StatementError.
Statement readStatement(std::string bytes, StatementFormat format,
                        const std::vector<BankProfile>& profiles, std::string& note,
                        const StatementOptions& options = {});

}  // namespace ksd
