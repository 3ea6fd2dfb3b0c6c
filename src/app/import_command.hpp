#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ksd {

struct ImportSetting {
  std::string codingText;
  std::string mainDirectory;  // where the default rules file lives
  std::string today;          // tt.mm.jj: the launcher's --today; empty for the system date
  // Asks the user a question on the terminal; false without a terminal.
  std::function<bool(const std::string& prompt, std::string& answer)> ask;
};

// `kassando import FILE.KTO --account N STATEMENT... [--format camt|mt940|csv|auto]
// [--profile NAME|--profile-file F] [--rules F] [--dry-run] [--yes]
// [--password-fd N] [--today DD.MM.YY]`: books the new lines of bank
// statements into one account. 0 imported (or nothing new), 1 refused,
// 2 bad input.
int importCommand(const std::vector<std::string>& args, const ImportSetting& setting,
                  std::ostream& out, std::ostream& err);

}  // namespace ksd
