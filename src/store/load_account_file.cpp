/*
 * Opens an account file in stages, each of which can end the load: size, bytes, header, password,
 * accounts. The header is read before the password is asked for, because it tells whether the file
 * is coded and holds the date the key is built from. Bytes and key go back to the caller only when
 * the accounts loaded too.
 */
#include "store/load_account_file.hpp"

#include <optional>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/file_messages.hpp"
#include "store/password_dialog.hpp"
#include "store/progress_line.hpp"
#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/status_box.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kPasswordTries = 3;
constexpr int kLoadNameColor = 13;

// Asks until the password opens the file; the third wrong one ends the run.
CodingKey askForKey(Run& run, const AccountFileReader& reader) {
  showMessageBox(run, Box::CodedFile);
  for (int wrong = 0;;) {
    std::string password = passwordDialog(run);
    // An empty password gives no key and so counts as a wrong try.
    auto key = buildCodingKey(password, run.state.codingText, reader.header().lastAccessDate);
    wipe(password);
    if (key && reader.opensWith(*key)) {
      clearRows(run, 6);
      return *key;
    }
    showMessageBox(run, Box::WrongPassword);
    if (++wrong == kPasswordTries) {
      setBackground(run, 7);
      clearScreen(run);
      showMessageBox(run, Box::ThirdWrongPassword);
      throw FatalEnd{};
    }
  }
}

}  // namespace

LoadedFile loadAccountFile(Run& run, const std::string& name) {
  RunState& state = run.state;
  // Reset first, so that a return before the header is read leaves no index or date of an earlier
  // file.
  state.lastAccountIndex = 0;
  state.lastAccessDate.clear();
  std::string bytes;
  const std::string path = state.dataDirectory + name + ".KTO";
  std::optional<uint64_t> size;
  guarded(run, IoChannel::Disk, [&] { size = run.platform.files->fileSize(path); });
  // Tested before the read, so that an oversized file is not taken into memory. Without a size the
  // test is skipped and the read decides.
  if (size && *size > largestAccountFileBytes()) {
    LoadOutcome tooLarge = LoadOutcome::damaged(0, cp("Datei zu groß"));
    reportDamagedFile(run, tooLarge);
    return {tooLarge, {}, {}};
  }
  if (!guarded(run, IoChannel::Disk, [&] { bytes = run.platform.files->readFile(path); }))
    return {LoadOutcome::damaged(0, cp("Datei nicht lesbar")), {}, {}};

  AccountFileReader reader(bytes);
  LoadOutcome outcome = reader.readHeader(state);
  // Only damage is reported here; other outcomes, such as too many accounts, go back to the caller
  // unreported.
  if (outcome.result == LoadResult::Damaged) reportDamagedFile(run, outcome);
  if (!outcome.loaded()) return {outcome, {}, {}};

  drawStatusBox(run);
  std::optional<CodingKey> key;
  if (reader.header().coded()) key = askForKey(run, reader);
  showMessageBox(run, Box::PleaseWait);
  ProgressLine progress(run, kLoadNameColor);
  outcome = reader.readAccounts(state, key ? &*key : nullptr, &progress);
  if (outcome.result == LoadResult::Damaged) reportDamagedFile(run, outcome);
  if (!outcome.loaded()) return {outcome, {}, {}};
  return {outcome, std::move(bytes), key};
}

}  // namespace ksd
