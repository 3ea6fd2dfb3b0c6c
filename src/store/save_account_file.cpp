#include "store/save_account_file.hpp"

#include <optional>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/account_file_writer.hpp"
#include "store/file_messages.hpp"
#include "store/file_replacement.hpp"
#include "store/password_dialog.hpp"
#include "store/progress_line.hpp"
#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kSaveNameColor = 11;

std::string fileNameOf(const std::string& name) {
  std::string upper = cp437Upper(name);
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  return upper;
}

std::optional<CodingKey> askForNewKey(Run& run) {
  showMessageBox(run, Box::NewPassword);
  std::string password = passwordDialog(run);
  std::optional<CodingKey> key;
  if (!password.empty())
    key = buildCodingKey(password, run.state.codingText, run.state.workingDate);
  wipe(password);
  clearRows(run, 6);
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
  std::string again;
  return !formatAccountFile(check, state.workingDate, &key, again) && again == bytes;
}

}  // namespace

bool saveAccountFile(Run& run, const std::string& name, bool coded) {
  RunState& state = run.state;
  const std::string fileName = fileNameOf(name);
  clearRows(run, 6);
  std::optional<CodingKey> key;
  if (coded) key = askForNewKey(run);
  showMessageBox(run, Box::PleaseWait);

  std::string bytes;
  ProgressLine progress(run, kSaveNameColor);
  if (auto tooLarge =
          formatAccountFile(state, state.workingDate, key ? &*key : nullptr, bytes, &progress)) {
    reportNotSaved(run, "Konto " + std::to_string(tooLarge->account + 1) + "  Nr. " +
                            std::to_string(tooLarge->slot - kCarryForwardSlot) +
                            ":  Betrag zu groß");
    return false;
  }
  if (key && !readsBackSame(state, *key, bytes)) {
    reportNotSaved(run, "Codierung nicht lesbar");
    return false;
  }
  SaveStep step = [&](const std::function<void()>& call) {
    return guarded(run, IoChannel::Disk, call);
  };
  if (!replaceKeepingBackup(*run.platform.files, saveNames(state.dataDirectory, fileName), bytes,
                            step)) {
    reportNotSaved(run, "");
    return false;
  }
  return true;
}

}  // namespace ksd
