#pragma once
#include <iosfwd>
#include <optional>
#include <string_view>

#include "model/run_state.hpp"

namespace ksd {

// What `kassando export` writes for other programs.
enum class ExportFormat {
  Csv,      // one row per ledger line, for scripts
  CsvDe,    // the same rows for a spreadsheet in a German locale
  Journal,  // a plain-text accounting journal both hledger and ledger read
  Hledger,  // that journal with the periodic rules only hledger can express
};

// The names of --format, as the usage line lists them.
inline constexpr std::string_view kExportFormatNames = "csv|csv-de|journal|hledger";

std::optional<ExportFormat> exportFormatNamed(std::string_view name);

// The ledger lines of account `account` (1-based), or of all accounts for 0,
// in UTF-8.
void writeExport(const RunState& s, int account, ExportFormat format, std::ostream& out);

}  // namespace ksd
