#pragma once
#include <string>
#include <string_view>

namespace ksd {

// The longest booking text the entry dialog takes.
inline constexpr size_t kImportTextLength = 29;

// UTF-8 in code page 437: a character the code page lacks as the C library
// transliterates it (€ as EUR), else '?'. Control characters become blanks.
std::string toCp437(std::string_view utf8);

// A booking text from UTF-8 through the rules of a typed text: code page 437,
// runs of blanks made one, sanitizeText, no '#' at either end (that would
// make it half of a linked transfer), at most kImportTextLength characters.
std::string bookingTextOf(std::string_view utf8);

}  // namespace ksd
