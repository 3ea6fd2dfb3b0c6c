#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/dos_files.hpp"

namespace ksd {

// The few host facts the launcher needs, kept here so that no layer above the
// platform touches the host directly.
std::map<std::string, std::string> hostEnvironment();
// The process's current folder; empty when it cannot be told.
std::string hostCurrentDirectory();
// Creates a host folder and its parents; false on failure.
bool ensureHostFolder(const std::string& path);
bool hostFileExists(const std::string& path);
bool hostFolderExists(const std::string& path);
// Whether the name is a symbolic link (to anything, or dangling).
bool hostIsLink(const std::string& path);
// writeFileAtomically for a host path; false when it failed.
bool writeHostFileAtomically(const std::string& path, const std::string& bytes,
                             Durability durability = Durability::Synced);
// Opens those of descriptors 0, 1 and 2 that are closed on /dev/null, so that
// no file the program opens later takes their place and receives screen
// output; the result tells which were closed (bit n for descriptor n).
int openClosedStandardDescriptors();
// Flushes and closes standard output; false when anything written to it
// was lost (a full disk, a closed pipe).
bool closeStandardOutput();
// No core dump for the rest of the run: one would hold a coding key.
void forbidCoreDumps();
// Removes a host file; true when it is gone.
bool removeHostFile(const std::string& path);

}  // namespace ksd

namespace ksd {

// A line read from a file descriptor (the password of a coded file given to
// a command), without its line end; false when nothing could be read.
bool readLineFromFd(int fd, std::string& line);
// The same with the reason when no line came: at most one line of at most
// kMaxLineFromFd bytes is taken.
inline constexpr size_t kMaxLineFromFd = 1024;
enum class LineRead { Read, Empty, Closed, TooLong };
LineRead readLimitedLine(int fd, std::string& line);
// Asks on the controlling terminal without echo; false without a terminal.
bool readSecretFromTerminal(const std::string& prompt, std::string& secret);
// Asks on the controlling terminal; false without a terminal.
bool readLineFromTerminal(const std::string& prompt, std::string& line);

}  // namespace ksd
