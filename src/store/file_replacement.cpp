#include "store/file_replacement.hpp"

#include <optional>

namespace ksd {
namespace {

void removeQuietly(DosFiles& files, const std::string& path) {
  try {
    if (files.exists(path)) files.remove(path);
  } catch (...) {
    // Left behind; the next save overwrites it.
  }
}

void writeSynced(DosFiles& files, const std::string& target, std::string_view bytes,
                 std::string& temp) {
  auto out = createTemporaryFor(files, target, {target}, temp);
  try {
    out->write(bytes);
    out->sync();
    out->close();
  } catch (...) {
    removeQuietly(files, temp);  // a retry starts with a file of its own
    temp.clear();
    throw;
  }
}

}  // namespace

SaveNames saveNames(const std::string& dataDirectory, const std::string& name) {
  std::string base = dataDirectory + name;
  return {base + ".KTO", base + ".OLD", base + ".$OL"};
}

FileBase finalFileOf(DosFiles& files, const std::string& folder, const std::string& name) {
  const std::optional<std::string> target = files.linkTarget(folder + name + ".KTO");
  if (!target) return {folder, name};
  const size_t slash = target->rfind('/');
  FileBase base{target->substr(0, slash + 1), target->substr(slash + 1)};
  constexpr std::string_view kEnding = ".KTO";
  // The save's other names (NAME.OLD, NAME.$OL) follow from a NAME.KTO.
  if (base.name.size() <= kEnding.size() ||
      !matchesPattern(kEnding, std::string_view(base.name).substr(base.name.size() - 4)))
    return {folder, name};
  base.name.resize(base.name.size() - kEnding.size());
  return base;
}

bool runPlainStep(const std::function<void()>& call) {
  call();
  return true;
}

bool replaceKeepingBackup(DosFiles& files, const SaveNames& names, std::string_view bytes,
                          const SaveStep& step) {
  std::string temp;
  auto cleanUp = [&] {
    if (!temp.empty()) removeQuietly(files, temp);
    removeQuietly(files, names.backupTemp);
  };
  bool hadFile = false;
  try {
    if (!step([&] { writeSynced(files, names.kto, bytes, temp); }) ||
        !step([&] { hadFile = files.exists(names.kto); })) {
      cleanUp();
      return false;
    }
    if (hadFile && !step([&] { files.duplicate(names.kto, names.backupTemp); })) {
      cleanUp();
      return false;
    }
    if (!step([&] { files.rename(temp, names.kto); })) {
      cleanUp();
      return false;
    }
  } catch (...) {
    cleanUp();
    throw;
  }
  // The new file is in place. What is left only concerns the backup and
  // durability; a failure there is reported by the step but keeps the save.
  if (hadFile) {
    // Given up, NAME.$OL stays: it is now the only copy of the version
    // replaced, and the next opening gives it its name.
    step([&] { files.rename(names.backupTemp, names.old); });
  } else {
    step([&] {
      if (files.exists(names.old)) files.remove(names.old);
    });
  }
  step([&] { files.syncFolderOf(names.kto); });
  return true;
}

}  // namespace ksd
