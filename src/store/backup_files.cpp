#include "store/backup_files.hpp"

#include <algorithm>
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/integer_text.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_reader.hpp"
#include "store/file_replacement.hpp"

namespace ksd {
namespace {

// Where a backup stands among those of its file: the time of the version
// and, for a second version of the same second, its count there.
struct BackupPlace {
  std::string stamp;
  unsigned count = 1;
  auto operator<=>(const BackupPlace&) const = default;
};

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `rest` is a backup's name after "NAME-": YYYYMMDD-HHMMSS.KTO, or
// YYYYMMDD-HHMMSS-N.KTO for the N-th of one second. Other names are none.
std::optional<BackupPlace> placeOf(std::string_view rest) {
  constexpr size_t kStamp = 15, kEnding = 4;  // 20250102-030405, .KTO
  if (rest.size() < kStamp + kEnding) return std::nullopt;
  rest.remove_suffix(kEnding);
  const std::string_view stamp = rest.substr(0, kStamp), count = rest.substr(kStamp);
  if (!allDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !allDigits(stamp.substr(9)))
    return std::nullopt;
  BackupPlace place{std::string(stamp)};
  if (count.empty()) return place;
  const std::optional<unsigned> n =
      count[0] == '-' && count.size() <= 6 ? parseInteger<unsigned>(count.substr(1)) : std::nullopt;
  if (!n) return std::nullopt;
  place.count = *n;
  return place;
}

std::string backupName(const std::string& name, const BackupPlace& place) {
  const std::string count = place.count > 1 ? "-" + std::to_string(place.count) : "";
  return name + "-" + place.stamp + count + ".KTO";
}

// NAME.$OL is always complete (a hard link or a synced copy of NAME.KTO);
// whether a save stopped before or after putting the new file in place shows
// in what the names hold, never in their times (a file copied back with its
// old time is older than NAME.OLD).
bool sameContent(DosFiles& files, const std::string& a, const std::string& b) {
  const std::optional<uint64_t> sizeA = files.fileSize(a), sizeB = files.fileSize(b);
  return sizeA && sizeB && *sizeA == *sizeB && *sizeA <= largestAccountFileBytes() &&
         files.readFile(a, *sizeA) == files.readFile(b, *sizeB);
}

}  // namespace

void keepDatedBackup(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                     const std::string& stamp) {
  const std::string folder = dataDirectory + kBackupFolder;
  files.makeFolder(folder);
  // A link or another user's folder in its place would take the copies
  // somewhere else.
  if (!files.isOwnFolder(folder)) throw RunError(err::kPathAccess, folder);
  const std::string prefix = folder + "\\";
  std::vector<std::pair<BackupPlace, std::string>> kept;
  for (const std::string& found : files.findFiles(prefix + name + "-*.KTO")) {
    if (auto place = placeOf(std::string_view(found).substr(name.size() + 1)))
      kept.emplace_back(*place, found);
  }
  // A second save within one second: the version it replaced comes after
  // the one kept in that second instead of replacing it.
  BackupPlace fresh{stamp};
  for (const auto& [place, found] : kept)
    if (place.stamp == stamp) fresh.count = std::max(fresh.count, place.count + 1);
  const std::string freshName = backupName(name, fresh);
  files.duplicate(saveNames(dataDirectory, name).old, prefix + freshName);
  kept.emplace_back(fresh, freshName);
  std::sort(kept.begin(), kept.end());
  for (size_t i = 0; i + kKeptBackups < kept.size(); ++i) files.remove(prefix + kept[i].second);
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
      if (sameContent(files, names.backupTemp, names.kto))
        files.remove(names.backupTemp);  // the new file never came in place
      else
        files.rename(names.backupTemp, names.old);  // the version the save replaced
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
