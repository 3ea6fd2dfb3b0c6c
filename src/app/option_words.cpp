/*
 * Splits command-line words into options and operands and hands each to the caller's functions,
 * which alone know the option names.
 */
#include "app/option_words.hpp"

#include <stdexcept>

namespace ksd {

size_t readOptionWords(
    const std::vector<std::string>& args, size_t from,
    const std::function<std::optional<bool>(std::string_view name)>& takesValue,
    const std::function<void(std::string_view name, const std::string& value)>& onOption,
    const std::function<bool(const std::string& operand)>& onOperand) {
  size_t i = from;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      if (!onOperand(a)) break;
      continue;
    }
    std::string name = a.substr(2), value;
    // The first '=' separates name and value, so `--keys=a=b` gives the value "a=b".
    const auto eq = name.find('=');
    if (eq != std::string::npos) name = name.substr(0, eq);
    const std::optional<bool> withValue = takesValue(name);
    if (!withValue || (!*withValue && eq != std::string::npos))
      throw std::invalid_argument("unbekannte Option " + a);
    if (eq != std::string::npos) {
      value = a.substr(2 + eq + 1);
    } else if (*withValue) {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " braucht einen Wert");
      // The next word is taken as it is, even if it starts with "--".
      value = args[++i];
    }
    onOption(name, value);
  }
  // Either the index of the refused operand or args.size().
  return i;
}

}  // namespace ksd
