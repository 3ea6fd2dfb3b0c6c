#pragma once
#include <string>

namespace ksd {

inline constexpr const char* kMainProfileName = "KSD-PRT.INI";

// The main printer profile written on first start: a plain printer that
// needs no control sequences, with line type 0.
std::string plainPrinterProfileBytes();

}  // namespace ksd
