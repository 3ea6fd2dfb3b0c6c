#pragma once
#include <string>

#include "app/command_file.hpp"
#include "model/run_state.hpp"
#include "platform/file_lock.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// The lock a session takes on the account file at a host path; a command
// that writes the file takes it before it reads the file.
FileLock lockFileForCommand(const std::string& path, DosFiles& files = hostCommandFiles());
// Why a command may not write the file at `path` under that lock, its
// message ending in `consequence` where the lock file cannot be used; empty
// when the lock is held.
std::string lockRefusal(const FileLock& lock, const std::string& path,
                        const std::string& consequence);

// What writing a command's tables back came to: saved, or the reason
// nothing was written.
struct CommandSave {
  bool saved = false;
  std::string reason;   // when not saved
  std::string warning;  // saved, but something to tell
};

// Writes a command's tables (as loadFileForCommand read them, so that a file
// changed on disk since is left alone) back to the account file at a host
// path through the store's save: the previous version becomes NAME.OLD and
// is kept in backup/ under its date; the header takes the working date. A
// file loaded with a password is coded again under it; with a strong key it
// is sealed with it.
CommandSave saveFileForCommand(const std::string& path, const RunState& state,
                               const std::string& password, const StrongKey* strongKey = nullptr,
                               DosFiles& files = hostCommandFiles());

}  // namespace ksd
