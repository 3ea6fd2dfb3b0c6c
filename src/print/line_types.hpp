#pragma once
#include <array>
#include <string>

namespace ksd {

// The three line types a user can choose for the frame lines of printed
// lists, and the five line characters 21..25 each one stands for.
inline constexpr int kLineTypeCount = 3;

// The characters of line type 0, 1 or 2 (code page 437); any other number
// gives line type 0, the characters a profile falls back to.
std::array<std::string, 5> lineCharactersOf(int lineType);

}  // namespace ksd
