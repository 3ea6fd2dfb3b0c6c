#include "app/command_file.hpp"

#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "store/account_file_reader.hpp"
#include "store/session_journal.hpp"

namespace ksd {
namespace {

// The tables of the smallest account-count setting that takes the file's
// accounts: the one with the most slots per account that the program could
// open it with.
void dimensionForCommand(RunState& s, int accounts) {
  s.accountCountSetting = accounts;
  s.dimensionTables();
}

struct PasswordAnswer {
  LineRead read = LineRead::Empty;
  std::string password;
};

PasswordAnswer askPassword(std::optional<int> fd, const std::string& path) {
  PasswordAnswer answer;
  if (fd)
    answer.read = readLimitedLine(*fd, answer.password);
  else if (readSecretFromTerminal("Kennwort für " + path + ": ", answer.password))
    answer.read = LineRead::Read;
  return answer;
}

std::string noPasswordReason(LineRead read, std::optional<int> fd) {
  switch (read) {
    case LineRead::Closed:
      return "the password descriptor " + std::to_string(*fd) + " is not open";
    case LineRead::TooLong:
      return "the password line is longer than " + std::to_string(kMaxLineFromFd) + " bytes";
    case LineRead::Read:
    case LineRead::Empty:
      break;
  }
  return "the file is coded and no password was given";
}

std::string refusalOf(const LoadOutcome& out, const RunState& state) {
  switch (out.result) {
    case LoadResult::WrongPassword:
      return "wrong password";
    case LoadResult::TooManySlots:
      return "an account needs " + std::to_string(out.neededSlot - kCarryForwardSlot) +
             " bookings, more than " + std::to_string(state.slotLimit - 52) +
             ", so no setting opens this file";
    case LoadResult::TooManyAccounts:
      return "more than ten accounts";
    case LoadResult::Loaded:
    case LoadResult::Damaged:
      break;
  }
  return "damaged at line " + std::to_string(out.line) + ": " + cp437ToUtf8(out.reason);
}

}  // namespace

CommandFileName commandFileName(const std::string& path) {
  const std::string cp = utf8ToCp437(path);
  const size_t slash = cp.rfind('/');
  CommandFileName out{slash == std::string::npos ? "" : cp.substr(0, slash + 1),
                      slash == std::string::npos ? cp : cp.substr(slash + 1)};
  const size_t dot = out.name.rfind('.');
  if (dot != std::string::npos) out.name.resize(dot);
  out.name = cp437Upper(out.name);
  return out;
}

CommandLoad loadFileForCommand(const std::string& path, std::optional<int> passwordFd,
                               const std::string& codingText, KeepPassword keep) {
  if (hostFileSize(path) > largestAccountFileBytes())
    return CommandLoad::refused("damaged: larger than any account file (" +
                                std::to_string(largestAccountFileBytes()) + " bytes)");
  std::string bytes;
  if (!readHostFile(path, bytes)) return CommandLoad::refused("cannot read " + path);
  RunState probe;
  probe.accountCountSetting = kMaxAccounts;
  AccountFileReader header(bytes);
  LoadOutcome first = header.readHeader(probe);
  if (first.result == LoadResult::Damaged) return CommandLoad::refused(refusalOf(first, probe));
  CommandFile file;
  dimensionForCommand(file.state, header.header().lastAccountIndex + 1);
  file.state.codingText = codingText;
  file.coded = header.header().coded();
  std::string password;
  if (file.coded) {
    forbidCoreDumps();  // the password and its key are in memory from here on
    PasswordAnswer answer = askPassword(passwordFd, path);
    password = std::move(answer.password);
    if (answer.read != LineRead::Read) {
      password.assign(password.size(), '\0');
      return CommandLoad::refused(noPasswordReason(answer.read, passwordFd));
    }
  }
  LoadOutcome out = readAccountFile(bytes, file.state, password);
  if (keep == KeepPassword::Yes && out.result == LoadResult::Loaded) file.password = password;
  password.assign(password.size(), '\0');
  if (out.result != LoadResult::Loaded) return CommandLoad::refused(refusalOf(out, file.state));
  const CommandFileName name = commandFileName(path);
  const JournalBase base = journalBaseOf(bytes);
  file.state.dataDirectory = name.folder;
  file.state.openedFile = {name.name, true, base.size, base.checksum};
  return CommandLoad(std::move(file));
}

}  // namespace ksd
