#pragma once
#include <string>
#include <string_view>

#include "model/date.hpp"
#include "ui/run.hpp"

namespace ksd {

// The date field on `row`: asks until the typed date, completed against
// defaultDate, passes the rule; after a refusal the help box (5, or 6 for
// AfterWorkingDate) stays on screen during the next attempt. Echoes the date
// on row 23 and returns it as tt.mm.jj.
std::string enterDate(Run& run, DateRule rule, int row, std::string_view defaultDate);

}  // namespace ksd
