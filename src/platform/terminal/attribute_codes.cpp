#include "platform/terminal/attribute_codes.hpp"

#include <cctype>
#include <string_view>

namespace ksd {
namespace {

// Splits a code into its character set selections and its SGR parameters;
// false for any other content.
bool splitCode(std::string_view code, std::string& charsets, std::vector<std::string>& params) {
  size_t i = 0;
  while (i < code.size()) {
    if (code[i] == '\x0f') {
      charsets += code[i++];
    } else if (code.substr(i, 2) == "\x1b(" && i + 2 < code.size()) {
      charsets += code.substr(i, 3);
      i += 3;
    } else if (code.substr(i, 2) == "\x1b[") {
      size_t end = i + 2;
      while (end < code.size() &&
             (std::isdigit(static_cast<unsigned char>(code[end])) || code[end] == ';'))
        ++end;
      if (end == code.size() || code[end] != 'm') return false;
      std::string_view list = code.substr(i + 2, end - i - 2);
      while (true) {
        const size_t semicolon = list.find(';');
        std::string_view param = list.substr(0, semicolon);
        params.emplace_back(param.empty() ? "0" : param);
        if (semicolon == std::string_view::npos) break;
        list.remove_prefix(semicolon + 1);
      }
      i = end + 1;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string joinedAttributeCodes(const std::vector<std::string>& codes) {
  std::string charsets;
  std::vector<std::string> params;
  for (const std::string& code : codes) {
    if (!splitCode(code, charsets, params)) {
      std::string asTheyAre;
      for (const std::string& c : codes) asTheyAre += c;
      return asTheyAre;
    }
  }
  if (params.empty()) return charsets;
  if (params.size() == 1 && params[0] == "0") return charsets + "\x1b[m";
  std::string out = charsets + "\x1b[";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += params[i];
  }
  return out + 'm';
}

}  // namespace ksd
