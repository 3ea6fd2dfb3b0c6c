#pragma once
#include <string>

#include "platform/dos_files.hpp"

namespace ksd {

// The dated backups of an account file: every save keeps the version it
// replaced as backup/NAME-YYYYMMDD-HHMMSS.KTO in the data directory (the
// time that version was written; same bytes, coding and permissions), so
// that a mistake noticed a week later can still be undone from disk. A
// further version of the same second is NAME-YYYYMMDD-HHMMSS-2.KTO, -3 and
// so on.
inline constexpr int kKeptBackups = 20;
inline constexpr const char* kBackupFolder = "backup";

// backup\ must be a folder of the user's own, not a link: else nothing is
// written there (RunError 75).
// Gives the replaced version, now NAME.OLD, its dated name and removes the
// oldest backups of NAME beyond kKeptBackups (by time, then count). Errors are raised (RunError).
void keepDatedBackup(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                     const std::string& stamp);

// What a save or a journal write that was stopped (a kill, a power cut)
// leaves of NAME: a NAME.$OL becomes NAME.OLD unless it holds what NAME.KTO
// holds (the new file never came in place), and this program's temporary
// files of NAME go. Call it only while holding the file's lock; errors are
// ignored (the next opening tries again).
void tidyLeftovers(DosFiles& files, const std::string& dataDirectory, const std::string& name);

}  // namespace ksd
