#pragma once
#include <string>
#include <vector>

namespace ksd {

// The attribute codes (SGR) `codes` in one sequence where they allow it:
// "\e[33m" and "\e[44m" become "\e[33;44m", a normal "\e(B\e[m" before them
// "\e(B\e[0;33;44m". The character set selections a normal may carry (ESC (
// B, SI) go first, as attributes do not touch them. Codes of another form
// are sent as they are.
std::string joinedAttributeCodes(const std::vector<std::string>& codes);

}  // namespace ksd
