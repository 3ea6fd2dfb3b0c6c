#pragma once
#include <iosfwd>

#include "app/command_arguments.hpp"

namespace ksd {

// `kassando check FILE.KTO`: reads an account file without the screen and
// says whether it is sound. 0 sound, 1 not.
int checkCommand(const CommandArguments& arguments, const CommandSetting& setting,
                 std::ostream& out, std::ostream& err);

// `kassando export FILE.KTO --format csv|csv-de|journal|hledger [--account N]`:
// every booking of the file on standard output, as UTF-8.
int exportCommand(const CommandArguments& arguments, const CommandSetting& setting,
                  std::ostream& out, std::ostream& err);

}  // namespace ksd
