#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ksd {

// Reads the words of a command line from `from` on: `--name value`,
// `--name=value` and the flag `--name` (matched exactly: a flag takes no
// value and an unknown name swallows nothing), every other word an operand.
// takesValue says whether an option takes a value, nullopt for an unknown
// name; onOperand returns false to stop there. Returns the index it stopped
// at. Throws std::invalid_argument with the message for the user.
size_t readOptionWords(
    const std::vector<std::string>& args, size_t from,
    const std::function<std::optional<bool>(std::string_view name)>& takesValue,
    const std::function<void(std::string_view name, const std::string& value)>& onOption,
    const std::function<bool(const std::string& operand)>& onOperand);

}  // namespace ksd
