#pragma once
#include <string>

#include "platform/dos_files.hpp"
#include "store/strong_file.hpp"

namespace ksd {

// A file saved in the strong form for the first time still has its earlier
// versions beside it: NAME.OLD, the dated backups and its budgets, in the
// clear. Each plain one is sealed in place with the file's key, so that
// nothing of it stays readable; a coded one, whose password may be another,
// stays as it is. Call it after the save, when NAME.OLD is the version it replaced.
// Returns how many were left coded. Errors are raised (RunError).
int sealEarlierVersions(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                        const StrongKey& key);

}  // namespace ksd
