#include "app/command_file.hpp"

#include "platform/cp437.hpp"
#include "platform/host.hpp"
#include "platform/run_error.hpp"
#include "store/account_file_reader.hpp"
#include "store/session_journal.hpp"

namespace ksd {
namespace {

// The tables of the smallest account-count setting that takes the file's
// accounts: the one with the most slots per account that the program could
// open it with.
void dimensionForCommand(RunState& s, int accounts) {
  // The count has to be set first, since the tables are dimensioned from it.
  s.accountCountSetting = accounts;
  s.dimensionTables();
}

struct PasswordAnswer {
  // Empty is the default so that a failed read from the terminal is reported as "no password was
  // given".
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
      return "der Deskriptor " + std::to_string(*fd) + " für das Kennwort ist nicht offen";
    case LineRead::TooLong:
      return "die Kennwortzeile ist länger als " + std::to_string(kMaxLineFromFd) + " Bytes";
    case LineRead::Read:
    case LineRead::Empty:
      break;
  }
  return "die Datei ist codiert und kein Kennwort angegeben";
}

std::string refusalOf(const LoadOutcome& out, const RunState& state) {
  switch (out.result) {
    case LoadResult::WrongPassword:
      return "falsches Kennwort";
    case LoadResult::TooManySlots:
      return "ein Konto braucht " + std::to_string(out.neededSlot - kCarryForwardSlot) +
             " Buchungen, mehr als " + std::to_string(state.slotLimit - 52) +
             ": keine Einstellung öffnet diese Datei";
    case LoadResult::TooManyAccounts:
      return "mehr als zehn Konten";
    case LoadResult::Loaded:
    case LoadResult::Damaged:
      break;
  }
  return "beschädigt in Zeile " + std::to_string(out.line) + ": " + cp437ToUtf8(out.reason);
}

// Reads the password of a coded or strong file; nullopt with the reason
// when none was given.
std::optional<std::string> passwordOrReason(std::optional<int> fd, const std::string& path,
                                            std::string& reason) {
  forbidCoreDumps();  // the password and its key are in memory from here on
  PasswordAnswer answer = askPassword(fd, path);
  if (answer.read == LineRead::Read) return std::move(answer.password);
  answer.password.assign(answer.password.size(), '\0');
  reason = noPasswordReason(answer.read, fd);
  return std::nullopt;
}

// Replaces a strong file's bytes by the plain ones inside and gives its
// key, for a save; else the reason, which tells a damaged file from a
// wrong password.
std::optional<std::string> openStrongForCommand(std::string& bytes, std::optional<int> passwordFd,
                                                const std::string& path,
                                                std::shared_ptr<const StrongKey>& key) {
  const std::optional<StrongHeader> header = readStrongHeader(bytes);
  if (!header) return "beschädigt: der Kopf der stark verschlüsselten Datei ist verändert";
  std::string reason;
  std::optional<std::string> password = passwordOrReason(passwordFd, path, reason);
  if (!password) return reason;
  try {
    key = StrongKey::derive(*password, header->salt, header->parameters);
  } catch (const RunError&) {
    key.reset();
  }
  password->assign(password->size(), '\0');
  if (!key) return "zu wenig Speicher für den Schlüssel";
  if (!key->opens(*header)) return "falsches Kennwort";
  std::optional<std::string> plain = openStrongFile(*key, bytes);
  if (!plain) return "beschädigt: der versiegelte Inhalt besteht seine Prüfung nicht";
  bytes = std::move(*plain);
  return std::nullopt;
}

std::string largerThanAnyAccountFile() {
  return "beschädigt: größer als jede Kontodatei (" + std::to_string(largestAccountFileBytes()) +
         " Bytes)";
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

DosFiles& hostCommandFiles() {
  static HostDosFiles files(".");
  return files;
}

bool readCommandFile(DosFiles& files, const std::string& path, std::string& bytes,
                     uint64_t maxBytes) {
  try {
    bytes = files.readFile(utf8ToCp437(path), maxBytes);
    return true;
  } catch (const FileTooLarge&) {
    throw;
  } catch (const RunError&) {
    return false;
  }
}

CommandLoad loadFileForCommand(const std::string& path, std::optional<int> passwordFd,
                               const std::string& codingText, KeepPassword keep, DosFiles& files,
                               BookingTexts texts) {
  std::optional<uint64_t> size;
  try {
    size = files.fileSize(utf8ToCp437(path));
  } catch (const RunError&) {
  }
  if (size && *size > largestAccountFileBytes())
    return CommandLoad::refused(largerThanAnyAccountFile());
  std::string bytes;
  try {
    if (!readCommandFile(files, path, bytes, largestAccountFileBytes()))
      return CommandLoad::refused(path + " ist nicht lesbar");
  } catch (const FileTooLarge&) {
    return CommandLoad::refused(largerThanAnyAccountFile());
  }
  // The file as it is on disk, which a save must find unchanged.
  const JournalBase base = journalBaseOf(bytes);
  std::shared_ptr<const StrongKey> strongKey;
  if (isStrongFile(bytes))
    if (auto refusal = openStrongForCommand(bytes, passwordFd, path, strongKey))
      return CommandLoad::refused(*refusal);
  RunState probe;
  probe.accountCountSetting = kMaxAccounts;
  AccountFileReader header(bytes);
  LoadOutcome first = header.readHeader(probe);
  if (first.result == LoadResult::Damaged) return CommandLoad::refused(refusalOf(first, probe));
  CommandFile file;
  dimensionForCommand(file.state, header.header().lastAccountIndex + 1);
  file.state.codingText = codingText;
  file.coded = header.header().coded();
  file.strongKey = strongKey;
  // The plain bytes inside a strong file are never coded as well.
  if (file.coded && strongKey) return CommandLoad::refused("beschädigt: eine codierte Datei darin");
  std::string password;
  if (file.coded) {
    std::string reason;
    std::optional<std::string> given = passwordOrReason(passwordFd, path, reason);
    if (!given) return CommandLoad::refused(reason);
    password = std::move(*given);
  }
  LoadOutcome out = readAccountFile(bytes, file.state, password, nullptr, texts);
  if (keep == KeepPassword::Yes && out.result == LoadResult::Loaded) file.password = password;
  if (file.coded && out.result == LoadResult::Loaded)
    file.codingKey = buildCodingKey(password, codingText, header.header().lastAccessDate);
  password.assign(password.size(), '\0');
  if (out.result != LoadResult::Loaded) return CommandLoad::refused(refusalOf(out, file.state));
  const CommandFileName name = commandFileName(path);
  file.state.dataDirectory = name.folder;
  file.state.openedFile = {name.name, true, base.size, base.checksum};
  return CommandLoad(std::move(file));
}

}  // namespace ksd
