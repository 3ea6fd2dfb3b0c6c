/*
 * Parses terminal attribute codes into character set selections and SGR parameters, then merges
 * several into one sequence, or sends all of them unchanged if one does not parse.
 */
#include "platform/terminal/attribute_codes.hpp"

#include <cctype>
#include <string_view>
#include <utility>

namespace ksd {

AttributeCode attributeCode(std::string code) {
  AttributeCode split;
  std::string_view rest = code;
  while (!rest.empty()) {
    if (rest[0] == '\x0f') {
      split.charsets += rest[0];
      rest.remove_prefix(1);
    } else if (rest.size() >= 3 && rest.substr(0, 2) == "\x1b(") {
      split.charsets += rest.substr(0, 3);
      rest.remove_prefix(3);
    } else if (rest.substr(0, 2) == "\x1b[") {
      size_t end = 2;
      while (end < rest.size() &&
             (std::isdigit(static_cast<unsigned char>(rest[end])) || rest[end] == ';'))
        ++end;
      if (end == rest.size() || rest[end] != 'm') break;
      std::string_view params = rest.substr(2, end - 2);
      if (!split.params.empty()) split.params += ';';
      // An empty list means 0; written out, it still resets when 33 follows, as "0;33".
      split.params += params.empty() ? std::string_view("0") : params;
      rest.remove_prefix(end + 1);
    } else {
      break;
    }
  }
  split.joinable = rest.empty();
  // Moved only now, because rest is a view into code.
  split.asItIs = std::move(code);
  return split;
}

void AttributeSequence::add(const AttributeCode& code) {
  asTheyAre_ += code.asItIs;
  // One unjoinable code settles it for the whole sequence; asTheyAre_ already holds the earlier
  // codes, so none is lost.
  joinable_ = joinable_ && code.joinable;
  if (!joinable_) return;
  charsets_ += code.charsets;
  if (code.params.empty()) return;
  if (!params_.empty()) params_ += ';';
  params_ += code.params;
}

void AttributeSequence::appendTo(std::string& out) const {
  if (!joinable_) {
    out += asTheyAre_;
    return;
  }
  out += charsets_;
  if (params_.empty()) return;
  // A lone reset goes out in its shorter form, one byte less than "\x1b[0m".
  if (params_ == "0") {
    out += "\x1b[m";
    return;
  }
  out += "\x1b[";
  out += params_;
  out += 'm';
}

}  // namespace ksd
