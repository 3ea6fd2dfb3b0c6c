#include "model/text_blanks.hpp"

namespace ksd {

std::string_view withoutLeadingBlanks(std::string_view text, std::string_view blanks) {
  const size_t first = text.find_first_not_of(blanks);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view withoutTrailingBlanks(std::string_view text, std::string_view blanks) {
  const size_t last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view trimBlanks(std::string_view text, std::string_view blanks) {
  return withoutTrailingBlanks(withoutLeadingBlanks(text, blanks), blanks);
}

}  // namespace ksd
