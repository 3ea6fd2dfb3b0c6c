#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace ksd {

// `kassando check FILE.KTO [--password-fd N]`: reads an account file without
// the screen and says whether it is sound. 0 sound, 1 not, 2 usage.
int checkCommand(const std::vector<std::string>& args, const std::string& codingText,
                 std::ostream& out, std::ostream& err);

// `kassando export FILE.KTO --format csv|csv-de|journal|hledger [--account N]
// [--password-fd N]`:
// every booking of the file on standard output, as UTF-8.
int exportCommand(const std::vector<std::string>& args, const std::string& codingText,
                  std::ostream& out, std::ostream& err);

}  // namespace ksd
