#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_files.hpp"

namespace ksd {

// The names one save touches in the data directory.
struct SaveNames {
  std::string kto;         // NAME.KTO, the file
  std::string old;         // NAME.OLD, the previous version
  std::string backupTemp;  // NAME.$OL, the copy that becomes NAME.OLD
};
SaveNames saveNames(const std::string& dataDirectory, const std::string& name);

// Where the account file NAME.KTO of a folder lives: the folder and name
// themselves, or, when NAME.KTO is a symbolic link to a file, the folder and
// name (without extension) of the file it leads to. A save writes there, so
// that the link stays and what it points to is updated, and the lock is
// taken there, so that every way to one file meets the same lock.
struct FileBase {
  std::string folder, name;
};
FileBase finalFileOf(DosFiles& files, const std::string& folder, const std::string& name);

// Runs one step of the save; false means it failed and was given up.
using SaveStep = std::function<bool(const std::function<void()>&)>;

// Puts `bytes` in place as NAME.KTO with the previous NAME.KTO as NAME.OLD
// (or no NAME.OLD when there was no NAME.KTO). The new file (under a
// temporary name of its own, with the old file's permissions) and the copy of
// the old one are written and synced first; renames,
// which replace their target at once, then put them in place. So NAME.KTO
// always holds the old or the new complete file, whatever step fails or
// wherever the machine stops. Returns false when a step before the new file
// is in place failed; the temporary files are then removed.
bool replaceKeepingBackup(DosFiles& files, const SaveNames& names, std::string_view bytes,
                          const SaveStep& step);

// A step runner that lets every error through.
bool runPlainStep(const std::function<void()>& call);

}  // namespace ksd
