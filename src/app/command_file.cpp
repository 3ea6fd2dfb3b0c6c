#include "app/command_file.hpp"

#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "store/account_file_reader.hpp"

namespace ksd {
namespace {

// The tables of the smallest account-count setting that takes the file's
// accounts: the one with the most slots per account that the program could
// open it with.
void dimensionForCommand(RunState& s, int accounts) {
  s.accountCountSetting = accounts;
  s.dimensionTables();
}

bool askPassword(std::optional<int> fd, const std::string& path, std::string& password,
                 std::string& error) {
  error = "the file is coded and no password was given";
  if (!fd) return readSecretFromTerminal("Kennwort for " + path + ": ", password);
  switch (readLimitedLine(*fd, password)) {
    case LineRead::Read:
      return true;
    case LineRead::Closed:
      error = "the password descriptor " + std::to_string(*fd) + " is not open";
      return false;
    case LineRead::TooLong:
      error = "the password line is longer than " + std::to_string(kMaxLineFromFd) + " bytes";
      return false;
    case LineRead::Empty:
      return false;
  }
  return false;
}

}  // namespace

bool loadFileForCommand(const std::string& path, std::optional<int> passwordFd,
                        const std::string& codingText, RunState& state, std::string& error,
                        bool& coded, std::string* keptPassword) {
  std::string bytes;
  if (hostFileSize(path) > largestAccountFileBytes()) {
    error = "damaged: larger than any account file (" + std::to_string(largestAccountFileBytes()) +
            " bytes)";
    return false;
  }
  if (!readHostFile(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  RunState probe;
  probe.accountCountSetting = kMaxAccounts;
  AccountFileReader header(bytes);
  LoadOutcome first = header.readHeader(probe);
  if (first.result == LoadResult::Damaged) {
    error = "damaged at line " + std::to_string(first.line) + ": " + cp437ToUtf8(first.reason);
    return false;
  }
  dimensionForCommand(state, header.header().lastAccountIndex + 1);
  state.codingText = codingText;
  coded = header.header().coded();
  std::string password;
  if (coded) forbidCoreDumps();  // the password and its key are in memory from here on
  if (coded && !askPassword(passwordFd, path, password, error)) return false;
  LoadOutcome out = readAccountFile(bytes, state, password);
  if (keptPassword && out.result == LoadResult::Loaded) *keptPassword = password;
  password.assign(password.size(), '\0');
  switch (out.result) {
    case LoadResult::Loaded:
      return true;
    case LoadResult::WrongPassword:
      error = "wrong password";
      return false;
    case LoadResult::TooManySlots:
      error = "an account needs " + std::to_string(out.neededSlot - kCarryForwardSlot) +
              " bookings, more than " + std::to_string(state.slotLimit - 52) +
              ", so no setting opens this file";
      return false;
    case LoadResult::TooManyAccounts:
      error = "more than ten accounts";
      return false;
    case LoadResult::Damaged:
      error = "damaged at line " + std::to_string(out.line) + ": " + cp437ToUtf8(out.reason);
      return false;
  }
  return false;
}

}  // namespace ksd
