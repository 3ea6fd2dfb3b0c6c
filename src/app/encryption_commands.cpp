#include "app/encryption_commands.hpp"

#include <algorithm>
#include <optional>
#include <ostream>

#include "app/command_file.hpp"
#include "app/command_save.hpp"
#include "model/date.hpp"
#include "platform/dos_files.hpp"
#include "platform/host.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_lock.hpp"
#include "store/account_file_reader.hpp"
#include "store/password_coding.hpp"
#include "store/secret_memory.hpp"

namespace ksd {
namespace {

constexpr int kConverted = 0, kRefused = 1;

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The new password, upper-cased as the password dialog takes it, in secret
// memory; nullopt with the reason when there is none or it is not one the
// dialog could type.
std::optional<SecretText> newPassword(const std::string& file, std::optional<int> passwordFd,
                                      const CommandSetting& setting, std::string& reason) {
  forbidCoreDumps();  // the new password and its key are in memory from here on
  std::string first, second;
  auto wipeBoth = [&] {
    first.assign(first.size(), '\0');
    second.assign(second.size(), '\0');
  };
  if (passwordFd) {
    if (readLimitedLine(*passwordFd, first) != LineRead::Read) {
      reason = "no new password on descriptor " + std::to_string(*passwordFd);
      return std::nullopt;
    }
  } else if (!setting.askSecret || !setting.askSecret("new Kennwort for " + file + ": ", first) ||
             !setting.askSecret("the new Kennwort again: ", second) ||
             !std::equal(first.begin(), first.end(), second.begin(), second.end(),
                         [](char x, char y) { return upperAscii(x) == upperAscii(y); })) {
    wipeBoth();
    reason = setting.askSecret ? "the two new passwords differ or were not given"
                               : "no terminal to ask for the new password; use --password-fd";
    return std::nullopt;
  }
  SecretText password;
  password.reserve(kSecretTextReserve);
  for (char c : first) password.push_back(upperAscii(c));
  wipeBoth();
  bool typeable = password.size() >= kMinPasswordLength && password.size() <= kMaxPasswordLength;
  for (char c : password) typeable = typeable && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
  if (!typeable) {
    reason = "the password must be 4 to 16 letters or digits, as the program asks for it";
    return std::nullopt;
  }
  return password;
}

enum class Direction { Encrypt, Decrypt };

int convert(Direction direction, const CommandArguments& a, const CommandSetting& setting,
            std::ostream& out, std::ostream& err) {
  const char* name = direction == Direction::Encrypt ? "encrypt" : "decrypt";
  auto fail = [&](int status, const std::string& message) {
    err << "kassando " << name << ": " << message << "\n";
    return status;
  };
  const std::optional<int> passwordFd = a.number("password-fd");
  const FileLock lock = lockFileForCommand(a.file, *setting.files);
  if (lock.heldByOther())
    return fail(kRefused, a.file + " is open in a session (process " +
                              std::to_string(lock.holder().pid) + " on " + lock.holder().host +
                              "); leave it there first");
  if (!lock.held())
    return fail(kRefused, a.file + ": its lock file cannot be used (" +
                              lockProblemMessage(lock.problem()) + "); the file is as it was");
  std::string bytes;
  bool readable = false;
  try {
    readable = readCommandFile(*setting.files, a.file, bytes, largestAccountFileBytes());
  } catch (const FileTooLarge&) {
  }
  if (!readable) return fail(kRefused, "cannot read " + a.file);
  const bool strong = isStrongFile(bytes);
  if (direction == Direction::Encrypt && strong)
    return fail(kRefused, a.file + " is already in the strong form");
  if (direction == Direction::Decrypt && !strong)
    return fail(kRefused, a.file + " is not in the strong form");
  // A journal holds a lost session's changes for this version of the file:
  // converting it would leave them behind for another.
  const CommandFileName base = commandFileName(a.file);
  if (setting.files->exists(base.folder + base.name + ".JRN"))
    return fail(kRefused, a.file +
                              " has unsaved changes of a session that ended (its .JRN); open it "
                              "and save or drop them first");
  CommandLoad load =
      loadFileForCommand(a.file, passwordFd, setting.codingText, KeepPassword::No, *setting.files);
  if (!load.loaded()) return fail(kRefused, a.file + ": " + load.reason());
  std::shared_ptr<const StrongKey> key;
  if (direction == Direction::Encrypt) {
    std::string reason;
    const std::optional<SecretText> password = newPassword(a.file, passwordFd, setting, reason);
    if (!password) return fail(kRefused, reason + "; the file is as it was");
    try {
      key = StrongKey::create(*password, setting.strongCost);
    } catch (const RunError&) {
      return fail(kRefused, "not enough memory to derive the key; the file is as it was");
    }
  }
  // The header keeps the file's date: nothing fell due in between.
  RunState& state = load.file().state;
  state.workingDate = state.lastAccessDate;
  state.workingDateNumber = dateNumber(state.workingDate);
  const CommandSave saved = saveFileForCommand(a.file, state, "", key.get(), *setting.files);
  if (!saved.saved) return fail(kRefused, saved.reason);
  if (!saved.warning.empty()) err << "kassando " << name << ": " << saved.warning << "\n";
  out << a.file << (key ? ": now in the strong form" : ": now a plain file")
      << " (previous version kept as .OLD)\n";
  return kConverted;
}

}  // namespace

int encryptCommand(const CommandArguments& arguments, const CommandSetting& setting,
                   std::ostream& out, std::ostream& err) {
  return convert(Direction::Encrypt, arguments, setting, out, err);
}

int decryptCommand(const CommandArguments& arguments, const CommandSetting& setting,
                   std::ostream& out, std::ostream& err) {
  return convert(Direction::Decrypt, arguments, setting, out, err);
}

}  // namespace ksd
