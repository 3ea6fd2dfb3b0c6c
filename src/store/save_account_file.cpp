#include "store/save_account_file.hpp"

#include <optional>

#include "model/text_blanks.hpp"
#include "platform/cp437.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/backup_files.hpp"
#include "store/earlier_versions.hpp"
#include "store/file_messages.hpp"
#include "store/file_replacement.hpp"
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
bool changedOnDisk(Run& run, const std::string& fileName) {
  const RunState::OpenedFile& opened = run.state.openedFile;
  if (fileName != opened.name) return false;  // a save under another name
  DosFiles& files = *run.platform.files;
  const std::string path = run.state.dataDirectory + fileName + ".KTO";
  try {
    if (!files.exists(path)) return false;
    if (!opened.existed) return true;
    const JournalBase now = journalBaseOf(files.readFile(path));
    return now.size != opened.size || now.checksum != opened.checksum;
  } catch (const RunError&) {
    return false;  // the save itself meets the error and reports it
  }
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

// The first strong save leaves no earlier version in the clear.
void sealReplacedVersions(Run& run, const std::string& fileName, const StrongKey& key) {
  std::string problem;
  try {
    if (sealEarlierVersions(*run.platform.files, run.state.dataDirectory, fileName, key) > 0)
      problem = "Datei gesichert - ältere Versionen in backup\\ bleiben codiert";
  } catch (const RunError& e) {
    problem = "Datei gesichert - ältere Versionen nicht versiegelt (FEHLER  Nr. " +
              std::to_string(e.number()) + ")";
  }
  if (!problem.empty()) showFileMessage(run, cp(problem));
}

}  // namespace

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

  ProgressLine progress(run, kSaveNameColor);
  const FormattedFile formatted =
      formatAccountFile(state, state.workingDate, key ? &*key : nullptr, &progress);
  if (!formatted.written()) {
    const AmountTooLarge& tooLarge = formatted.tooLarge();
    reportNotSaved(run, "Konto " + std::to_string(tooLarge.account + 1) + "  Nr. " +
                            std::to_string(tooLarge.slot - kCarryForwardSlot) +
                            ":  Betrag zu groß");
    return false;
  }
  std::string sealed;
  if (newKey.strong) sealed = sealAccountFile(*newKey.strong, formatted.bytes());
  const std::string& bytes = newKey.strong ? sealed : formatted.bytes();
  if (key && !readsBackSame(state, *key, bytes)) {
    reportNotSaved(run, "Codierung nicht lesbar");
    return false;
  }
  if (changedOnDisk(run, fileName)) {
    showChangedOnDisk(run, fileName);
    return false;
  }
  SaveStep step = [&](const std::function<void()>& call) {
    return guarded(run, IoChannel::Disk, call).done;
  };
  const SaveNames names = saveNames(state.dataDirectory, fileName);
  std::optional<std::string> replacedAt;
  try {
    replacedAt = run.platform.files->modifiedAt(names.kto);
  } catch (const RunError&) {
  }
  if (!replaceKeepingBackup(*run.platform.files, names, bytes, step)) {
    reportNotSaved(run, "");
    return false;
  }
  if (replacedAt) {
    try {
      keepDatedBackup(*run.platform.files, state.dataDirectory, fileName, *replacedAt);
    } catch (const RunError& e) {
      // The file is saved; only the dated copy of the previous one is missing.
      showFileMessage(run,
                      cp("Datei gesichert - Kopie in backup\\ nicht geschrieben (FEHLER  Nr. " +
                         std::to_string(e.number()) + ")"));
    }
  }
  if (newKey.strong) sealReplacedVersions(run, fileName, *newKey.strong);
  return true;
}

}  // namespace ksd
