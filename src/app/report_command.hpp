#pragma once
#include <iosfwd>

#include "app/command_arguments.hpp"

namespace ksd {

// `kassando report FILE.KTO [--month MM.YYYY | --year YYYY] [--account N]
// [--format text|csv|csv-de|pdf] [--password-fd N] [--today DD.MM.YY]`: the
// overview by key of the screen (the working month unless told otherwise),
// with the budgets of NAME.BUD and the balance ahead, on standard output.
// The file is read as the opening would book its due entries, and never
// written. 0 written, 1 refused, 2 bad usage.
int reportCommand(const CommandArguments& arguments, const CommandSetting& setting,
                  std::ostream& out, std::ostream& err);

}  // namespace ksd
