#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "model/run_state.hpp"
#include "platform/dos_files.hpp"
#include "store/account_file_reader.hpp"
#include "store/password_coding.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// An account file read for a command: tables large enough for any file the
// program can hold, whether the file is coded and, when it was asked to be
// kept, the password a save codes it under again.
struct CommandFile {
  RunState state;
  bool coded = false;
  std::string password;
  std::shared_ptr<const StrongKey> strongKey;  // a strong file's, for a save
  std::optional<CodingKey> codingKey;          // a coded file's, for its budgets
};

// What reading a file for a command came to: the file, or the reason it
// cannot be read, as the command tells it.
class CommandLoad {
 public:
  explicit CommandLoad(CommandFile file) : content_(std::move(file)) {}
  static CommandLoad refused(std::string reason) { return CommandLoad(std::move(reason)); }

  bool loaded() const { return std::holds_alternative<CommandFile>(content_); }
  // Only when loaded().
  CommandFile& file() { return std::get<CommandFile>(content_); }
  // Only when not loaded().
  const std::string& reason() const { return std::get<std::string>(content_); }

 private:
  explicit CommandLoad(std::string reason) : content_(std::move(reason)) {}
  std::variant<CommandFile, std::string> content_;
};

// Folder and upper-case name without ".KTO" of an account file's host path,
// as a session names the file, so that the lock, the save and the backups
// are the ones a session uses.
struct CommandFileName {
  std::string folder, name;
};
CommandFileName commandFileName(const std::string& path);

// The host's files as the commands name them: DOS names (code page 437,
// matched in any case) from the current folder.
DosFiles& hostCommandFiles();

enum class KeepPassword { No, Yes };

// Reads the account file at a host path (its folder becomes the tables' data
// directory, its size and checksum the opened file's); the password of a coded
// or strong file comes from the file descriptor or, without one, from the
// terminal. A command that looks at no booking text leaves them out.
CommandLoad loadFileForCommand(const std::string& path, std::optional<int> passwordFd,
                               const std::string& codingText, KeepPassword keep = KeepPassword::No,
                               DosFiles& files = hostCommandFiles(),
                               BookingTexts texts = BookingTexts::Kept);

// The whole file at a host path, or false when it cannot be read; a file
// larger than `maxBytes` is not read (FileTooLarge).
bool readCommandFile(DosFiles& files, const std::string& path, std::string& bytes,
                     uint64_t maxBytes);

}  // namespace ksd
