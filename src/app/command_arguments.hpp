#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// What every command gets from the launcher besides its words.
struct CommandSetting {
  std::string codingText;
  std::string mainDirectory;  // where the default rules file lives
  std::string today;          // tt.mm.jj: the launcher's --today; empty for the system date
  // Asks the user a question on the terminal; false without a terminal.
  std::function<bool(const std::string& prompt, std::string& answer)> ask;
  // Asks for a password on the terminal without echo; false without a terminal.
  std::function<bool(const std::string& prompt, std::string& secret)> askSecret;
  StrongParameters strongCost;  // of the key of a file encrypt makes strong
  // Every file a command reads or writes goes through these, by DOS names
  // from the current folder; the date comes from the clock. runCommand gives
  // the host's when none are set.
  DosFiles* files = nullptr;
  Clock* clock = nullptr;
};

// The exit status of a command whose output did not reach its reader; the
// commands use 0 to 2 for their own results.
constexpr int kOutputLost = 3;

// A command's words as its table entry reads them.
struct CommandArguments {
  std::string file;                   // the account file, a NAME.KTO that the words named
  std::vector<std::string> operands;  // the words after it that are no options
  std::map<std::string, std::string, std::less<>> options;  // given: name -> value ("" a flag)

  bool has(std::string_view name) const { return options.find(name) != options.end(); }
  // The value of an option, empty when it was not given.
  std::string text(std::string_view name) const {
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
  }
  // The value of a number option (the reader checked it), nullopt when not given.
  std::optional<int> number(std::string_view name) const;
};

}  // namespace ksd
