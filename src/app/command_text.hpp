#pragma once
#include <cstdint>
#include <string>

namespace ksd {

// Texts shared by the commands that write for other programs.

// An amount in units of 1/scale with a decimal point ("-4.50", "120").
std::string amountText(int64_t units, int scale);

// A count and its noun: "1 Konto", "3 Konten".
std::string countText(int count, const char* one, const char* many);
std::string accountCountText(int accounts);

}  // namespace ksd
