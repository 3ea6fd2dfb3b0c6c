#include "app/command_save.hpp"

#include <optional>

#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_lock.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/backup_files.hpp"
#include "store/file_replacement.hpp"

namespace ksd {
namespace {

// A coded line could end early at a '"' CR LF of its own bytes; the file
// must read back as it was written.
bool readsBack(const RunState& state, const std::string& bytes, const std::string& password) {
  RunState check;
  check.accountCountSetting = state.accountCountSetting;
  check.codingText = state.codingText;
  check.dimensionTables();
  if (readAccountFile(bytes, check, password).result != LoadResult::Loaded) return false;
  auto key = buildCodingKey(password, state.codingText, state.lastAccessDate);
  const FormattedFile again = formatAccountFile(check, state.lastAccessDate, key ? &*key : nullptr);
  return again.written() && again.bytes() == bytes;
}

}  // namespace

FolderAndName splitCommandPath(const std::string& path) {
  const std::string cp = utf8ToCp437(path);
  const size_t slash = cp.rfind('/');
  FolderAndName out{slash == std::string::npos ? "" : cp.substr(0, slash + 1),
                    slash == std::string::npos ? cp : cp.substr(slash + 1)};
  const size_t dot = out.name.rfind('.');
  if (dot != std::string::npos) out.name.resize(dot);
  out.name = cp437Upper(out.name);
  return out;
}

FileLock lockFileForCommand(const std::string& path) {
  HostDosFiles files(".");
  const FolderAndName f = splitCommandPath(path);
  return lockAccountFile(files, f.folder, f.name);
}

CommandSave saveFileForCommand(const std::string& path, const RunState& state,
                               const std::string& password, const StrongKey* strongKey) {
  std::optional<CodingKey> key;
  if (!password.empty() && !strongKey)
    key = buildCodingKey(password, state.codingText, state.lastAccessDate);
  const FormattedFile formatted =
      formatAccountFile(state, state.lastAccessDate, key ? &*key : nullptr);
  if (!formatted.written()) {
    const AmountTooLarge& tooLarge = formatted.tooLarge();
    return {false, "account " + std::to_string(tooLarge.account + 1) + " booking " +
                       std::to_string(tooLarge.slot - kCarryForwardSlot) +
                       ": amount too large for the file"};
  }
  std::string sealed;
  if (strongKey) sealed = sealAccountFile(*strongKey, formatted.bytes());
  const std::string& bytes = strongKey ? sealed : formatted.bytes();
  if (key && !readsBack(state, bytes, password))
    return {false, "the coded file would not read back"};
  HostDosFiles files(".");
  const FolderAndName f = splitCommandPath(path);
  const SaveNames names = saveNames(f.folder, f.name);
  std::optional<std::string> replacedAt;
  try {
    replacedAt = files.modifiedAt(names.kto);
    if (!replaceKeepingBackup(files, names, bytes, runPlainStep))
      return {false, "the file could not be replaced"};
  } catch (const RunError& e) {
    return {false, std::string("cannot save: ") + e.what()};
  }
  // The file is saved; a dated copy of the previous one that cannot be
  // written is only a backup less.
  try {
    if (replacedAt) keepDatedBackup(files, f.folder, f.name, *replacedAt);
  } catch (const RunError&) {
  }
  return {true, {}};
}

}  // namespace ksd
