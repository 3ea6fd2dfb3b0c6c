#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_arguments.hpp"
#include "app/command_file.hpp"

namespace ksd {

// One option of a command: its name without "--" and the value it takes as
// the usage line shows it. A choice lists its values between '|'; a number
// is a whole number from 0 to 1000000.
struct CommandOption {
  enum class Kind { Flag, Text, Number, Choice };
  std::string_view name;
  Kind kind = Kind::Flag;
  std::string_view value;  // empty for a flag
  bool required = false;
};

struct ExitStatus {
  int status;
  std::string_view meaning;
};

// One command: `kassando NAME FILE.KTO [OPERANDS] OPTIONS`. The launcher, the
// argument reader, --help and the man page's test read this table.
struct CommandEntry {
  std::string_view name;
  std::string_view operands;  // after FILE.KTO, e.g. "AUSZUG..." (one or more); empty: none
  std::vector<CommandOption> options;
  std::vector<std::string_view> help;  // what it does, as lines of --help
  std::vector<ExitStatus> exits;
  int (*run)(const CommandArguments&, const CommandSetting&, std::ostream& out, std::ostream& err);
  std::string (*moreHelp)() = nullptr;  // further --help lines made at run time
};

// Every command, in the order --help lists them.
std::span<const CommandEntry> commands();
const CommandEntry* findCommand(std::string_view name);

// "import DATEI.KTO --account N AUSZUG... [--format camt|mt940|csv|auto] ...".
std::string usageOf(const CommandEntry& command);

// Reads a command's words (the command's name first). The account file is a
// name ending in .KTO, or a name without an extension for the NAME.KTO that
// exists in `files`. Throws std::invalid_argument with the message for the user.
CommandArguments readCommandArguments(const CommandEntry& command,
                                      const std::vector<std::string>& words,
                                      DosFiles& files = hostCommandFiles());

// Runs the command the first word names: 2 with the usage for words it
// cannot read, else the command's own exit status.
int runCommand(const std::vector<std::string>& words, const CommandSetting& setting,
               std::ostream& out, std::ostream& err);

// The usage lines of every command, for the top of --help.
std::string commandUsageLines();
// What every command does and its exit status, for --help.
std::string commandsHelp();

}  // namespace ksd
