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
  files.syncFolderOf(prefix + name);
}

void tidyLeftovers(DosFiles& files, const std::string& dataDirectory, const std::string& name) {
  const SaveNames names = saveNames(dataDirectory, name);
  try {
    if (files.exists(names.backupTemp)) {
      const auto backupTemp = files.modifiedAt(names.backupTemp);
      const auto old = files.modifiedAt(names.old);
      // NAME.$OL is always complete (a hard link or a synced copy).
      if (!old || (backupTemp && *backupTemp >= *old))
        files.rename(names.backupTemp, names.old);
      else
        files.remove(names.backupTemp);
    }
    const std::string base = dataDirectory + name;
    for (const std::string& pattern :
         {name + ".$$$", name + ".KTO.*.$$$", name + ".JRN.*.$$$", name + ".$OL.*.$$$"}) {
      for (const std::string& leftover : files.findFiles(dataDirectory + pattern))
        files.remove(dataDirectory + leftover);
    }
    files.syncFolderOf(base);
  } catch (const RunError&) {
  }
}

}  // namespace ksd
