#include "store/load_account_file.hpp"

#include <functional>
#include <optional>

#include "platform/cp437.hpp"
#include "store/account_file_reader.hpp"
#include "store/file_messages.hpp"
#include "store/password_dialog.hpp"
#include "store/progress_line.hpp"
#include "store/strong_file.hpp"
#include "ui/error_handler.hpp"
#include "ui/message_box.hpp"
#include "ui/screen.hpp"
#include "ui/status_box.hpp"
#include "ui/toolkit.hpp"

namespace ksd {
namespace {

constexpr int kPasswordTries = 3;
constexpr int kLoadNameColor = 13;

// Asks until `opens` takes the password; the third wrong one ends the run.
// An empty password is a wrong one.
void askForPassword(Run& run, const std::function<bool(const SecretText&)>& opens) {
  showMessageBox(run, Box::CodedFile);
  for (int wrong = 0;;) {
    const SecretText password = passwordDialog(run);
    if (!password.empty() && opens(password)) {
      clearRows(run, 6);
      return;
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

CodingKey askForKey(Run& run, const AccountFileReader& reader) {
  std::optional<CodingKey> key;
  askForPassword(run, [&](const SecretText& password) {
    key = buildCodingKey(password, run.state.codingText, reader.header().lastAccessDate);
    return key && reader.opensWith(*key);
  });
  return *key;
}

LoadedFile refusedAsDamaged(Run& run, LoadOutcome outcome) {
  reportDamagedFile(run, outcome);
  return {std::move(outcome), {}, {}, {}};
}

// Reads the plain bytes of a file that is open: the tables, with the
// progress line. The classic coding's key when there is one.
LoadOutcome readOpenedFile(Run& run, AccountFileReader& reader, const CodingKey* key) {
  showMessageBox(run, Box::PleaseWait);
  ProgressLine progress(run, kLoadNameColor);
  LoadOutcome outcome = reader.readAccounts(run.state, key, &progress);
  if (outcome.result == LoadResult::Damaged) reportDamagedFile(run, outcome);
  return outcome;
}

// A strong file: the password opens its key, the key its plain bytes, which
// are read like any plain file. The header is checked before the password
// is asked, the sealed bytes after, so damage is never a wrong password.
LoadedFile loadStrongFile(Run& run, std::string bytes) {
  const std::optional<StrongHeader> header = readStrongHeader(bytes);
  if (!header) return refusedAsDamaged(run, LoadOutcome::damaged(0, cp("Kopf beschädigt")));
  drawStatusBox(run);
  std::shared_ptr<const StrongKey> key;
  askForPassword(run, [&](const SecretText& password) {
    showMessageBox(run, Box::PleaseWait);
    guarded(run, IoChannel::Disk,
            [&] { key = StrongKey::derive(password, header->salt, header->parameters); });
    return key && key->opens(*header);
  });
  const std::optional<std::string> plain = openStrongFile(*key, bytes);
  if (!plain) return refusedAsDamaged(run, LoadOutcome::damaged(0, cp("Verschlüsselung verletzt")));
  AccountFileReader reader(*plain);
  LoadOutcome outcome = reader.readHeader(run.state);
  if (outcome.loaded() && reader.header().coded())
    outcome = LoadOutcome::damaged(1, cp("Prüfzahl falsch"));
  if (outcome.result == LoadResult::Damaged) reportDamagedFile(run, outcome);
  if (outcome.loaded()) outcome = readOpenedFile(run, reader, nullptr);
  if (!outcome.loaded()) return {outcome, {}, {}, {}};
  return {outcome, std::move(bytes), {}, key};
}

}  // namespace

LoadedFile loadAccountFile(Run& run, const std::string& name) {
  RunState& state = run.state;
  state.lastAccountIndex = 0;
  state.lastAccessDate.clear();
  std::string bytes;
  const std::string path = state.dataDirectory + name + ".KTO";
  std::optional<uint64_t> size;
  guarded(run, IoChannel::Disk, [&] { size = run.platform.files->fileSize(path); });
  if (size && *size > largestAccountFileBytes()) {
    return refusedAsDamaged(run, LoadOutcome::damaged(0, cp("Datei zu groß")));
  }
  if (!guarded(run, IoChannel::Disk,
               [&] { bytes = run.platform.files->readFile(path, largestAccountFileBytes()); }))
    return {LoadOutcome::damaged(0, cp("Datei nicht lesbar")), {}, {}, {}};

  if (isStrongFile(bytes)) return loadStrongFile(run, std::move(bytes));

  AccountFileReader reader(bytes);
  LoadOutcome outcome = reader.readHeader(state);
  if (outcome.result == LoadResult::Damaged) reportDamagedFile(run, outcome);
  if (!outcome.loaded()) return {outcome, {}, {}, {}};

  drawStatusBox(run);
  std::optional<CodingKey> key;
  if (reader.header().coded()) key = askForKey(run, reader);
  outcome = readOpenedFile(run, reader, key ? &*key : nullptr);
  if (!outcome.loaded()) return {outcome, {}, {}, {}};
  return {outcome, std::move(bytes), key, {}};
}

}  // namespace ksd
