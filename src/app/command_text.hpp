#pragma once
#include <cstdint>
#include <string>

namespace ksd {

// Texts shared by the commands that write for other programs.

// An amount in units of 1/scale with a decimal point ("-4.50", "120").
std::string amountText(int64_t units, int scale);

}  // namespace ksd
