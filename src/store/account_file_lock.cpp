#include "store/account_file_lock.hpp"

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "store/file_replacement.hpp"

namespace ksd {

FileLock lockAccountFile(DosFiles& files, const std::string& dataDirectory,
                         const std::string& name) {
  try {
    const FileBase final = finalFileOf(files, dataDirectory, name);
    // The lock's name in the case a session of the target's folder uses.
    const std::string base = final.folder + cp437Upper(final.name);
    return files.takeLock(base + ".LCK", final.folder + final.name + ".KTO");
  } catch (const RunError&) {
    return {};
  }
}

std::string lockProblemText(FileLock::Problem problem) {
  using P = FileLock::Problem;
  switch (problem) {
    case P::Link:
      return cp("ist eine Verknüpfung");
    case P::NotAFile:
      return cp("ist keine normale Datei");
    case P::NoPermission:
      return cp("keine Schreibberechtigung");
    case P::ReadOnly:
      return cp("Ordner schreibgeschützt");
    case P::DiskFull:
      return cp("Datenträger voll");
    case P::NoLocking:
      return cp("Dateisystem ohne Sperren");
    case P::Missing:
      return cp("Ordner fehlt");
    case P::None:
      break;
  }
  return {};
}

std::string lockProblemMessage(FileLock::Problem problem) {
  using P = FileLock::Problem;
  switch (problem) {
    case P::Link:
      return "it is a link";
    case P::NotAFile:
      return "it is not a regular file";
    case P::NoPermission:
      return "no permission to write it";
    case P::ReadOnly:
      return "the folder cannot be written";
    case P::DiskFull:
      return "the disk is full";
    case P::NoLocking:
      return "the file system takes no locks";
    case P::Missing:
      return "the folder is missing";
    case P::None:
      break;
  }
  return "no lock could be made";
}

}  // namespace ksd
