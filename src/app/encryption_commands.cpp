/*
 * Converts an account file between its strong form and the others through one shared routine,
 * which both commands enter with just the direction differing. The file is locked first, then its
 * form and journal are checked, its state is loaded, a key is made when encrypting, and the state
 * is saved. Each step before the save can end the run with a refusal while the file is still as it
 * was. Messages to the user go to err, and the one line on success goes to out.
 */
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
#include "store/account_file_reader.hpp"
#include "store/password_coding.hpp"
#include "store/secret_memory.hpp"

namespace ksd {
namespace {

constexpr int kConverted = 0, kRefused = 1;
// Starts with "; " because it is appended to a reason that is already a full clause.
constexpr const char* kUnchanged = "; die Datei bleibt unverändert";

// Works on ASCII alone, whatever the locale; the bytes of an umlaut pass through unchanged and
// fail the character check in newPassword.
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
  // Zeros are assigned at the current length, which fits the existing capacity, so they land on
  // the typed characters and not in a fresh buffer.
  auto wipeBoth = [&] {
    first.assign(first.size(), '\0');
    second.assign(second.size(), '\0');
  };
  // A descriptor gives the new password once. At the terminal the two entries are compared without
  // regard to case, since the result is upper-cased anyway: "abc1" and "ABC1" agree, while "abc1"
  // and "abc12" differ by length.
  if (passwordFd) {
    if (readLimitedLine(*passwordFd, first) != LineRead::Read) {
      reason = "kein neues Kennwort auf dem Deskriptor " + std::to_string(*passwordFd);
      return std::nullopt;
    }
  } else if (!setting.askSecret || !setting.askSecret("neues Kennwort für " + file + ": ", first) ||
             !setting.askSecret("neues Kennwort noch einmal: ", second) ||
             !std::equal(first.begin(), first.end(), second.begin(), second.end(),
                         [](char x, char y) { return upperAscii(x) == upperAscii(y); })) {
    wipeBoth();
    // A missing prompt function and a failed or differing entry both end here, so the reason is
    // chosen by testing for the function again.
    reason = setting.askSecret ? "die beiden neuen Kennwörter sind verschieden oder fehlen"
                               : "kein Terminal für das neue Kennwort; --password-fd nehmen";
    return std::nullopt;
  }
  SecretText password;
  // Reserved before the first character, so that growing up to this size does not move the
  // password from buffer to buffer.
  password.reserve(kSecretTextReserve);
  for (char c : first) password.push_back(upperAscii(c));
  wipeBoth();
  bool typeable = password.size() >= kMinPasswordLength && password.size() <= kMaxPasswordLength;
  // One character outside 0-9 and A-Z, such as a blank, makes this false for good; the length
  // result from above is kept in the same flag.
  for (char c : password) typeable = typeable && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
  if (!typeable) {
    reason = "das Kennwort hat 4 bis 16 Buchstaben oder Ziffern, wie das Programm es abfragt";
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
  // Held until the function returns, so that the form check, the load and the save all work on the
  // same version of the file.
  const FileLock lock = lockFileForCommand(a.file, *setting.files);
  if (const std::string refusal = lockRefusal(lock, a.file, kUnchanged); !refusal.empty())
    return fail(kRefused, refusal);
  std::string bytes;
  // Stays false when the file exceeds the size limit too, so both cases get the same refusal.
  bool readable = false;
  try {
    readable = readCommandFile(*setting.files, a.file, bytes, largestAccountFileBytes());
  } catch (const FileTooLarge&) {
  }
  if (!readable) return fail(kRefused, a.file + " ist nicht lesbar");
  // Judged from the raw bytes, so a file already in the wanted form is refused before any password
  // is needed.
  const bool strong = isStrongFile(bytes);
  if (direction == Direction::Encrypt && strong)
    return fail(kRefused, a.file + " ist schon stark verschlüsselt");
  if (direction == Direction::Decrypt && !strong)
    return fail(kRefused, a.file + " ist nicht stark verschlüsselt");
  // A journal holds a lost session's changes for this version of the file:
  // converting it would leave them behind for another.
  const CommandFileName base = commandFileName(a.file);
  if (setting.files->exists(base.folder + base.name + ".JRN"))
    return fail(kRefused, a.file +
                              " hat ungesicherte Änderungen einer beendeten Sitzung (.JRN); erst "
                              "öffnen und sichern oder verwerfen");
  // Must come before newPassword: on a descriptor the coded file's current password is the first
  // line and the new one follows it.
  CommandLoad load =
      loadFileForCommand(a.file, passwordFd, setting.codingText, KeepPassword::No, *setting.files);
  if (!load.loaded()) return fail(kRefused, a.file + ": " + load.reason());
  // Stays null when decrypting; the save and the closing message both take the resulting form from
  // it.
  std::shared_ptr<const StrongKey> key;
  if (direction == Direction::Encrypt) {
    std::string reason;
    const std::optional<SecretText> password = newPassword(a.file, passwordFd, setting, reason);
    if (!password) return fail(kRefused, reason + kUnchanged);
    try {
      key = StrongKey::create(*password, setting.strongCost);
    } catch (const RunError&) {
      return fail(kRefused, std::string("zu wenig Speicher für den Schlüssel") + kUnchanged);
    }
  }
  // The header keeps the file's date: nothing fell due in between.
  RunState& state = load.file().state;
  state.workingDate = state.lastAccessDate;
  // Derived again from the text just set, so that both forms of the working date agree.
  state.workingDateNumber = dateNumber(state.workingDate);
  const CommandSave saved = saveFileForCommand(a.file, state, "", key.get(), *setting.files);
  if (!saved.saved) return fail(kRefused, saved.reason);
  // A warning accompanies a save that succeeded, so it does not change the exit status.
  if (!saved.warning.empty()) err << "kassando " << name << ": " << saved.warning << "\n";
  out << a.file << (key ? ": jetzt stark verschlüsselt" : ": jetzt uncodiert")
      << " (die vorige Fassung bleibt als .OLD und in backup/)\n";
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
