/*
 * Each pass replaces one comma and one quote, so n quotes let n + 1 commas change.
 */
#include "ui/toolkit.hpp"

namespace ksd {

std::string sanitizeText(std::string_view text) {
  std::string s(text);
  for (;;) {
    auto comma = s.find(',');
    if (comma != std::string::npos) s[comma] = '.';
    auto quote = s.find('"');
    if (quote == std::string::npos) return s;
    s[quote] = '\'';
  }
}

}  // namespace ksd
