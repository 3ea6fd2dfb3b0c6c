#pragma once
#include <iosfwd>

#include "app/command_arguments.hpp"

namespace ksd {

// `kassando encrypt FILE.KTO [--password-fd N]`: turns a plain or coded file
// into the strong form in place; `kassando decrypt FILE.KTO [--password-fd N]`
// turns a strong file into a plain one. Both go through the save of the
// program (NAME.OLD, the dated backup) under the file's lock. The passwords
// come from the descriptor, one a line (a coded file's first, then the new
// one), or from the terminal, where a new one is asked twice.
// 0 converted, 1 refused.
int encryptCommand(const CommandArguments& arguments, const CommandSetting& setting,
                   std::ostream& out, std::ostream& err);
int decryptCommand(const CommandArguments& arguments, const CommandSetting& setting,
                   std::ostream& out, std::ostream& err);

}  // namespace ksd
