#pragma once
#include <string_view>

namespace ksd {

// The blank of typed fields and of the program's files.
inline constexpr std::string_view kBlank = " ";

namespace detail {
// A plain loop over the few blanks, inline: find_first_not_of asks memchr
// about the set for every character, which costs more than the file
// reader's short fields.
inline bool isOneOf(char c, std::string_view blanks) {
  for (char b : blanks)
    if (b == c) return true;
  return false;
}
}  // namespace detail

// The text without the blanks at its start and end; `blanks` names the
// characters that count as blanks. A view into `text`.
inline std::string_view withoutLeadingBlanks(std::string_view text,
                                             std::string_view blanks = kBlank) {
  size_t first = 0;
  while (first < text.size() && detail::isOneOf(text[first], blanks)) ++first;
  return first == text.size() ? std::string_view() : text.substr(first);
}
inline std::string_view withoutTrailingBlanks(std::string_view text,
                                              std::string_view blanks = kBlank) {
  size_t end = text.size();
  while (end > 0 && detail::isOneOf(text[end - 1], blanks)) --end;
  return end == 0 ? std::string_view() : text.substr(0, end);
}
inline std::string_view trimBlanks(std::string_view text, std::string_view blanks = kBlank) {
  return withoutTrailingBlanks(withoutLeadingBlanks(text, blanks), blanks);
}

}  // namespace ksd
