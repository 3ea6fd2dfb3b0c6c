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

namespace {

struct ProblemWords {
  FileLock::Problem problem;
  const char* screen;   // UTF-8, shown in code page 437
  const char* message;  // a command's
};

constexpr ProblemWords kProblemWords[] = {
    {FileLock::Problem::Link, "ist eine Verknüpfung", "it is a link"},
    {FileLock::Problem::NotAFile, "ist keine normale Datei", "it is not a regular file"},
    {FileLock::Problem::NoPermission, "keine Schreibberechtigung", "no permission to write it"},
    {FileLock::Problem::ReadOnly, "Ordner schreibgeschützt", "the folder cannot be written"},
    {FileLock::Problem::DiskFull, "Datenträger voll", "the disk is full"},
    {FileLock::Problem::NoLocking, "Dateisystem ohne Sperren", "the file system takes no locks"},
    {FileLock::Problem::Missing, "Ordner fehlt", "the folder is missing"},
};

const ProblemWords* wordsFor(FileLock::Problem problem) {
  for (const ProblemWords& w : kProblemWords)
    if (w.problem == problem) return &w;
  return nullptr;
}

}  // namespace

std::string lockProblemText(FileLock::Problem problem) {
  const ProblemWords* w = wordsFor(problem);
  return w ? cp(w->screen) : std::string();
}

std::string lockProblemWords(FileLock::Problem problem) {
  const ProblemWords* w = wordsFor(problem);
  return w ? w->screen : "keine Sperre möglich";
}

std::string lockProblemMessage(FileLock::Problem problem) {
  const ProblemWords* w = wordsFor(problem);
  return w ? w->message : "no lock could be made";
}

}  // namespace ksd
