#pragma once
#include <iosfwd>

#include "app/command_arguments.hpp"

namespace ksd {

// `kassando import FILE.KTO --account N STATEMENT...`: books the new lines of
// bank statements into one account. 0 imported (or nothing new), 1 refused,
// 2 bad input.
int importCommand(const CommandArguments& arguments, const CommandSetting& setting,
                  std::ostream& out, std::ostream& err);

}  // namespace ksd
