#pragma once
#include <string>

#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"

namespace ksd {

// The lock of NAME.KTO in a data directory (NAME.LCK beside it, with the
// file's permissions). Every session or command that may write the file
// takes it first; reading (check, export) needs none. A folder where no lock
// can be made gives an Unavailable lock, and the work goes on without one.
FileLock lockAccountFile(DosFiles& files, const std::string& dataDirectory,
                         const std::string& name);

}  // namespace ksd
