#pragma once
#include <string>

#include "ui/run.hpp"

namespace ksd {

inline constexpr int kHeadingLength = 35;

// Asks on row 25 for the heading of a printout: at most 35 characters,
// cleaned by sanitizeText, and without any comma. May be empty.
std::string headingInput(Run& run);

}  // namespace ksd
