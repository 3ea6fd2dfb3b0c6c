#include "store/backup_files.hpp"

#include <algorithm>
#include <vector>

#include "platform/run_error.hpp"
#include "store/file_replacement.hpp"

namespace ksd {

void keepDatedBackup(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                     const std::string& stamp) {
  const std::string folder = dataDirectory + kBackupFolder;
  files.makeFolder(folder);
  const std::string prefix = folder + "\\";
  files.duplicate(saveNames(dataDirectory, name).old, prefix + name + "-" + stamp + ".KTO");
  // The stamps sort as the times do, so the first names are the oldest.
  std::vector<std::string> kept = files.findFiles(prefix + name + "-" + std::string(8, '?') + "-" +
                                                  std::string(6, '?') + ".KTO");
  std::sort(kept.begin(), kept.end());
  for (size_t i = 0; i + kKeptBackups < kept.size(); ++i) files.remove(prefix + kept[i]);
  // No sync of backup\ here: the dated name is a second name of NAME.OLD,
  // whose data and name the save has already made durable. A crash right
  // after the save can lose only this extra name, never a version.
}

void tidyLeftovers(DosFiles& files, const std::string& dataDirectory, const std::string& name) {
  const SaveNames names = saveNames(dataDirectory, name);
  const std::string temporaries[] = {name + ".$$$", name + ".KTO.*.$$$", name + ".JRN.*.$$$",
                                     name + ".$OL.*.$$$"};
  try {
    // One listing of NAME.* answers every question below.
    const std::vector<std::string> entries = files.findFiles(dataDirectory + name + ".*");
    bool changed = false;
    const bool backupTempLeft = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
      return matchesPattern(name + ".$OL", e);
    });
    if (backupTempLeft) {
      const auto backupTemp = files.modifiedAt(names.backupTemp);
      const auto old = files.modifiedAt(names.old);
      // NAME.$OL is always complete (a hard link or a synced copy).
      if (!old || (backupTemp && *backupTemp >= *old))
        files.rename(names.backupTemp, names.old);
      else
        files.remove(names.backupTemp);
      changed = true;
    }
    for (const std::string& entry : entries) {
      if (std::none_of(std::begin(temporaries), std::end(temporaries),
                       [&](const std::string& p) { return matchesPattern(p, entry); }))
        continue;
      files.remove(dataDirectory + entry);
      changed = true;
    }
    // Opening alone changes nothing that must survive a crash (the lock file
    // need not): the folder is synced only when something was tidied.
    if (changed) files.syncFolderOf(names.kto);
  } catch (const RunError&) {
  }
}

}  // namespace ksd
