/*
 * Collects the budget file, the previous version and the dated backups of one account file, sorts
 * each by its content, and rewrites those that need sealing under the same path. Coded account
 * files are only counted, for the caller to report. The list is complete before the first rewrite.
 */
#include "store/earlier_versions.hpp"

#include <vector>

#include "model/run_state.hpp"
#include "store/account_file_reader.hpp"
#include "store/backup_files.hpp"
#include "store/budget_file.hpp"
#include "store/file_replacement.hpp"
#include "store/sealed_records.hpp"

namespace ksd {
namespace {

// Other stands for what is already strong or sealed and for an account file whose header can't be
// read; such files are neither rewritten nor counted.
enum class Version { Plain, Coded, Other, PlainBudget };

Version kindOf(const std::string& path, const std::string& bytes) {
  // Tested before the ending, because a sealed budget file also ends in .BUD and must not be
  // sealed twice.
  if (isStrongFile(bytes) || isSealedFile(bytes)) return Version::Other;
  if (path.ends_with(".BUD")) return Version::PlainBudget;
  RunState probe;
  probe.accountCountSetting = kMaxAccounts;
  AccountFileReader reader(bytes);
  if (reader.readHeader(probe).result == LoadResult::Damaged) return Version::Other;
  return reader.header().coded() ? Version::Coded : Version::Plain;
}

}  // namespace

int sealEarlierVersions(DosFiles& files, const std::string& dataDirectory, const std::string& name,
                        const StrongKey& key) {
  std::vector<std::string> versions;
  const std::string budgets = budgetFilePath(dataDirectory, name);
  if (files.exists(budgets)) versions.push_back(budgets);
  const std::string old = saveNames(dataDirectory, name).old;
  // A strong NAME.OLD: the file was strong before this save, and its earlier
  // versions were sealed when it became so.
  if (files.exists(old)) {
    if (isStrongFile(files.readFile(old, largestAccountFileBytes()))) return 0;
    versions.push_back(old);
  }
  const std::string backups = dataDirectory + kBackupFolder + "\\";
  // If the folder fails this test, nothing in it is read or rewritten.
  if (files.isOwnFolder(dataDirectory + kBackupFolder))
    for (const char* ending : {".KTO", ".BUD"})
      for (const std::string& found : files.findFiles(backups + name + "-*" + ending))
        versions.push_back(backups + found);
  int coded = 0;
  for (const std::string& path : versions) {
    const std::string bytes = files.readFile(path, largestAccountFileBytes());
    const Version kind = kindOf(path, bytes);
    if (kind == Version::Coded) ++coded;
    if (kind == Version::Plain) writeFileAtomically(files, path, sealAccountFile(key, bytes));
    if (kind == Version::PlainBudget)
      writeFileAtomically(files, path, sealSideFile(key, SealedKind::Budget, bytes));
  }
  return coded;
}

}  // namespace ksd
