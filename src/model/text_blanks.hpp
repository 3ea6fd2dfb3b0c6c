#pragma once
#include <string_view>

namespace ksd {

// The blank of typed fields and of the program's files.
inline constexpr std::string_view kBlank = " ";

// The text without the blanks at its start and end; `blanks` names the
// characters that count as blanks. A view into `text`.
std::string_view trimBlanks(std::string_view text, std::string_view blanks = kBlank);
std::string_view withoutLeadingBlanks(std::string_view text, std::string_view blanks = kBlank);
std::string_view withoutTrailingBlanks(std::string_view text, std::string_view blanks = kBlank);

}  // namespace ksd
