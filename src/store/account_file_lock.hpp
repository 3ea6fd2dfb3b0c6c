#pragma once
#include <string>

#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"

namespace ksd {

// The lock of NAME.KTO in a data directory: NAME.LCK beside the file the
// name finally means (a symbolic link's target), with that file's
// permissions. Every session or command that may write the file takes it
// first; reading (check, export) needs none. Only a lock that is held lets
// the file be written: held by another, or Unavailable (see
// FileLock::Problem), the file is only looked at. A drive that is not there
// gives a lock in State::None; loading reports the drive.
FileLock lockAccountFile(DosFiles& files, const std::string& dataDirectory,
                         const std::string& name);

// Why a lock is Unavailable, for the screen (code page 437), and in the same
// words in UTF-8 for a command's message.
std::string lockProblemText(FileLock::Problem problem);
std::string lockProblemWords(FileLock::Problem problem);

}  // namespace ksd
