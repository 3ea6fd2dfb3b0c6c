#include "store/save_account_file.hpp"

#include <optional>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_lock.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/backup_files.hpp"
#include "store/budget_file.hpp"
#include "store/earlier_versions.hpp"
#include "store/file_messages.hpp"
#include "store/file_replacement.hpp"
#include "store/journal_record.hpp"
#include "store/password_dialog.hpp"
#include "store/progress_line.hpp"
#include "store/session_journal.hpp"
#include "store/strong_file.hpp"
#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kSaveNameColor = 11;

std::string fileNameOf(const std::string& name) {
  return std::string(withoutTrailingBlanks(cp437Upper(name)));
}

SecretText askForNewPassword(Run& run) {
  showMessageBox(run, Box::NewPassword);
  SecretText password = passwordDialog(run);
  clearRows(run, 6);
  return password;
}

// The key of the form a coded save writes: the strong one when the run asks
// for it, else the classic coding.
struct NewKey {
  std::optional<CodingKey> classic;
  std::shared_ptr<const StrongKey> strong;
};

NewKey newKeyFor(Run& run, const SecretText& password) {
  NewKey key;
  if (password.empty()) return key;
  const RunState::StrongEncryption& strong = run.state.strongEncryption;
  if (strong.on)
    guarded(run, IoChannel::Disk, [&] {
      key.strong = StrongKey::create(password, {strong.passes, strong.memoryKiB});
    });
  else
    key.classic = buildCodingKey(password, run.state.codingText, run.state.workingDate);
  return key;
}

// A coded line could in theory end early at a '"' CR LF of its own bytes;
// reading the file back and writing it again must give the same bytes.
bool readsBackSame(const RunState& state, const CodingKey& key, const std::string& bytes) {
  RunState check;
  check.accountCountSetting = state.accountCountSetting;
  check.codingText = state.codingText;
  check.dimensionTables();
  AccountFileReader reader(bytes);
  if (!reader.readHeader(check).loaded() || !reader.readAccounts(check, &key, nullptr).loaded())
    return false;
  const FormattedFile again = formatAccountFile(check, state.workingDate, &key);
  return again.written() && again.bytes() == bytes;
}

// The file about to be replaced is no longer the one that was opened: a
// synced folder, another machine or another program changed, created or
// replaced it. A file that is gone loses nothing when it is written again.
bool changedOnDisk(DosFiles& files, const RunState& state, const std::string& fileName) {
  const RunState::OpenedFile& opened = state.openedFile;
  if (fileName != opened.name) return false;  // a save under another name
  const std::optional<RunState::OpenedFile> now =
      accountFileOnDisk(files, state.dataDirectory, fileName);
  // An unreadable file: the save itself meets the error and reports it.
  if (!now || !now->existed) return false;
  return !opened.existed || now->size != opened.size || now->checksum != opened.checksum;
}

void showChangedOnDisk(Run& run, const std::string& fileName) {
  MessageBoxDef box{Box::Unlisted, 13, 4, 9, {}, BoxWait::forKey()};
  box.lines = {{cp("Datei wurde inzwischen geändert"), 11},
               {"", 0},
               {fileName + cp(".KTO wird nicht ersetzt"), 14},
               {"", 0},
               {cp("> N < = unter neuem Namen sichern"), 10}};
  showMessageBox(run, box);
  clearRows(run, 6);
}

// The budgets go with the file when they changed, when the file takes a new
// name, and whenever the file is or was saved coded or strong, as each such
// save has a key of its own; an unreadable budget file is replaced only by
// new budgets.
void saveBudgets(Run& run, const std::string& fileName, const StrongKey* strongKey,
                 const CodingKey* codingKey) {
  RunState& state = run.state;
  BudgetBook& book = state.budgets;
  const bool newName = fileName != state.openedFile.name;
  const bool keyed = strongKey || codingKey || book.protectedOnDisk;
  if (!book.changed() && !((newName || keyed) && book.amounts.any())) return;
  try {
    saveBudgetFile(*run.platform.files, state.dataDirectory, fileName, book.amounts,
                   state.amountScale, strongKey, codingKey);
    book.stored = book.amounts;
    book.unreadable = false;
    book.protectedOnDisk = strongKey || codingKey;
  } catch (const RunError& e) {
    showFileMessage(run, cp("Datei gesichert - Budgets nicht geschrieben (FEHLER  Nr. " +
                            std::to_string(e.number()) + ")"));
  }
}

// A save under another name writes that file only while holding its lock,
// as a session opening it would.
bool lockNewName(Run& run, const std::string& fileName, FileLock& lock) {
  lock = lockAccountFile(*run.platform.files, run.state.dataDirectory, fileName);
  if (lock.held() || lock.state() == FileLock::State::None) return true;
  MessageBoxDef box{Box::Unlisted, 13, 4, 9, {}, BoxWait::forKey()};
  box.lines = {
      {fileName + ".KTO " + cp("wird nicht ersetzt"), 11},
      {"", 0},
      {lock.heldByOther() ? cp("Datei wird bereits bearbeitet")
                          : cp("Sperrdatei nicht nutzbar: ") + lockProblemText(lock.problem()),
       14},
      {"", 0},
      {cp("> N < = unter anderem Namen sichern"), 10}};
  showMessageBox(run, box);
  clearRows(run, 6);
  return false;
}

}  // namespace

std::optional<RunState::OpenedFile> accountFileOnDisk(DosFiles& files,
                                                      const std::string& dataDirectory,
                                                      const std::string& name) {
  const std::string path = dataDirectory + name + ".KTO";
  try {
    if (!files.exists(path)) return RunState::OpenedFile{name, false, 0, 0};
    // Looked at in pieces: the file need not be in memory beside the bytes
    // that are about to replace it.
    ContentChecksum checksum;
    uint64_t size = 0;
    files.readFileInPieces(path, largestAccountFileBytes(), [&](std::string_view piece) {
      checksum.add(piece);
      size += piece.size();
    });
    // As journalBaseOf has it: no bytes, no checksum.
    return RunState::OpenedFile{name, true, size, size == 0 ? 0 : checksum.value()};
  } catch (const RunError&) {
    return std::nullopt;
  }
}

SaveOutcome writeAccountFile(DosFiles& files, const RunState& state, const std::string& name,
                             const CodingKey* key, const SaveStep& step, FileProgress* progress,
                             const StrongKey* strongKey) {
  const std::string fileName = fileNameOf(name);
  const FormattedFile formatted = formatAccountFile(state, state.workingDate, key, progress);
  if (!formatted.written()) return {SaveResult::TooLarge, formatted.tooLarge(), {}, 0, {}};
  std::string sealed;
  if (strongKey) sealed = sealAccountFile(*strongKey, formatted.bytes());
  const std::string& bytes = strongKey ? sealed : formatted.bytes();
  if (key && !readsBackSame(state, *key, bytes)) return {SaveResult::NoReadBack, {}, {}, 0, {}};
  if (changedOnDisk(files, state, fileName)) return {SaveResult::ChangedOnDisk, {}, {}, 0, {}};
  // A link is saved at its target: the link stays, its file is updated.
  const FileBase final = finalFileOf(files, state.dataDirectory, fileName);
  const SaveNames names = saveNames(final.folder, final.name);
  std::optional<std::string> replacedAt;
  try {
    replacedAt = files.modifiedAt(names.kto);
  } catch (const RunError&) {
  }
  if (!replaceKeepingBackup(files, names, bytes, step))
    return {SaveResult::NotReplaced, {}, {}, 0, {}};
  SaveOutcome saved{SaveResult::Saved, {}, {}, 0, {}};
  if (replacedAt) {
    try {
      keepDatedBackup(files, final.folder, final.name, *replacedAt);
    } catch (const RunError& e) {
      saved.backupError = e.number();
    }
  }
  // The first strong save leaves no earlier version in the clear.
  if (strongKey) {
    try {
      saved.earlierLeftCoded = sealEarlierVersions(files, final.folder, final.name, *strongKey);
    } catch (const RunError& e) {
      saved.sealError = e.number();
    }
  }
  return saved;
}

bool saveAccountFile(Run& run, const std::string& name, bool coded) {
  RunState& state = run.state;
  const std::string fileName = fileNameOf(name);
  clearRows(run, 6);
  SecretText password;
  if (coded) password = askForNewPassword(run);
  showMessageBox(run, Box::PleaseWait);
  const NewKey newKey = newKeyFor(run, password);
  if (!password.empty() && !newKey.classic && !newKey.strong) return false;
  const std::optional<CodingKey>& key = newKey.classic;

  FileLock newNameLock;
  if (fileName != state.openedFile.name && !lockNewName(run, fileName, newNameLock)) return false;
  ProgressLine progress(run, kSaveNameColor);
  SaveStep step = [&](const std::function<void()>& call) {
    return guarded(run, IoChannel::Disk, call).done;
  };
  const SaveOutcome saved =
      writeAccountFile(*run.platform.files, state, name, key ? &*key : nullptr, step, &progress,
                       newKey.strong.get());
  switch (saved.result) {
    case SaveResult::TooLarge:
      reportNotSaved(run, "Konto " + std::to_string(saved.tooLarge.account + 1) + "  Nr. " +
                              std::to_string(saved.tooLarge.slot - kCarryForwardSlot) +
                              ":  Betrag zu groß");
      return false;
    case SaveResult::NoReadBack:
      reportNotSaved(run, "Codierung nicht lesbar");
      return false;
    case SaveResult::ChangedOnDisk:
      showChangedOnDisk(run, fileName);
      return false;
    case SaveResult::NotReplaced:
      reportNotSaved(run, "");
      return false;
    case SaveResult::Saved:
      break;
  }
  if (saved.backupError) {
    // The file is saved; only the dated copy of the previous one is missing.
    showFileMessage(run, cp("Datei gesichert - Kopie in backup\\ nicht geschrieben (FEHLER  Nr. " +
                            std::to_string(*saved.backupError) + ")"));
  }
  if (saved.sealError || saved.earlierLeftCoded > 0)
    showFileMessage(run,
                    cp(saved.sealError ? "Datei gesichert - ältere Versionen nicht versiegelt "
                                         "(FEHLER  Nr. " +
                                             std::to_string(*saved.sealError) + ")"
                                       : "Datei gesichert - ältere Versionen bleiben codiert"));
  saveBudgets(run, fileNameOf(name), newKey.strong.get(), key ? &*key : nullptr);
  return true;
}

}  // namespace ksd
