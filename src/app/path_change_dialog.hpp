#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

// F4 on the file selection screen: asks for a drive and path until one holds
// account files, then makes it the dataDirectory and returns true (the run
// restarts). ESC, or an empty input while the main directory holds no account
// file, leaves without a change and returns false.
bool changePath(Run& run);

// The typed path as a directory: upper case, a lone drive letter gets ":",
// and anything longer than one character ends in a backslash. Empty stays
// empty.
std::string directoryFromInput(const std::string& input);

}  // namespace ksd
