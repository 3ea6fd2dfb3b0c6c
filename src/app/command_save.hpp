#pragma once
#include <string>

#include "model/run_state.hpp"
#include "platform/file_lock.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// Folder and upper-case name without ".KTO" of a host path, as a session
// names the file, so that the lock and the backups are the ones a session
// uses.
struct FolderAndName {
  std::string folder, name;
};
FolderAndName splitCommandPath(const std::string& path);

// The lock a session takes on the account file at a host path; a command
// that writes the file takes it before it reads the file.
FileLock lockFileForCommand(const std::string& path);

// What writing a command's tables back came to: saved, or the reason
// nothing was written.
struct CommandSave {
  bool saved = false;
  std::string reason;  // when not saved
};

// Writes a command's tables back to the account file at a host path through
// the program's atomic save (the previous version becomes NAME.OLD). The
// header keeps the file's date, since the command booked nothing that fell
// due since; a file loaded with a password is coded again under it, and
// with a strong key sealed again with it.
CommandSave saveFileForCommand(const std::string& path, const RunState& state,
                               const std::string& password, const StrongKey* strongKey = nullptr);

}  // namespace ksd
