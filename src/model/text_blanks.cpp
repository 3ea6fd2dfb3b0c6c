#include "model/text_blanks.hpp"

namespace ksd {
namespace {

// A plain loop over the few blanks: find_first_not_of asks memchr about the
// set for every character, which costs more than the file reader's fields.
bool isOneOf(char c, std::string_view blanks) {
  for (char b : blanks)
    if (b == c) return true;
  return false;
}

}  // namespace

std::string_view withoutLeadingBlanks(std::string_view text, std::string_view blanks) {
  size_t first = 0;
  while (first < text.size() && isOneOf(text[first], blanks)) ++first;
  return first == text.size() ? std::string_view() : text.substr(first);
}

std::string_view withoutTrailingBlanks(std::string_view text, std::string_view blanks) {
  size_t end = text.size();
  while (end > 0 && isOneOf(text[end - 1], blanks)) --end;
  return end == 0 ? std::string_view() : text.substr(0, end);
}

std::string_view trimBlanks(std::string_view text, std::string_view blanks) {
  return withoutTrailingBlanks(withoutLeadingBlanks(text, blanks), blanks);
}

}  // namespace ksd
