/*
 * Takes the lock that guards an account file and puts the reasons a lock can fail into German
 * words. Both text functions search one table; they differ in encoding and in what they return for
 * a problem it does not list.
 */
#include "store/account_file_lock.hpp"

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "store/file_replacement.hpp"

namespace ksd {

FileLock lockAccountFile(DosFiles& files, const std::string& dataDirectory,
                         const std::string& name) {
  try {
    // The lock lies in the folder of the resolved file, so data directories that resolve to the
    // same file share one lock.
    const FileBase final = finalFileOf(files, dataDirectory, name);
    // The lock's name in the case a session of the target's folder uses.
    const std::string base = final.folder + cp437Upper(final.name);
    return files.takeLock(base + ".LCK", final.folder + final.name + ".KTO");
  } catch (const RunError&) {
    // A RunError ends here as a default FileLock, so callers must look at the returned lock
    // instead of expecting that exception.
    return {};
  }
}

namespace {

struct ProblemWords {
  FileLock::Problem problem;
  const char* words;  // UTF-8, shown in code page 437
};

constexpr ProblemWords kProblemWords[] = {
    {FileLock::Problem::Link, "ist eine Verknüpfung"},
    {FileLock::Problem::NotAFile, "ist keine normale Datei"},
    {FileLock::Problem::NoPermission, "keine Schreibberechtigung"},
    {FileLock::Problem::ReadOnly, "Ordner schreibgeschützt"},
    {FileLock::Problem::DiskFull, "Datenträger voll"},
    {FileLock::Problem::NoLocking, "Dateisystem ohne Sperren"},
    {FileLock::Problem::Missing, "Ordner fehlt"},
};

// Returns nullptr for a problem without a table row, which both callers must test before reading
// the words.
const ProblemWords* wordsFor(FileLock::Problem problem) {
  for (const ProblemWords& w : kProblemWords)
    if (w.problem == problem) return &w;
  return nullptr;
}

}  // namespace

// For the text screen: converted to code page 437, and empty when the problem has no words.
std::string lockProblemText(FileLock::Problem problem) {
  const ProblemWords* w = wordsFor(problem);
  return w ? cp(w->words) : std::string();
}

// Stays in UTF-8 and falls back to a general phrase, so the result is never empty.
std::string lockProblemWords(FileLock::Problem problem) {
  const ProblemWords* w = wordsFor(problem);
  return w ? w->words : "keine Sperre möglich";
}

}  // namespace ksd
