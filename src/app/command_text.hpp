#pragma once
#include <cstdint>
#include <string>

namespace ksd {

// Texts shared by the commands that write for other programs.

// An amount in units of 1/scale with a decimal point ("-4.50", "120").
std::string amountText(int64_t units, int scale);

// ISO date of a date text; a day beyond the month (standing orders keep
// their day, so 31.04. occurs) is moved to the month's last day.
std::string isoDate(const std::string& date);

}  // namespace ksd
